// Loops whose body is one update of a variable: int and long sums, a target
// of another type, the counter as the target, a variable a lambda reads, a
// static field.
using System;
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
    }
}
