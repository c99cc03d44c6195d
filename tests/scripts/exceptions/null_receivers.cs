// A member of a host object reached through a null reference raises
// NullReferenceException, whether it is read, written, stepped, called or
// indexed; a script catches it by that kind. Script objects and a delegate
// variable holding null behave alike.
using System;
using System.Collections.Generic;
using System.Text;
class Box {
    public int v = 3;
    public int Get() { return v; }
}

class Program {
    static Func<int> kept;
    static void Main() {
        StringBuilder sb = null;
        List<int> list = null;
        Dictionary<string, int> map = null;
        Box box = null;
        int caught = 0;
        try { int n = sb.Length; } catch (NullReferenceException e) { caught++; }
        try { sb.Length = 1; } catch (NullReferenceException e) { caught++; }
        try { sb.Length++; } catch (NullReferenceException e) { caught++; }
        try { sb.Length += 2; } catch (NullReferenceException e) { caught++; }
        try { sb.Append("x"); } catch (NullReferenceException e) { caught++; }
        try { trace(list.Count); } catch (NullReferenceException e) { caught++; }
        try { list.Add(1); } catch (NullReferenceException e) { caught++; }
        try { int x = list[0]; } catch (NullReferenceException e) { caught++; }
        try { list[0] = 1; } catch (NullReferenceException e) { caught++; }
        try { map["k"] = 1; } catch (NullReferenceException e) { caught++; }
        try { trace(box.v); } catch (NullReferenceException e) { caught++; }
        try { box.v = 1; } catch (NullReferenceException e) { caught++; }
        try { trace(box.Get()); } catch (NullReferenceException e) { caught++; }
        Func<int> f = null;
        try { f.Invoke(); } catch (NullReferenceException e) { caught++; }
        try { f(); } catch (NullReferenceException e) { caught++; }
        try { kept(); } catch (NullReferenceException e) { caught++; }
        trace(caught); // expect: trace:16
        try { trace(sb.ToString()); } catch (Exception e) { trace(e is NullReferenceException); }
        // expect: trace:True
        // A call made many times takes the call site's cached method.
        List<StringBuilder> builders = new List<StringBuilder>();
        builders.Add(new StringBuilder("a"));
        builders.Add(null);
        for (int i = 0; i < 2; i++) {
            try { trace(builders[i].Append("b").ToString()); }
            catch (NullReferenceException e) { trace("null", i); }
        }
        // expect: trace:ab
        // expect: trace:null,1
    }
}
