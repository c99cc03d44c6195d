// Convert's errors: overflow with the target type's text, bad text, and
// conversions the platform does not define.
using System;
class Program {
    static void Main() {
        try { Convert.ToInt32(30000000000.0); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for an Int32.
        try { Convert.ToByte(300); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for an unsigned byte.
        try { Convert.ToUInt32(-1); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for a UInt32.
        try { Convert.ToInt32("x1"); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Input string was not in a correct format.
        try { Convert.ToBoolean("yes"); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:String was not recognized as a valid Boolean.
        try { Convert.ToChar(1.5); } catch (InvalidCastException e) { trace(e.Message); }
        // expect: trace:Invalid cast from 'Double' to 'Char'.
        try { Convert.ToInt32("12", 7); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:Invalid Base.
        try { Convert.ToInt32(double.NaN); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for an Int32.
    }
}
