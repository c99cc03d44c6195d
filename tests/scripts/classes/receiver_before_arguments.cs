// A member call goes to the object its receiver expression read before the
// arguments ran, whatever the arguments assign: a local, a member, through a
// lambda, on a script instance or a host list, on a first and a warm call.
using System;
using System.Collections.Generic;
class Box {
    public int v;
    public Box(int a) { v = a; }
    public int Plus(int x) { return v + x; }
    public int Pair(int x, int y) { return v * 100 + x + y; }
}
class Holder {
    public Box b;
    public Holder() { b = new Box(1); }
    public int Swap() { b = new Box(50); return 0; }
    public int Call() { return b.Plus(Swap()); }
}
class Program {
    static void Main() {
        int sum = 0;
        for (int round = 0; round < 3; round++) {
            Box p = new Box(1);
            sum += p.Plus((p = new Box(10)).v);
        }
        trace(sum); // expect: trace:33
        Box q = new Box(2);
        trace(q.Pair(3, (q = new Box(7)).v), q.v); // expect: trace:210,7
        Box r = new Box(4);
        Func<int> swap = () => { r = new Box(9); return 1; };
        trace(r.Plus(swap()), r.v); // expect: trace:5,9
        Holder h = new Holder();
        trace(h.Call(), h.Call()); // expect: trace:1,50
        List<int> list = new List<int>();
        List<int> first = list;
        list.Add((list = new List<int>()).Count + 5);
        trace(first.Count, first[0], list.Count); // expect: trace:1,5,0
        Box same = new Box(3);
        trace(same.Plus(same.v = 4)); // expect: trace:8
    }
}
