// Scripts catch the host's errors by kind; a catch of a base kind takes the
// derived ones.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        try { int.Parse("x"); } catch (FormatException e) { trace("format", e.Message); }
        // expect: trace:format,Input string was not in a correct format.
        try { new List<int>()[3] = 1; } catch (ArgumentException e) { trace("argument"); }
        // expect: trace:argument
        try { Convert.ToByte(-1); } catch (ArithmeticException e) { trace("arithmetic"); }
        // expect: trace:arithmetic
        try { new Queue<int>().Peek(); } catch (Exception e) { trace("any", e.Message); }
        // expect: trace:any,Queue empty.
        try { throw new InvalidOperationException("mine"); } catch (InvalidOperationException e) { trace(e.Message); }
        // expect: trace:mine
        try { throw new Exception(); } catch (Exception e) { trace(e.Message); }
        // expect: trace:Exception of type 'System.Exception' was thrown.
    }
}
