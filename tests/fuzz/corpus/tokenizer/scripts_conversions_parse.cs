// Parse reads the invariant culture's forms and ToString writes them.
using System;
class Program {
    static void Main() {
        trace(int.Parse("123"), int.Parse("-0"), long.Parse("9000000000"), double.Parse("1e3")); // expect: trace:123,0,9000000000,1000
        trace(double.Parse("1,000.5"), float.Parse("2.5"), bool.Parse(" false "), byte.Parse("7")); // expect: trace:1000.5,2.5,False,7
        trace(int.MaxValue, int.MinValue, short.MaxValue, byte.MaxValue, long.MinValue); // expect: trace:2147483647,-2147483648,32767,255,-9223372036854775808
        trace((5).CompareTo(7), (7).CompareTo(5), (1.5).CompareTo(1.5), (2).Equals(2)); // expect: trace:-1,1,0,True
        trace(double.IsNaN(double.NaN), double.IsInfinity(double.NegativeInfinity), double.PositiveInfinity, double.NaN); // expect: trace:True,True,Infinity,NaN
        try { int.Parse("99999999999"); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for an Int32.
        try { int.Parse("1.5"); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Input string was not in a correct format.
        try { char.Parse("ab"); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:String must be exactly one character long.
    }
}
