// differs from C#: the engine computes int / int on its decimal path, which has no quotient for a zero divisor, and the int binding has no op_Division to fall back to: the error is a NullReferenceException, not C#'s DivideByZeroException.
class Program {
    static void Main() {
        int zero = 0;
        trace(10 / 2); // expect: trace:5
        trace(1 / zero); // expect runtime error: System.NullReferenceException: Object reference not set to an instance of an object.
    }
}
