// The argument exception kinds take the platform's constructors, name their
// parameter (ParamName) and show it, and an out-of-range value, below the
// message.
using System;
using System.Collections.Generic;
class Program {
    static void Show(ArgumentException e) {
        trace("[" + e.Message + "]", e.ParamName == null ? "none" : "[" + e.ParamName + "]");
    }

    static void Main() {
        Show(new ArgumentException());
        // expect: trace:[Value does not fall within the expected range.],none
        Show(new ArgumentException("bad"));
        // expect: trace:[bad],none
        Show(new ArgumentException("bad", "slot"));
        // expect: trace:[bad
        // expect: Parameter name: slot],[slot]
        Show(new ArgumentException("bad", ""));
        // expect: trace:[bad],[]
        Show(new ArgumentException("bad", new Exception("inner")));
        // expect: trace:[bad],none
        Show(new ArgumentException("bad", "slot", new Exception("inner")));
        // expect: trace:[bad
        // expect: Parameter name: slot],[slot]
        Show(new ArgumentNullException());
        // expect: trace:[Value cannot be null.],none
        Show(new ArgumentNullException("item"));
        // expect: trace:[Value cannot be null.
        // expect: Parameter name: item],[item]
        Show(new ArgumentNullException("item", "gone"));
        // expect: trace:[gone
        // expect: Parameter name: item],[item]
        Show(new ArgumentNullException("gone", new Exception("inner")));
        // expect: trace:[gone],none
        Show(new ArgumentOutOfRangeException());
        // expect: trace:[Specified argument was out of the range of valid values.],none
        Show(new ArgumentOutOfRangeException("level"));
        // expect: trace:[Specified argument was out of the range of valid values.
        // expect: Parameter name: level],[level]
        Show(new ArgumentOutOfRangeException("level", "too high"));
        // expect: trace:[too high
        // expect: Parameter name: level],[level]
        ArgumentOutOfRangeException range = new ArgumentOutOfRangeException("level", 12, "too high");
        Show(range);
        // expect: trace:[too high
        // expect: Parameter name: level
        // expect: Actual value was 12.],[level]
        trace(range.ActualValue, new ArgumentOutOfRangeException("x").ActualValue == null);
        // expect: trace:12,True
        trace(new ArgumentNullException("item").ToString());
        // expect: trace:System.ArgumentNullException: Value cannot be null.
        // expect: Parameter name: item

        // Thrown and caught by a base kind, and as the host throws them.
        try { throw new ArgumentNullException("target"); } catch (ArgumentException e) { Show(e); }
        // expect: trace:[Value cannot be null.
        // expect: Parameter name: target],[target]
        string none = null;
        try { "abc".Contains(none); } catch (ArgumentNullException e) { trace(e.ParamName); }
        // expect: trace:value
        List<int> l = new List<int>();
        try { trace(l[2]); } catch (ArgumentOutOfRangeException e) { trace(e.ParamName); }
        // expect: trace:index
        try { new Queue<int>(-1); } catch (ArgumentOutOfRangeException e) { trace(e.ParamName, e.ActualValue); }
        // expect: trace:capacity,-1
    }
}
