// Convert rounds floating values half to even before they become integers,
// parses text with the invariant culture and gives zero for none.
using System;
class Program {
    static void Main() {
        trace(Convert.ToInt32(2.5), Convert.ToInt32(3.5), Convert.ToInt32(-2.5), Convert.ToInt32(2.6)); // expect: trace:2,4,-2,3
        trace(Convert.ToInt32("42"), Convert.ToInt32(" -7 "), Convert.ToInt32(true), Convert.ToInt32('A')); // expect: trace:42,-7,1,65
        string none = null;
        trace(Convert.ToInt32(none), Convert.ToDouble(none), Convert.ToBoolean(none), Convert.ToString(none) == null); // expect: trace:0,0,False,True
        trace(Convert.ToDouble("1.5"), Convert.ToDouble(3), Convert.ToSingle("0.1"), Convert.ToInt64(9.5)); // expect: trace:1.5,3,0.1,10
        trace(Convert.ToBoolean("TRUE"), Convert.ToBoolean(0), Convert.ToBoolean(0.1), Convert.ToByte("255")); // expect: trace:True,False,True,255
        trace(Convert.ToString(12), Convert.ToString(1.5), Convert.ToString(false), Convert.ToString('c')); // expect: trace:12,1.5,False,c
        trace(Convert.ToString(255, 16), Convert.ToString(5, 2), Convert.ToInt32("ff", 16), Convert.ToInt32("-1", 10)); // expect: trace:ff,101,255,-1
        trace(Convert.ToChar(66), Convert.ToInt16("-32768"), Convert.ToUInt16(65535)); // expect: trace:B,-32768,65535
    }
}
