// Indexer reads inside integer updates, at sites warm from earlier calls,
// while their receivers change between the calls: a list added to, shrunk
// and cleared, a dictionary given new values and losing keys, a variable
// given another list, and lists and dictionaries of longs and long keys.
using System;
using System.Collections.Generic;
class Program {
    static long Sum(List<int> list, Dictionary<int, int> map, int n) {
        long sum = 0;
        for (int i = 0; i < n; i++) {
            try {
                sum += list[i] + map[i];
            } catch (ArgumentOutOfRangeException) {
                sum += 1000;
            } catch (KeyNotFoundException) {
                sum += 100000;
            }
        }
        return sum;
    }
    static long Wide(List<long> list, Dictionary<int, long> map, Dictionary<long, int> byLong) {
        long sum = 0;
        for (int i = 0; i < list.Count; i++) sum += list[i] - map[i] + byLong[list[i]];
        return sum;
    }
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 4; i++) {
            list.Add(i * 10);
            map[i] = -i;
        }
        trace(Sum(list, map, 4));
        // expect: trace:54
        list.Add(2147483600);
        map[4] = 47;
        map[0] = -2147483648;
        trace(Sum(list, map, 5));
        // expect: trace:53
        list.RemoveAt(0);
        map.Remove(2);
        trace(Sum(list, map, 5));
        // expect: trace:100978
        list.Clear();
        trace(Sum(list, map, 3));
        // expect: trace:3000
        List<int> other = new List<int>();
        other.Add(5);
        other.Add(-6);
        list = other;
        map.Clear();
        map[1] = 1;
        trace(Sum(list, map, 2));
        // expect: trace:99995

        List<long> longs = new List<long>();
        Dictionary<int, long> toLong = new Dictionary<int, long>();
        Dictionary<long, int> byLong = new Dictionary<long, int>();
        for (int i = 0; i < 3; i++) {
            longs.Add(5000000000 * (i + 1));
            toLong[i] = -4000000000 + i;
            byLong[5000000000 * (i + 1)] = i * 7;
        }
        trace(Wide(longs, toLong, byLong));
        // expect: trace:42000000018
        longs.Add(-1);
        toLong[3] = -9000000000000000000;
        byLong[-1] = 2;
        trace(Wide(longs, toLong, byLong));
        // expect: trace:9000000042000000019
        byLong.Remove(-1);
        try {
            trace(Wide(longs, toLong, byLong));
        } catch (KeyNotFoundException) {
            trace("no key");
        }
        // expect: trace:no key
    }
}
