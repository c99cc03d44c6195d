// Compound assignments whose value is a call's result or an indexer read:
// an int result widens into a long target, a long or double target keeps
// its type, a byte target converts back, and a field, a static field, an
// array element or a list element takes the result where it was read.
using System;
using System.Collections.Generic;
class Counter {
    public long total = 5;
    public int count = 0;
    public static long all = 0;
    public int Next() { return ++count; }
}
class Program {
    static int Three() { return 3; }
    static long Big() { return 3000000000; }
    static double Half() { return 0.5; }
    static int Minus() { return -2147483647; }

    static void Main() {
        long total = 0;
        for (int i = 0; i < 4; i++) total += Three();
        trace(total); // expect: trace:12
        total -= Big();
        trace(total); // expect: trace:-2999999988
        total *= Three();
        trace(total); // expect: trace:-8999999964
        int n = 100;
        for (int i = 0; i < 3; i++) n -= Three();
        trace(n, n / Three()); // expect: trace:91,30
        n %= Three();
        trace(n); // expect: trace:1
        n += Minus();
        trace(n); // expect: trace:-2147483646
        double d = 1;
        d += Three();
        d *= Half();
        trace(d); // expect: trace:2
        byte b = 250;
        b += (byte)Three();
        trace(b); // expect: trace:253

        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 5; i++) {
            list.Add(i * 10);
            map[i] = -i;
        }
        long sum = 0;
        int small = 0;
        for (int i = 0; i < 5; i++) {
            sum += list[i];
            sum -= map[i];
            small += list[i] + map[i];
        }
        trace(sum, small); // expect: trace:110,90

        Counter c = new Counter();
        for (int i = 0; i < 3; i++) c.total += c.Next();
        trace(c.total, c.count); // expect: trace:11,3
        Counter.all += c.Next();
        Counter.all *= Three();
        trace(Counter.all); // expect: trace:12
        int[] arr = new int[] { 1, 2 };
        arr[1] += Three();
        list[2] -= Three();
        long[] wide = new long[] { 4000000000 };
        wide[0] += Three();
        trace(arr[1], list[2], wide[0]); // expect: trace:5,17,4000000003
    }
}
