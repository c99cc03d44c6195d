// Loops whose body is one compound assignment over indexer reads, run
// more than once: the receiver and the key variables changed mid-loop by a
// lambda (another list, null, another dictionary missing the next key), a
// missing key and an index past the end caught around the loop, reads of
// longs beside ints, a long sum and product past int's range, a loop inside a
// body that defines its own list each pass, and a body block with a break
// and a continue.
using System;
using System.Collections.Generic;
class Program {
    static long Sum(List<int> list, Dictionary<int, int> map, int n) {
        long sum = 0;
        for (int i = 0; i < n; i++) sum += list[i] * 3 + map[i];
        return sum;
    }
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 6; i++) {
            list.Add(i * 5 - 7);
            map[i] = i * i;
        }
        trace(Sum(list, map, 6), Sum(list, map, 3), Sum(list, map, 0));
        // expect: trace:154,-13,0
        List<int> other = new List<int>();
        other.Add(100);
        other.Add(200);
        other.Add(300);
        int k = 0;
        long total = 0;
        Func<bool> next = () => {
            k++;
            if (k == 2) list = other;
            if (k == 4) k = 0;
            return k < 3;
        };
        while (next()) total += list[k] + map[k];
        trace(total, k, list.Count);
        // expect: trace:303,3,3
        Dictionary<int, long> wide = new Dictionary<int, long>();
        List<long> longs = new List<long>();
        for (int i = 0; i < 4; i++) {
            wide[i] = 1500000000 * (long)i * 2;
            longs.Add(-1000000000 * (long)i);
        }
        long big = 0;
        for (int i = 0; i < 4; i++) big += wide[i] + longs[i] * 2 + other[i % 3];
        trace(big);
        // expect: trace:6000000700
        long past = 2147483600;
        for (int i = 0; i < 6; i++) past += map[i] + other[i % 3];
        trace(past);
        // expect: trace:2147484855
        Dictionary<int, int> squares = map;
        Dictionary<int, int> few = new Dictionary<int, int>();
        few[0] = 1000;
        few[1] = 2000;
        Func<bool> swap = () => {
            k++;
            if (k == 2) squares = few;
            return k < 4;
        };
        k = 0;
        total = 0;
        try {
            while (swap()) total += squares[k] + other[k];
        } catch (KeyNotFoundException) {
            trace("no key", k, total);
        }
        // expect: trace:no key,2,201
        Func<bool> drop = () => {
            k++;
            if (k == 2) list = null;
            return k < 5;
        };
        k = 0;
        total = 0;
        try {
            while (drop()) total -= list[k] - map[k];
        } catch (NullReferenceException) {
            trace("null at", k, total);
        }
        // expect: trace:null at,2,-199
        list = other;
        try {
            for (k = 0; k < 5; k++) total += list[k] * 2;
        } catch (ArgumentOutOfRangeException) {
            trace("past the end at", k, total);
        }
        // expect: trace:past the end at,3,1001
        try {
            for (k = 4; k < 9; k++) total += map[k] + 1;
        } catch (KeyNotFoundException) {
            trace("no key", k, total);
        }
        // expect: trace:no key,6,1044
        for (int round = 0; round < 3; round++) {
            List<int> row = new List<int>();
            for (int j = 0; j <= round; j++) row.Add(round * 10 + j);
            int rowSum = 0;
            for (int j = 0; j <= round; j++) rowSum += row[j] + map[j];
            trace(round, rowSum);
        }
        // expect: trace:0,0
        // expect: trace:1,22
        // expect: trace:2,68
        total = 0;
        for (k = 0; k < 6; k++) {
            if (k == 1) continue;
            if (k == 4) break;
            total += list[k % 3] + map[k];
        }
        trace(total);
        // expect: trace:513
        List<int> steps = new List<int>();
        for (int i = 0; i < 6; i++) steps.Add(i * 50 + 100);
        long product = 1;
        for (k = 1; k < 6; k++) product *= steps[k] + map[k];
        trace(product);
        // expect: trace:945420966000
    }
}
