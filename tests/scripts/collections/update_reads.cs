// Compound assignments whose values are arithmetic over indexer reads, at
// sites warm from earlier passes: nested sums and products, a long target
// and an int one, an element type that changes at the site, a missing key
// caught inside the loop, and loop bodies that are one update.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 5; i++) {
            list.Add(i * 3 - 4);
            map[i] = i * i;
        }
        long sum = 0;
        int small = 7;
        for (int i = 0; i < 5; i++) {
            sum += list[i] + map[i];
            sum -= 2 + list[i] * map[i];
            small *= (list[i] + 5) % 4 + map[i] / 2;
            small += i - list[4 - i];
            trace(sum, small);
        }
        // expect: trace:-6,-1
        // expect: trace:-7,-4
        // expect: trace:-11,-20
        // expect: trace:-44,-116
        // expect: trace:-150,-1036
        for (int i = 3; i < 7; i++) {
            try {
                sum += map[i] - list[i];
                trace(i, sum);
            } catch (KeyNotFoundException) {
                trace("no key", i);
            }
        }
        // expect: trace:3,-146
        // expect: trace:4,-138
        // expect: trace:no key,5
        // expect: trace:no key,6
        List<long> longs = new List<long>();
        longs.Add(5000000000);
        longs.Add(-7);
        List<double> halves = new List<double>();
        halves.Add(0.5);
        halves.Add(1.5);
        // Loop bodies that are one such update.
        long product = 1;
        for (int i = 1; i < 5; i++) product += list[i] * map[i];
        int k = 0;
        while (k < 4) k += map[k] % 3 + list[4 - k] % 2 + 1;
        trace(product, k);
        // expect: trace:181,4
        for (int round = 0; round < 3; round++) {
            long total = 0;
            for (int i = 0; i < 2; i++) {
                if (round == 0) total += list[i] + map[i];
                else if (round == 1) total += longs[i] + map[i];
                else total += (long)(halves[i] + map[i]);
            }
            trace(round, total);
        }
        // expect: trace:0,-4
        // expect: trace:1,4999999994
        // expect: trace:2,2
    }
}
