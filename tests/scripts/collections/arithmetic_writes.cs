// Indexer writes whose values are integer arithmetic, at sites warm from
// earlier passes: int and long values, an int value stored into a long
// dictionary, values near the int limits, a site given another receiver
// and one given null, and a write past a list's end caught in the loop.
using System;
using System.Collections.Generic;
class Program {
    static void Fill(Dictionary<int, int> m, int n, int scale) {
        for (int i = 0; i < n; i++) m[i] = i * scale - n;
    }
    static void Widen(Dictionary<int, long> m, int n, long scale) {
        for (int i = 0; i < n; i++) m[i] = i * scale + 1;
        for (int i = 0; i < n; i++) m[i + n] = i * 3 - 2;
    }
    static void Step(List<int> l, int a) {
        for (int i = 0; i <= l.Count; i++) {
            try {
                l[i] = a - i * 3;
            } catch (ArgumentOutOfRangeException) {
                trace("past the end", i);
            }
        }
    }
    static void Main() {
        Dictionary<int, int> first = new Dictionary<int, int>();
        Dictionary<int, int> second = new Dictionary<int, int>();
        Fill(first, 4, 5);
        Fill(second, 3, 1073741823);
        trace(first[0], first[3], second[1], second[2]);
        // expect: trace:-4,11,1073741820,2147483643
        Fill(first, 2, -1073741824);
        trace(first[0], first[1], first[3], first.Count);
        // expect: trace:-2,-1073741826,11,4
        Dictionary<int, long> wide = new Dictionary<int, long>();
        Widen(wide, 3, 3000000000);
        trace(wide[2], wide[4], wide[5], wide.Count);
        // expect: trace:6000000001,1,4,6
        List<int> list = new List<int>();
        for (int i = 0; i < 3; i++) list.Add(0);
        Step(list, 10);
        // expect: trace:past the end,3
        trace(list[0], list[1], list[2]);
        // expect: trace:10,7,4
        try {
            Fill(null, 1, 2);
        } catch (NullReferenceException) {
            trace("null map");
        }
        // expect: trace:null map
        Fill(second, 2, 7);
        trace(second[0], second[1], second[2]);
        // expect: trace:-2,5,2147483643
    }
}
