// Integer loops whose counters, conditions and sums are members, captured
// variables, mixed int and long, and narrower or wider kinds.
using System;
class Counter {
    int total;
    long wide;
    static int calls;
    public void Add(int limit) {
        for (int i = 0; i < limit; i++) {
            total += i % 7;
            wide = wide + i * i % 5;
            calls++;
        }
    }
    public string Show() { return total + "," + wide + "," + calls; }
}
class Program {
    static void Main() {
        Counter c = new Counter();
        c.Add(10);
        c.Add(3);
        trace(c.Show()); // expect: trace:27,25,13
        // A counter and a sum a lambda also changes.
        int n = 0;
        long sum = 0;
        Action bump = () => { n++; sum += 100; };
        for (int i = 0; i < 5; i++) {
            bump();
            sum += n;
            n += 2;
        }
        trace(n, sum); // expect: trace:15,535
        // A long limit, a constant on the left, a step of three, a countdown.
        long limit = 3000000000;
        int steps = 0;
        for (long l = 2999999990; l < limit; l += 3) steps++;
        int down = 0;
        for (int i = 10; 0 <= i; i--) down += i;
        trace(steps, down); // expect: trace:4,55
        // Narrower and other kinds go the general way.
        uint u = 4294967290;
        short s = 30000;
        byte b = 250;
        double d = 0.5;
        for (int i = 0; i < 5; i++) {
            u++;
            s += 100;
            b++;
            d++;
        }
        trace(u, s, b, d); // expect: trace:4294967295,30500,255,5.5
        // An int target given a long sum converts; a var counter.
        long big = 7000000001;
        int small = (int)(big % 1000);
        var k = 0;
        for (var j = 0; j < 4; j++) k += j * small;
        trace(small, k); // expect: trace:1,6
    }
}
