// Loops whose body is one update of a variable: int and long sums, a target
// of another type, the counter as the target, a variable a lambda reads, a
// static field, foreach loops over a list and an array, and fractional
// updates (doubles past 15 digits, a float, a captured double).
using System;
using System.Collections.Generic;
class Program {
    static int total;
    static void Main() {
        long s = 0;
        for (int i = 0; i < 100; i++) s += i % 7;
        long q = 0;
        for (long i = 0; i < 50; i++) q = q + i * i % 7;
        trace(s, q); // expect: trace:295,98
        double x = 0;
        for (int i = 0; i < 5; i++) x += i * 2;
        int a = 0;
        while (a < 10) a += 3;
        int b = 0;
        do b = b + 4; while (b < 10);
        trace(x, a, b); // expect: trace:20,12,12
        int c = 0;
        Func<int> read = () => c;
        for (int i = 0; i < 4; i++) c += i;
        for (int i = 0; i < 4; i++) total += i * 3;
        trace(c, read(), total); // expect: trace:6,6,18
        List<int> list = new List<int>();
        for (int i = 0; i < 10; i++) list.Add(i * 3);
        long e = 0;
        foreach (int v in list) e += v % 7;
        int f = 0;
        foreach (var v in list) f = f + v * v % 5;
        long g = 0;
        foreach (int v in new int[] { 5, -4, int.MaxValue }) g += v;
        double h = 0;
        foreach (int v in list) h += v;
        trace(e, f, g, h); // expect: trace:30,20,2147483648,135
        double y = 0.0;
        for (int i = 0; i < 1000; i++) y = y * 1.000001 + 0.5;
        double z = 0.0;
        double step = 0.1;
        Func<double> readZ = () => z;
        for (int i = 0; i < 100; i++) z += step * i;
        float w = 0;
        for (int i = 0; i < 10; i++) w += 0.1f * i;
        // The last digits of y follow the engine's 15-digit rounding.
        trace((long)Math.Floor(y), z, readZ(), w); // expect: trace:500,495,495,4.5
        double big = 123456789012345.6;
        for (int i = 0; i < 3; i++) big = big * 1.1 + 0.3;
        int k = 0;
        for (int i = 0; i < 3; i++) k += 2;
        trace(big, k); // expect: trace:164320986175433,6
    }
}
