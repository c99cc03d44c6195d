// differs from C#: C# refuses a long argument for an int parameter when it compiles; the engine narrows a long the int holds when the call runs, and refuses one it cannot hold, on a call site's first call and on its later ones alike.
using System;
using System.Collections.Generic;
class Program {
    static void Add(List<int> list, long value) {
        try {
            list.Add(value);
        } catch (Exception e) {
            trace("refused", value, e.Message);
        }
    }
    static void Main() {
        List<int> list = new List<int>();
        Add(list, (long)1099511627776);
        Add(list, (long)5);
        Add(list, (long)1099511627776);
        Add(list, (long)-2147483648);
        Add(list, (long)2147483648);
        trace(list.Count, list[0], list[list.Count - 1]);
    }
}
// expect: trace:refused,1099511627776,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:refused,1099511627776,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:refused,2147483648,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:2,5,-2147483648
