// Functions called by name with integer arithmetic as their arguments, each
// site run several times: int and long, a parameter of the argument's own
// type or of another, a parameter changed in the body, and one a lambda
// keeps.
using System;
class Counter {
    int step;
    public Counter(int s) { step = s; }
    int Add(int a, long b) { return (int)(a + b) + step; }
    public long Run(int n) {
        long total = 0, minus = 1;
        for (int i = 0; i < n; i++) total += Add(i * 2, i - minus);
        return total;
    }
}
class Program {
    static int Same(int p) { return p; }
    static long Wide(long p) { return p; }
    static long Widened(long p) { p = p * 3; return p; }
    static int Bumped(int p) { p++; return p; }
    static Func<int> Kept(int p) { return () => p * 10; }
    static int Depth(int n) { if (n == 0) return 0; return Depth(n - 1) + 1; }
    static void Main() {
        int one = 1;
        long l = 5000000000;
        long sums = 0;
        for (int i = 0; i < 4; i++)
            sums += Same(i - one) + Wide(l + l) + Widened(i + one) + Bumped(i * i);
        trace(sums); // expect: trace:40000000050
        Func<int> a = Kept(one + 1);
        Func<int> b = Kept(one + 2);
        trace(a(), b(), a()); // expect: trace:20,30,20
        trace(Wide(l - l), Same(one - 1), Widened(l - 1)); // expect: trace:0,0,14999999997
        trace(new Counter(5).Run(10)); // expect: trace:175
        trace(Depth(1500)); // expect: trace:1500
    }
}
