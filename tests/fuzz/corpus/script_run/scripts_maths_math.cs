// Math: overloads per numeric type, Round half to even, and NaN through Max
// and Min.
using System;
class Program {
    static void Main() {
        int a = -5;
        double h = 2.5;
        double k = 3.5;
        double m = -2.5;
        long two = 2;
        long nine = 9;
        trace(Math.Abs(a), Math.Abs(-2.5), Math.Max(3, 7), Math.Min(two, nine), Math.Max(1.5, 2)); // expect: trace:5,2.5,7,2,2
        trace(Math.Round(h), Math.Round(k), Math.Round(m), Math.Round(2.345, 2), Math.Round(1.005, 2)); // expect: trace:2,4,-2,2.35,1
        trace(Math.Floor(-0.5), Math.Ceiling(1.2), Math.Truncate(-2.7), Math.Sign(-3), Math.Sign(0.0)); // expect: trace:-1,2,-2,-1,0
        trace(Math.Sqrt(16), Math.Pow(2, 10), Math.Pow(2, 0.5), Math.Exp(1), Math.Log(Math.E)); // expect: trace:4,1024,1.4142135623731,2.71828182845905,1
        trace(Math.Sin(0), Math.Cos(0), Math.Atan2(1, 1), Math.Log10(1000), Math.Log(8, 2)); // expect: trace:0,1,0.785398163397448,3,3
        trace(Math.PI, Math.Max(double.NaN, 1), Math.Sqrt(-1), Math.Clamp(12, 0, 10), Math.BigMul(100000, 100000)); // expect: trace:3.14159265358979,NaN,NaN,10,10000000000
        try { Math.Abs(int.MinValue); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Negating the minimum value of a twos complement number is invalid.
        try { Math.Round(1.5, 16); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Rounding digits must be between 0 and 15, inclusive.
        // expect: Parameter name: digits
    }
}
