// Sums, differences and compound assignments of indexer reads of integer
// collections, at sites warm from earlier passes: ints and longs mixed,
// elements that are no integers, a collection variable holding another
// collection, and a null one.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> ints = new List<int>();
        List<long> longs = new List<long>();
        Dictionary<int, long> wide = new Dictionary<int, long>();
        Dictionary<string, int> named = new Dictionary<string, int>();
        long unit = 3000000000;
        for (int i = 0; i < 6; i++) {
            ints.Add(i * 7 - 20);
            longs.Add(unit * (i - 2));
            wide[i] = i * 11 - 30;
        }
        named["a"] = 5;
        named["b"] = -8;
        int small = 1;
        long sum = 0;
        for (int i = 0; i < 6; i++) {
            small += ints[i] - ints[5 - i];
            sum += ints[i] * longs[i] + wide[i];
            sum -= longs[i] / (ints[i] + 20 + 1) + ints[i] % 3;
            small *= named["a"] + named["b"];
            trace(small, sum, ints[i] + ints[i], ints[i] / 3, longs[i] - wide[i]);
        }
        // expect: trace:102,125999999972,-40,-6,-5999999970
        // expect: trace:-243,165374999954,-26,-4,-2999999981
        // expect: trace:750,165374999946,-12,-2,8
        // expect: trace:-2271,168238636312,2,0,2999999997
        // expect: trace:6750,216031739773,16,2,5999999986
        // expect: trace:-20355,350781739798,30,5,8999999975
        // The same sites over other element types, then a null list.
        List<double> halves = new List<double>();
        halves.Add(0.5);
        halves.Add(2.25);
        double d = 0;
        for (int i = 0; i < 4; i++) {
            d += halves[i % 2] + halves[1 - i % 2];
            trace(d);
        }
        // expect: trace:2.75
        // expect: trace:5.5
        // expect: trace:8.25
        // expect: trace:11
        List<int> current = ints;
        for (int round = 0; round < 3; round++) {
            try {
                long total = 0;
                for (int i = 0; i < 2; i++) total += current[i] + current[i + 1];
                trace(round, total);
            } catch (NullReferenceException) {
                trace(round, "null");
            }
            current = round == 0 ? new List<int>() : null;
            if (round == 0) { current.Add(100); current.Add(200); current.Add(300); }
        }
        // expect: trace:0,-52
        // expect: trace:1,800
        // expect: trace:2,null
    }
}
