// refused: out_of_order.cs:9: expected error: Dump Call in:Program::Second
// Reports come in the order of the file.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> l = new List<int>();
        l.Add(1);
        try { l.ForEach(First); } catch (Exception e) { } // expect logged error: Dump Call in:Program::Second
        try { l.ForEach(Second); } catch (Exception e) { } // expect logged error: Dump Call in:Program::First
    }
    static void First(int n) { throw new Exception("first"); }
    static void Second(int n) { throw new Exception("second"); }
}
