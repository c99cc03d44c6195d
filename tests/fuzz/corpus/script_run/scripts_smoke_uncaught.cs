// differs from C#: int / int by zero goes down the engine's decimal path, which gives a NullReferenceException, not C#'s DivideByZeroException (see arithmetic/division_by_zero.cs).
// An error nothing catches ends the run with the dump of every call it
// went through, the innermost first.
class Program
{
    static int Divide(int a, int b) { return a / b; } // expect runtime error: System.NullReferenceException: Object reference not set to an instance of an object.
    static void Main()
    {
        trace("before"); // expect: trace:before
        trace(Divide(1, 0));
    }
}
