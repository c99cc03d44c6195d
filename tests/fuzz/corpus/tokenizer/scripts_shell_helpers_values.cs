// Values kept as bytes come back as they were; bytes of anything else read
// as null (with a warning in the log), never as an object.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        Dictionary<string, List<int>> map = new Dictionary<string, List<int>>();
        List<int> levels = new List<int>();
        levels.Add(3);
        levels.Add(-4);
        map["levels"] = levels;
        byte[] bytes = Main.SerializeObject(map);
        Dictionary<string, List<int>> back = (Dictionary<string, List<int>>)Main.DeserializeObject(bytes);
        trace(back.Count, back["levels"][1]);
        // expect: trace:1,-4
        trace(Main.DeserializeObject(Main.SerializeObject(1.5)), Main.DeserializeObject(Main.SerializeObject("text")));
        // expect: trace:1.5,text

        bytes[5] = (byte)99;
        trace(Main.DeserializeObject(bytes) == null);
        // expect: trace:True
        try { Main.SerializeObject(DateTime.Now); } catch (NotSupportedException e) { trace("refused"); }
        // expect: trace:refused
    }
}
