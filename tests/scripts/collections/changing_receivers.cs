// One indexer or Add site meets, pass after pass, receivers that are not
// the one it answered for: other lists of the same type (as an indexer
// read, a replaced variable, a function's parameter), a list nulled in the
// loop, and arguments that must be converted (a byte to int, an int to
// long); an enum list, and a missing key at a site that has answered.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<List<int>> lists = new List<List<int>>();
        for (int j = 0; j < 3; j++) lists.Add(new List<int>());
        for (int i = 0; i < 7; i++) lists[i % 3].Add(i * i);
        for (int j = 0; j < 3; j++) trace(lists[j].Count, lists[j][0], lists[j][lists[j].Count - 1]);
        // expect: trace:3,0,36
        // expect: trace:2,1,16
        // expect: trace:2,4,25

        List<int> l = new List<int>();
        for (int i = 0; i < 6; i++) {
            if (i == 3) l = new List<int>();
            l.Add(i);
            trace(l.Count, l[l.Count - 1]);
        }
        // expect: trace:1,0
        // expect: trace:2,1
        // expect: trace:3,2
        // expect: trace:1,3
        // expect: trace:2,4
        // expect: trace:3,5

        List<int> maybe = new List<int>();
        for (int i = 0; i < 4; i++) {
            if (i == 2) maybe = null;
            try { maybe.Add(i); trace(maybe[0], maybe.Count); }
            catch (NullReferenceException) { trace("null at", i); }
        }
        // expect: trace:0,1
        // expect: trace:0,2
        // expect: trace:null at,2
        // expect: trace:null at,3

        // The sites of one function, over whatever lists its callers give.
        List<int> first = new List<int>();
        List<int> second = new List<int>();
        for (int i = 0; i < 4; i++) trace(Put(i % 2 == 0 ? first : second, i));
        trace(Put(null, 9));
        // expect: trace:0
        // expect: trace:2
        // expect: trace:2
        // expect: trace:4
        // expect: trace:null list

        List<int> ints = new List<int>();
        List<long> longs = new List<long>();
        for (int i = 0; i < 4; i++) {
            byte b = (byte)(250 + i);
            ints.Add(i);
            ints.Add(b);
            longs.Add(i);
            longs.Add(b);
            long last = longs[longs.Count - 1];
            trace(ints[ints.Count - 1], ints[ints.Count - 1] is int, last, longs[0] is long);
        }
        // expect: trace:250,True,250,True
        // expect: trace:251,True,251,True
        // expect: trace:252,True,252,True
        // expect: trace:253,True,253,True

        List<DayOfWeek> colors = new List<DayOfWeek>();
        Dictionary<DayOfWeek, int> seen = new Dictionary<DayOfWeek, int>();
        for (int i = 0; i < 5; i++) {
            DayOfWeek c = (DayOfWeek)(i % 3);
            colors.Add(c);
            if (seen.ContainsKey(c)) seen[c] += 1; else seen[c] = 1;
            trace(colors[i], seen[c], colors.IndexOf(c));
        }
        // expect: trace:Sunday,1,0
        // expect: trace:Monday,1,1
        // expect: trace:Tuesday,1,2
        // expect: trace:Sunday,2,0
        // expect: trace:Monday,2,1

        Dictionary<int, long> d = new Dictionary<int, long>();
        for (int i = 0; i < 5; i++) {
            d[i] = (long)i * 1000000000;
            try { trace(d[i], d[i - 2]); }
            catch (KeyNotFoundException e) { trace(e.Message); }
        }
        // expect: trace:The given key '-2' was not present in the dictionary.
        // expect: trace:The given key '-1' was not present in the dictionary.
        // expect: trace:2000000000,0
        // expect: trace:3000000000,1000000000
        // expect: trace:4000000000,2000000000
    }

    // The sum of the list's first and last items once `v` is added.
    static string Put(List<int> l, int v) {
        try {
            l.Add(v);
            return "" + (l[0] + l[l.Count - 1]);
        } catch (NullReferenceException) {
            return "null list";
        }
    }
}
