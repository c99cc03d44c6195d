// Constructors that only store their parameters into fields, and ones that
// look alike but do more: widening stores, a parameter of a field's name, a
// static field, a field stored twice, fields with initial values, objects
// and strings, arguments read from variables changed later.
using System;
using System.Collections.Generic;
interface IPair {
    int Sum();
}
class Pair : IPair {
    public int x;
    public int y;
    public Pair(int a, int b) { x = a; y = b; }
    public int Sum() { return x + y; }
}
class Wide {
    public long l;
    public int i;
    public Wide(int a, int b) { l = a; i = b; }
}
class Shadow {
    public int x;
    public int y;
    public Shadow(int x, int b) { x = b; y = x; }
}
class Tally {
    public static int last;
    public int own;
    public Tally(int a) { last = a; own = a; }
}
class Twice {
    public int x;
    public Twice(int a, int b) { x = a; x = b; }
}
class Seeded {
    public int z = 7;
    public int x;
    public string name = "seed";
    public Seeded(int a) { x = a; }
}
class Holder {
    public Pair p;
    public string label;
    public Holder(Pair q, string s) { p = q; label = s; }
}
class Nothing {
    public int x = 3;
    public Nothing(int a) { }
}
class Program {
    static void Main() {
        long total = 0;
        for (int i = 0; i < 300; i++) {
            Pair p = new Pair(i, 2);
            total += p.Sum();
        }
        trace(total); // expect: trace:45450
        IPair q = new Pair(20, 22);
        trace(q.Sum()); // expect: trace:42
        Wide w = new Wide(2147483647, 5);
        trace(w.l + 1, w.i); // expect: trace:2147483648,5
        Shadow s = new Shadow(4, 9);
        trace(s.x, s.y); // expect: trace:0,9
        Tally t1 = new Tally(3);
        Tally t2 = new Tally(8);
        trace(Tally.last, t1.own, t2.own); // expect: trace:8,3,8
        Twice d = new Twice(1, 2);
        trace(d.x); // expect: trace:2
        Seeded e = new Seeded(5);
        trace(e.z, e.x, e.name); // expect: trace:7,5,seed
        Pair shared = new Pair(1, 1);
        Holder h = new Holder(shared, "h");
        shared.x = 40;
        trace(h.p.Sum(), h.label); // expect: trace:41,h
        int v = 5;
        Pair fromVariable = new Pair(v, v);
        v = 9;
        trace(fromVariable.x, fromVariable.y, v); // expect: trace:5,5,9
        Nothing n = new Nothing(6);
        trace(n.x); // expect: trace:3
        List<Pair> made = new List<Pair>();
        for (int i = 0; i < 3; i++) made.Add(new Pair(i, i * 10));
        trace(made[0].Sum(), made[1].Sum(), made[2].Sum()); // expect: trace:0,11,22
    }
}
