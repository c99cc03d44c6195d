// Member functions that only return arithmetic over the instance's members,
// called again and again from one call site: on instances of two classes
// behind one interface, after the members changed, with a long member, on
// new instances in a loop, and on a receiver that turns out null.
using System;
interface IShape {
    int Size();
}
class Box : IShape {
    public int w;
    public int h;
    public long depth;
    public Box(int a, int b) { w = a; h = b; }
    public int Size() { return w * h; }
    public long Volume() { return w * h * depth; }
    public int Edge() { return 4 * (w + h); }
}
class Strip : IShape {
    public int n;
    public int size;
    public Strip(int a) { n = a; size = 100; }
    public int Size() { return n - size; }
}
class Program {
    static IShape Make(int i) {
        if (i % 2 == 0) return new Box(i - 2, 3);
        return new Strip(i * 50);
    }
    static void Main() {
        long total = 0;
        for (int round = 0; round < 3; round++)
            for (int i = 0; i < 4; i++) {
                IShape s = Make(i);
                total += s.Size();
            }
        trace(total); // expect: trace:-18
        Box b = new Box(6, 7);
        trace(b.Size(), b.Edge(), b.Volume()); // expect: trace:42,52,0
        b.depth = 3000000000;
        b.w = 1;
        trace(b.Size(), b.Edge(), b.Volume()); // expect: trace:7,32,21000000000
        long edges = 0;
        for (int i = 0; i < 1000; i++) {
            Box p = new Box(i, 1);
            edges += p.Edge();
        }
        trace(edges); // expect: trace:2002000
        Box none = null;
        try {
            trace(none.Size());
        } catch (NullReferenceException) {
            trace("null receiver"); // expect: trace:null receiver
        }
    }
}
