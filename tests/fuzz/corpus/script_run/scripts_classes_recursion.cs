// Static functions call each other and themselves.
class Program {
    static int Fib(int n) {
        if (n < 2) return n;
        return Fib(n - 1) + Fib(n - 2);
    }
    static bool IsEven(int n) { if (n == 0) return true; return IsOdd(n - 1); }
    static bool IsOdd(int n) { if (n == 0) return false; return IsEven(n - 1); }
    static void Main() {
        trace(Fib(20), IsEven(10), IsOdd(7)); // expect: trace:6765,True,True
    }
}
