// A fill loop's sites, `list.Add(i)` and `map[i] = i * 2`, warm from
// earlier passes: dictionaries grown well past their first capacities and
// checked entry by entry, one site given two dictionaries in turn, a
// dictionary of long keys and one of long values through the same code,
// removals before growth, receivers replaced or set to null mid-loop.
using System;
using System.Collections.Generic;
class Program {
    static long Check(List<int> list, Dictionary<int, int> map, int n) {
        long sum = 0;
        for (int i = 0; i < n; i++) {
            if (list[i] != i || map[i] != i * 2) throw new Exception("lost " + i);
            sum += list[i] + map[i];
        }
        return sum;
    }
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 5000; i++) {
            list.Add(i);
            map[i] = i * 2;
        }
        trace(list.Count, map.Count, Check(list, map, 5000));
        // expect: trace:5000,5000,37492500
        // Two dictionaries at one site in turn, keys shared and apart.
        Dictionary<int, int> even = new Dictionary<int, int>();
        Dictionary<int, int> odd = new Dictionary<int, int>();
        Dictionary<int, int> m = even;
        for (int i = 0; i < 300; i++) {
            m = i % 2 == 0 ? even : odd;
            m[i / 2] = i * 3 - 7;
        }
        trace(even.Count, odd.Count, even[0], odd[0], even[149], odd[149]);
        // expect: trace:150,150,-7,-4,887,890
        // Freed slots are reused before the dictionary grows again.
        for (int i = 0; i < 100; i++) even.Remove(i * 3 % 150);
        for (int i = 1000; i < 1400; i++) even[i] = i * 2;
        int total = 0;
        foreach (KeyValuePair<int, int> e in even) total += e.Key % 7 + e.Value % 5;
        trace(even.Count, even[1399], even.ContainsKey(3), total);
        // expect: trace:500,2798,False,2495
        // Negative keys, spread so that buckets are shared, found again
        // after each growth.
        Dictionary<int, int> negative = new Dictionary<int, int>();
        int lost = 0;
        for (int i = 0; i < 600; i++) {
            int key = -(i * i % 100003);
            negative[key] = i * 2;
            for (int j = i / 2; j <= i; j++)
                if (negative[-(j * j % 100003)] != j * 2) lost++;
        }
        trace(negative.Count, negative[-(599 * 599 % 100003)], lost);
        // expect: trace:600,1198,0
        Dictionary<long, int> longKeys = new Dictionary<long, int>();
        Dictionary<int, long> longValues = new Dictionary<int, long>();
        long big = 4000000000;
        for (int i = 0; i < 2000; i++) {
            longKeys[i * big] = i * 2;
            longValues[i] = i * 2;
        }
        trace(longKeys.Count, longKeys[1999 * big], longValues[1999], longValues.Count);
        // expect: trace:2000,3998,3998,2000
        List<long> longs = new List<long>();
        List<object> things = new List<object>();
        for (int i = 0; i < 40; i++) {
            longs.Add(i);
            things.Add(i);
        }
        things.Add("x");
        trace(longs.Count, longs[39], things.Count, things[39], things[40]);
        // expect: trace:40,39,41,39,x
        // Keys or values of other kinds than int and long, written and read
        // with int arithmetic.
        Dictionary<uint, int> unsignedKeys = new Dictionary<uint, int>();
        Dictionary<int, double> doubles = new Dictionary<int, double>();
        uint spread = 10000000;
        for (int i = 0; i < 300; i++) {
            uint k = (uint)i * spread;
            unsignedKeys[k] = i * 2;
            doubles[i] = i * 2;
        }
        long mixed = 0;
        for (int i = 0; i < 300; i++) {
            uint k = (uint)i * spread;
            mixed += unsignedKeys[k] + (long)doubles[i];
        }
        trace(unsignedKeys.Count, unsignedKeys[2990000000], doubles[299], mixed);
        // expect: trace:300,598,598,179400
        Dictionary<int, int> held = new Dictionary<int, int>();
        try {
            for (int i = 0; i < 10; i++) {
                held[i] = i * 2;
                if (i == 6) held = null;
            }
        } catch (NullReferenceException) {
            trace("null map");
        }
        // expect: trace:null map
        // Bodies the loop runs statement by statement: receivers replaced
        // mid-loop, a statement of another kind between the two sites, break
        // and continue as statements, a receiver nulled by the body.
        List<int> first = new List<int>();
        List<int> second = new List<int>();
        Dictionary<int, int> one = new Dictionary<int, int>();
        Dictionary<int, int> two = new Dictionary<int, int>();
        List<int> into = first;
        Dictionary<int, int> at = one;
        int turns = 0;
        for (int i = 0; i < 12; i++) {
            into.Add(i);
            turns += i % 3;
            at[i] = i * 3 - turns;
            into = i % 4 == 1 ? second : first;
            at = i % 3 == 2 ? two : one;
        }
        trace(first.Count, second.Count, one.Count, two.Count, turns, one[0] + two[3] + one[11]);
        // expect: trace:9,3,9,3,12,27
        int n = 0;
        for (int i = 0; i < 50; i++) {
            first.Add(i);
            n += 1;
            { if (i == 7) break; }
            one[i] = i * 2;
        }
        while (n < 20) {
            second.Add(n);
            n++;
            { if (n % 2 == 0) continue; }
            two[n] = n * 2;
        }
        trace(first.Count, second.Count, one.Count, two.Count, n, one[7], two[19]);
        // expect: trace:17,15,11,8,20,14,38
        List<int> gone = new List<int>();
        int added = 0;
        try {
            for (int i = 0; i < 10; i++) {
                gone.Add(i);
                added++;
                gone = i == 4 ? null : gone;
            }
        } catch (NullReferenceException) {
            trace("null list", added);
        }
        // expect: trace:null list,5
    }
}
