// Functions of integer arithmetic over int and long parameters, called by
// bare name and recursing, each site run more than once: widths mixed,
// constants at the limits, conditions joined, an argument of another kind,
// and functions that almost qualify (a member read, a host call).
using System;
class Program {
    static int k = 3;
    static int Fib(int n) {
        if (n < 2) return n;
        return Fib(n - 1) + Fib(n - 2);
    }
    static long Sum(long n, long acc) {
        if (n == 0) return acc;
        return Sum(n - 1, acc + n * 1000000007);
    }
    static int Gcd(int a, int b) {
        if (b == 0 || !(a != 0 && b != a)) return a;
        return Gcd(b, a % b);
    }
    static int Sign(long x) {
        if (x < 0) {
            return 0 - 1;
        } else {
            if (x == 0) return 0;
            else return 1;
        }
    }
    static long Far(long x) { return 9223372036854775807 - x; }
    static int Edge(int x) { return 2147483647 - x * 2; }
    static int Depth(int n) {
        if (n <= 0) return 0;
        return Depth(n - 1) + 1;
    }
    static int Quot(int n, int d) {
        if (n == 0) return 100 / d;
        return Quot(n - 1, d) + 1;
    }
    static int Half(int n) { return n / 2 - n % 2; }
    static int WithMember(int n) {
        if (n < 1) return k;
        return WithMember(n - 1) + 1;
    }
    static int WithHost(int n) {
        if (n < 1) return Math.Abs(n - 5);
        return WithHost(n - 1) + 1;
    }
    static void Main() {
        long zero = 0, fifty = 50, three = 3, top = 9223372036854775807;
        int total = 0;
        for (int i = 0; i < 3; i++) total += Fib(15 + i);
        trace(total, Fib(20)); // expect: trace:3194,6765
        trace(Sum(fifty, zero), Sum(three, top - top)); // expect: trace:1275000008925,6000000042
        trace(Gcd(1071, 462), Gcd(17, 17), Gcd(0, 5)); // expect: trace:21,17,0
        trace(Sign(zero - 7), Sign(zero), Sign(12345678901)); // expect: trace:-1,0,1
        trace(Far(zero), Far(top), Edge(0), Edge(1073741823)); // expect: trace:9223372036854775807,0,2147483647,1
        trace(Depth(1000), Depth(2500)); // expect: trace:1000,2500
        trace(Quot(40, 3), Quot(0, 7)); // expect: trace:73,14
        long wide = 7;
        double d = 2.5;
        object boxed = 9;
        trace(Half(-7), Half((int)wide), Half((int)d), Half((int)boxed)); // expect: trace:-2,2,1,3
        trace(WithMember(4), WithHost(4)); // expect: trace:7,9
        trace(Fib(10) + Fib(11)); // expect: trace:144
    }
}
