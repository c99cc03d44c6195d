// Changing a collection while foreach walks it is an error.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> l = new List<int>();
        l.Add(1); l.Add(2);
        try {
            foreach (int v in l) { l.Add(v); }
        } catch (InvalidOperationException e) {
            trace(e.Message);
        }
        // expect: trace:Collection was modified; enumeration operation may not execute.
        trace(l.Count); // expect: trace:3
    }
}
