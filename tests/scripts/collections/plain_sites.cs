// Warm indexer and Add sites over lists and dictionaries of scalar kinds:
// reads, writes and additions keep the kinds, floating keys compare by
// value (NaN finds NaN, -0.0 finds 0.0), and a missing key or a bad index at
// a site that has answered still fails as a first call does.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        long big = 65536;
        big = big * 131072;
        Dictionary<long, double> ld = new Dictionary<long, double>();
        List<float> fl = new List<float>();
        for (int i = 0; i < 4; i++) {
            ld[big * i] = i / 4.0;
            fl.Add(i * 0.5f);
        }
        foreach (int i in new int[] { 1, 3, 5, 0 }) {
            try { trace(ld[big * i], ld[big * i] is double, fl[i], fl[i] is float); }
            catch (KeyNotFoundException) { trace("missing", i); }
            catch (ArgumentOutOfRangeException) { trace("out of range", i); }
        }
        // expect: trace:0.25,True,0.5,True
        // expect: trace:0.75,True,1.5,True
        // expect: trace:missing,5
        // expect: trace:0,True,0,True
        Dictionary<double, int> dd = new Dictionary<double, int>();
        double[] keys = new double[] { 0.0, double.NaN, 1.5, -0.0, double.NaN, 2.5 };
        foreach (double k in keys) {
            dd[k] = dd.Count;
            trace(dd[k], dd.Count);
        }
        // expect: trace:0,1
        // expect: trace:1,2
        // expect: trace:2,3
        // expect: trace:3,3
        // expect: trace:3,3
        // expect: trace:3,4
        Dictionary<char, bool> cb = new Dictionary<char, bool>();
        List<bool> bl = new List<bool>();
        foreach (char c in "abca") {
            cb[c] = !cb.ContainsKey(c);
            bl.Add(cb[c]);
            trace(c, cb[c], bl[bl.Count - 1], cb.Count, bl.Count);
        }
        // expect: trace:a,True,True,1,1
        // expect: trace:b,True,True,2,2
        // expect: trace:c,True,True,3,3
        // expect: trace:a,False,False,3,4
        List<byte> by = new List<byte>();
        Dictionary<byte, short> bs = new Dictionary<byte, short>();
        for (int i = 250; i < 256; i++) {
            by.Add((byte)i);
            bs[(byte)i] = (short)(i - 300);
        }
        foreach (int i in new int[] { 0, 5, 6 }) {
            try { trace(by[i], bs[by[i]], bs[by[i]] is short); }
            catch (ArgumentOutOfRangeException) { trace("out of range", i); }
        }
        // expect: trace:250,-50,True
        // expect: trace:255,-45,True
        // expect: trace:out of range,6
        Dictionary<int, string> names = new Dictionary<int, string>();
        for (int i = 0; i < 3; i++) names[i] = "n" + i;
        foreach (int i in new int[] { 2, 3, 0 }) {
            try { names[i] = names[i] + "!"; trace(names[i]); }
            catch (KeyNotFoundException e) { trace(e.Message); }
        }
        // expect: trace:n2!
        // expect: trace:The given key '3' was not present in the dictionary.
        // expect: trace:n0!
    }
}
