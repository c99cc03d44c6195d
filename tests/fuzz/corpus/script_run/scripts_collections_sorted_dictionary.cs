// SortedDictionary<K,V> enumerates in key order: numbers by value, text by
// the invariant culture.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        SortedDictionary<int, string> d = new SortedDictionary<int, string>();
        d[30] = "c"; d[10] = "a"; d.Add(20, "b"); d[-5] = "z";
        foreach (KeyValuePair<int, string> p in d) { trace(p.Key, p.Value); }
        // expect: trace:-5,z
        // expect: trace:10,a
        // expect: trace:20,b
        // expect: trace:30,c
        trace(d.Count, d[20], d.ContainsKey(15), d.Remove(10), d.Count); // expect: trace:4,b,False,True,3
        SortedDictionary<string, int> s = new SortedDictionary<string, int>();
        s["b"] = 1; s["B"] = 2; s["a"] = 3; s["_x"] = 4; s["10"] = 5; s["9"] = 6;
        string order = "";
        foreach (KeyValuePair<string, int> p in s) { order += p.Key + " "; }
        trace(order); // expect: trace:_x 10 9 a b B 
        try { d.Add(20, "again"); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:An item with the same key has already been added. Key: [20, again]
        try { trace(d[99]); } catch (KeyNotFoundException e) { trace(e.Message); }
        // expect: trace:The given key '99' was not present in the dictionary.
    }
}
