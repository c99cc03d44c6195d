// List, byte, character and colour texts.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> ints = new List<int>();
        trace(GlobalData.ListToString(ints), Main.ListToString(ints));
        // expect: trace:,
        ints.Add(5);
        trace(GlobalData.ListToString(ints), Main.ListToString(ints));
        // expect: trace:5,5,
        ints.Add(6);
        trace(GlobalData.ListToString(ints), Main.ListToString(ints));
        // expect: trace:5,6,5,6,
        List<string> words = new List<string>();
        words.Add(null);
        trace(GlobalData.ListToString(words) == null);
        // expect: trace:True
        words.Add("b");
        trace(GlobalData.ListToString(words), Main.ListToString(words));
        // expect: trace:,b,,b,
        Dictionary<int, string> map = new Dictionary<int, string>();
        map[2] = "two";
        map[1] = null;
        trace(Main.ListToString(map));
        // expect: trace:(2,two)(1,)

        List<int> parsed = GlobalData.StringToList(" 1,-2,3 ");
        trace(parsed.Count, parsed[1], GlobalData.StringToListEx("7:8")[1]);
        // expect: trace:3,-2,8
        Dictionary<int, int> pairs = GlobalData.StringToDictionary("1,10 2,20");
        trace(pairs.Count, pairs[2]);
        // expect: trace:2,20
        string[] parts = GlobalData.GlobalSplit("a,,b", ',');
        trace(parts.Length, parts[1] == "", parts[2]);
        // expect: trace:3,True,b
        string[] slots = GlobalData.NewStringArray(2);
        trace(slots.Length, slots[0] == null);
        // expect: trace:2,True

        byte[] bytes = new byte[4];
        bytes[0] = (byte)239; bytes[1] = (byte)187; bytes[2] = (byte)191; bytes[3] = (byte)65;
        trace(Main.BytesToText(bytes), GlobalData.BytesToString(bytes).Length);
        // expect: trace:A,2
        trace(Main.BytesToText(null) == null);
        // expect: trace:True

        trace(GlobalData.GetDisplayLength("中文a"), GlobalData.isChinese('中'), GlobalData.checkStringIsChinese("abc"));
        // expect: trace:5,True,False
        trace(GlobalData.ColorToTag(1, 0.5f, 0), Main.ColorToTag(1, 0.5f, 0));
        // expect: trace:[FF7F00],[FF8000]
        trace(Main.MD5Hex("abc"));
        // expect: trace:900150983cd24fb0d6963f7d28e17f72
        trace(Main.GetNumByString("12"), Main.GetPrintableLength("ab"), Main.HasTextAfterFirst("a"));
        // expect: trace:540000,2,False
        Main.SetUsingGBK(true);
    }
}
