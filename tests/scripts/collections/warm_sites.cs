// The hot members of lists, dictionaries, strings and arrays at sites that
// run again and again: once a site has answered, a bad index, a missing or
// null key, a null argument or a duplicate still fails as a first call does,
// and the values keep their kinds.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> l = new List<int>();
        for (int i = 0; i < 3; i++) l.Add(i * 10);
        int[] at = new int[] { 0, 2, 3, -1, 1 };
        foreach (int i in at) {
            try { trace(l[i], l[i] is int, l.Count, l.Contains(i * 10), l.IndexOf(i * 10)); }
            catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        }
        // expect: trace:0,True,3,True,0
        // expect: trace:20,True,3,True,2
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:10,True,3,True,1
        foreach (int i in at) {
            try { l[i] = i + 100; l[i] += 1; trace(l[i]); }
            catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        }
        // expect: trace:101
        // expect: trace:103
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:102

        List<string> words = new List<string>();
        string[] adds = new string[] { "a", null, "b" };
        foreach (string w in adds) words.Add(w);
        foreach (string w in new string[] { "b", null, "z" }) trace(words.Contains(w), words.IndexOf(w));
        // expect: trace:True,2
        // expect: trace:True,1
        // expect: trace:False,-1

        Dictionary<string, long> d = new Dictionary<string, long>();
        string[] keys = new string[] { "x", "y", "x", null };
        foreach (string k in keys) {
            try { d[k] = d.Count; trace(k, d[k], d[k] is long, d.ContainsKey(k)); }
            catch (ArgumentNullException e) { trace(e.Message); }
        }
        // expect: trace:x,0,True,True
        // expect: trace:y,1,True,True
        // expect: trace:x,2,True,True
        // expect: trace:Value cannot be null.
        // expect: Parameter name: key
        foreach (string k in new string[] { "y", "q", null }) {
            try { trace(d[k]); }
            catch (KeyNotFoundException e) { trace(e.Message); }
            catch (ArgumentNullException e) { trace(e.Message); }
        }
        // expect: trace:1
        // expect: trace:The given key 'q' was not present in the dictionary.
        // expect: trace:Value cannot be null.
        // expect: Parameter name: key
        foreach (string k in new string[] { "n", "m", "n" }) {
            try { d.Add(k, 7); trace(d.Count); }
            catch (ArgumentException e) { trace(e.Message); }
        }
        // expect: trace:3
        // expect: trace:4
        // expect: trace:An item with the same key has already been added. Key: n
        foreach (string k in new string[] { "m", null }) {
            try { trace(d.ContainsKey(k)); }
            catch (ArgumentNullException e) { trace(e.Message); }
        }
        // expect: trace:True
        // expect: trace:Value cannot be null.
        // expect: Parameter name: key

        Dictionary<int, int> counts = new Dictionary<int, int>();
        for (int i = 0; i < 6; i++) {
            int k = i % 3;
            if (counts.ContainsKey(k)) counts[k] += i; else counts.Add(k, i);
        }
        trace(counts.Count, counts[0], counts[1], counts[2]); // expect: trace:3,3,5,7

        string s = "hello";
        foreach (int i in new int[] { 0, 4, 5, -1, 1 }) {
            try { trace(s[i], s[i] is char, s.Length, s.Substring(i), s.Substring(i, 1)); }
            catch (IndexOutOfRangeException e) { trace(e.Message); }
        }
        // expect: trace:h,True,5,hello,h
        // expect: trace:o,True,5,o,o
        // expect: trace:Index was outside the bounds of the array.
        // expect: trace:Index was outside the bounds of the array.
        // expect: trace:e,True,5,ello,e
        foreach (int i in new int[] { 1, 6 }) {
            try { trace(s.Substring(i)); }
            catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        }
        // expect: trace:ello
        // expect: trace:startIndex cannot be larger than length of string.
        // expect: Parameter name: startIndex
        foreach (string part in new string[] { "ll", "", "z", null }) {
            try { trace(s.IndexOf(part), s.Contains(part), s.StartsWith(part)); }
            catch (ArgumentNullException e) { trace(e.Message); }
        }
        // expect: trace:2,True,False
        // expect: trace:0,True,True
        // expect: trace:-1,False,False
        // expect: trace:Value cannot be null.
        // expect: Parameter name: value
        foreach (char c in new char[] { 'l', 'o', 'q' }) trace(s.IndexOf(c));
        // expect: trace:2
        // expect: trace:4
        // expect: trace:-1

        double[] a = new double[] { 1.5, 2.5 };
        foreach (int i in new int[] { 1, 2, 0 }) {
            try { trace(a[i], a[i] is double, a.Length); }
            catch (IndexOutOfRangeException e) { trace(e.Message); }
        }
        // expect: trace:2.5,True,2
        // expect: trace:Index was outside the bounds of the array.
        // expect: trace:1.5,True,2

        // Keys, values and arguments that are arithmetic on the variables.
        Dictionary<int, int> m = new Dictionary<int, int>();
        List<long> longs = new List<long>();
        for (int i = 0; i < 4; i++) {
            m[i * 2] = i * 3 + 1;
            longs.Add(i);
        }
        foreach (int i in new int[] { 1, 2, 4, 0 }) {
            try { trace(m[i * 2] + m[i - 1 + 1], m[i + i] is int, longs[i - 1] * 2, longs.IndexOf(i - 1)); }
            catch (KeyNotFoundException e) { trace("missing", i); }
            catch (ArgumentOutOfRangeException e) { trace("out of range", i); }
        }
        // expect: trace:missing,1
        // expect: trace:11,True,2,1
        // expect: trace:missing,4
        // expect: trace:out of range,0
        trace(m.Count, longs.Count);
        // expect: trace:4,4
    }
}
