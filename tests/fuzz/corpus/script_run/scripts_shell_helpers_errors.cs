// Bad input from scripts fails with the error kinds scripts catch.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        try { GlobalData.StringToList(""); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Input string was not in a correct format.
        try { GlobalData.StringToList("1,,2"); } catch (FormatException e) { trace("empty part"); }
        // expect: trace:empty part
        try { GlobalData.StringToList("2147483648"); } catch (OverflowException e) { trace(e.Message); }
        // expect: trace:Value was either too large or too small for an Int32.
        try { GlobalData.StringToDictionary("1,2 1,3"); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:An item with the same key has already been added. Key: 1
        try { GlobalData.StringToDictionary("1,2 3"); } catch (ArgumentOutOfRangeException e) { trace("one number"); }
        // expect: trace:one number
        try { GlobalData.NewStringArray(-1); } catch (OverflowException e) { trace("negative length"); }
        // expect: trace:negative length

        // Null arguments: the null-object error, as reading them would be.
        try { GlobalData.StringToList(null); } catch (NullReferenceException e) { trace("null text"); }
        // expect: trace:null text
        List<int> none = null;
        try { GlobalData.Sum(none); } catch (NullReferenceException e) { trace("null list"); }
        // expect: trace:null list
        try { Main.MD5Hex(null); } catch (NullReferenceException e) { trace("null digest"); }
        // expect: trace:null digest
        try { Main.ListToString(null); } catch (NullReferenceException e) { trace("null list text"); }
        // expect: trace:null list text
        try { GlobalData.BytesToString(null); } catch (NullReferenceException e) { trace("null bytes"); }
        // expect: trace:null bytes
        trace(Main.SerializeObject(null) == null, Main.DeserializeObject(null) == null);
        // expect: trace:True,True

        GlobalData.StringToListEx("1,2");
        trace("not reached");
    }
}
// expect runtime error: Input string was not in a correct format.
