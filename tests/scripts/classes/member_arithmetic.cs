// Members read and written by bare name in a class's own code: sums and
// updates of members, members mixed with parameters and locals, locals and
// parameters that hide a member, statics, members of other instances of the
// class, stores that convert, a sum widened to long, and lambdas that
// read members later.
using System;
class Counter {
    public int a;
    public long b;
    public int hits;
    public static int shared = 5;
    public Counter(int x, long y) { a = x; b = y; }
    public long Sum() { return a + b; }
    public int Twice() { return a * 2 + hits; }
    public int Hide(int a) { return a + hits; }
    public int Local() {
        int hits = 100;
        return a + hits;
    }
    public int WithShared() { return a + shared; }
    public void Bump(int by) {
        hits += by;
        a = a + by;
        shared += 1;
    }
    public void Take(int v, long w) {
        a = v;
        b = v;
        hits = a;
        b = w;
    }
    public long Mixed(int k) { return a * k - b; }
    public int Diff(Counter other) { return a - other.a; }
    public long Wide(long w) { return a + w; }
    public Func<int> Reader() { return () => a + hits; }
}
class Program {
    static void Main() {
        Counter c = new Counter(3, 4000000000);
        trace(c.Sum(), c.Twice(), c.Hide(10), c.Local()); // expect: trace:4000000003,6,10,103
        c.Bump(2);
        trace(c.a, c.hits, c.Twice(), Counter.shared, c.WithShared()); // expect: trace:5,2,12,6,11
        c.Take(7, -1);
        trace(c.a, c.b, c.hits, c.Sum(), c.Mixed(3)); // expect: trace:7,-1,7,6,22
        Counter d = new Counter(20, 0);
        trace(c.Diff(d), d.Diff(c)); // expect: trace:-13,13
        Func<int> read = c.Reader();
        c.Bump(1);
        trace(read()); // expect: trace:16
        long total = 0;
        for (int i = 0; i < 50; i++) {
            Counter e = new Counter(i, i);
            e.Bump(i);
            total += e.Sum() + e.Twice();
        }
        trace(total); // expect: trace:9800
        d.Take(2147483647, 0);
        trace(d.Wide(2147483647), d.Sum()); // expect: trace:4294967294,2147483647
    }
}
