// Dictionary<K,V> keeps the order of addition; a missing key is an error.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        Dictionary<string, int> d = new Dictionary<string, int>();
        d["b"] = 2;
        d["a"] = 1;
        d.Add("c", 3);
        d["b"] = 20;
        trace(d.Count, d["b"], d.ContainsKey("a"), d.ContainsValue(3), d.ContainsKey("z")); // expect: trace:3,20,True,True,False
        foreach (KeyValuePair<string, int> p in d) { trace(p.Key, p.Value); }
        // expect: trace:b,20
        // expect: trace:a,1
        // expect: trace:c,3
        d.Remove("a");
        List<string> keys = new List<string>(d.Keys);
        trace(keys.Count, keys[0], keys[1], d.Values.Count); // expect: trace:2,b,c,2
        try { trace(d["zz"]); } catch (KeyNotFoundException e) { trace(e.Message); }
        // expect: trace:The given key 'zz' was not present in the dictionary.
        try { d.Add("c", 4); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:An item with the same key has already been added. Key: c
    }
}
