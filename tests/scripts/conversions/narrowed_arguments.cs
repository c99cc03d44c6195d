// differs from C#: C# refuses a long argument, key or value for an int parameter when it compiles; the engine narrows a long the int holds when the call runs, and refuses one it cannot hold, on a call site's first call and on its later ones alike.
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

        // Indexer keys and values the same way: no cut key reaches the
        // indexer, no cut value is stored.
        Dictionary<int, int> map = new Dictionary<int, int>();
        map[0] = 7;
        long big = (long)1099511627776;
        long three = (long)3;
        map[three] = 4;
        map[1] = three;
        try { trace(map[big]); } catch (Exception e) { trace("read refused", e.Message); }
        try { map[big] = 9; } catch (Exception e) { trace("key refused", e.Message); }
        try { map[2] = big; } catch (Exception e) { trace("value refused", e.Message); }
        try { list[big] = 1; } catch (Exception e) { trace("index refused", e.Message); }
        Dictionary<uint, int> unsigned = new Dictionary<uint, int>();
        unsigned[(uint)0] = 5;
        try { trace(unsigned[-1]); } catch (Exception e) { trace("negative refused", e.Message); }
        trace(map.Count, map[0], map[1], map[3], map[three], list[0]);
    }
}
// expect: trace:refused,1099511627776,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:refused,1099511627776,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:refused,2147483648,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:2,5,-2147483648
// expect: trace:read refused,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:key refused,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:value refused,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:index refused,Object of type 'System.Int64' cannot be converted to type 'System.Int32'.
// expect: trace:negative refused,Object of type 'System.Int32' cannot be converted to type 'System.UInt32'.
// expect: trace:3,7,3,4,4,5
