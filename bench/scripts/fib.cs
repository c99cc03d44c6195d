// Recursive calls: fib(32).
using System;
class Program {
    static int Fib(int n) {
        if (n < 2) return n;
        return Fib(n - 1) + Fib(n - 2);
    }
    static void Main() {
        int r = Fib(32);
        if (r != 2178309) throw new Exception("fib(32) gave " + r);
        trace("ok", r);
    }
}
