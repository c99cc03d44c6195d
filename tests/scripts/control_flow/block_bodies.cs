// Loop bodies of several statements without an if, a return or a
// definition of their own, with flow leaving from a block inside them.
using System;
using System.Collections.Generic;
class Program {
    static int FirstAbove(List<int> l, int k) {
        int seen = 0;
        for (int i = 0; i < l.Count; i++) {
            seen++;
            { if (l[i] > k) return i * 100 + seen; }
        }
        return -seen;
    }
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 6; i++) {
            list.Add(i * 3);
            map[i] = i + list[i];
        }
        trace(list.Count, map[5], list[5]); // expect: trace:6,20,15
        int k = 0, odd = 0;
        while (k < 50) {
            k++;
            { if (k > 9) break; }
            { if (k % 2 == 0) continue; }
            odd += k;
        }
        trace(k, odd); // expect: trace:10,25
        trace(FirstAbove(list, 7), FirstAbove(list, 99)); // expect: trace:304,-6
        int passes = 0;
        int[] small = new int[3];
        try {
            for (int i = 0; i < 5; i++) {
                passes++;
                small[i] = i;
                passes += 10;
            }
        } catch (IndexOutOfRangeException) {
            trace("caught", passes, small[2]); // expect: trace:caught,34,2
        }
        int acc = 0;
        for (int i = 0; i < 8; i++) {
            int t = i * 2;
            if (t % 3 == 0) continue;
            acc += t;
        }
        trace(acc); // expect: trace:38
        string all = "";
        int n = 0;
        foreach (int v in list) { all += v; n += v; }
        do { n--; all += "."; } while (n > 42);
        trace(all, n); // expect: trace:03691215...,42
    }
}
