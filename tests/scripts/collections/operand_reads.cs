// Indexer reads as operands of sums, comparisons, compound assignments, calls
// and other reads, at loop sites already warm: a bad index or a missing key
// still fails as a first read does, a compound assignment's target is read
// before its value, and the values keep their kinds.
using System;
using System.Collections.Generic;
class Program {
    static int[] Cells() { trace("cells"); return new int[2]; }

    static void Main() {
        List<int> l = new List<int>();
        Dictionary<int, int> d = new Dictionary<int, int>();
        for (int i = 0; i < 4; i++) { l.Add(i); d[i] = i * 2; }
        long sum = 0;
        int[] at = new int[] { 0, 3, 4, 1, -1, 2 };
        foreach (int i in at) {
            try {
                sum += l[i] + d[i];
                trace(sum, l[i] < d[i], l[i] * 2 == d[i], l.IndexOf(l[i]), l[l[i]]);
            } catch (ArgumentOutOfRangeException e) {
                trace("range", e.Message.Length > 0, sum);
            } catch (KeyNotFoundException) {
                trace("key", sum);
            }
        }
        // expect: trace:0,False,True,0,0
        // expect: trace:9,True,True,3,3
        // expect: trace:range,True,9
        // expect: trace:12,True,True,1,1
        // expect: trace:range,True,12
        // expect: trace:18,True,True,2,2
        foreach (int i in at) {
            try { d[i] = d[i] + l[i]; trace(d[i]); }
            catch (ArgumentOutOfRangeException) { trace("range"); }
            catch (KeyNotFoundException) { trace("key"); }
        }
        // expect: trace:0
        // expect: trace:9
        // expect: trace:key
        // expect: trace:3
        // expect: trace:key
        // expect: trace:6
        int total = 0;
        foreach (int i in at) {
            try { total -= l[i] * 3; trace(total); }
            catch (ArgumentOutOfRangeException) { trace("range", total); }
        }
        // expect: trace:0
        // expect: trace:-9
        // expect: trace:range,-9
        // expect: trace:-12
        // expect: trace:range,-12
        // expect: trace:-18
        // The target is read first: its call runs and its failure wins.
        try { Cells()[5] += d[99]; } catch (IndexOutOfRangeException) { trace("target"); }
        // expect: trace:cells
        // expect: trace:target
        List<long> longs = new List<long>();
        longs.Add(5000000000);
        long big = 0;
        for (int i = 0; i < 2; i++) big += longs[0] + l[i];
        trace(big, big is long);
        // expect: trace:10000000001,True
    }
}
