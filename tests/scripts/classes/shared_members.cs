// Members read and written every way once instances are made, fresh and
// warm: through lambdas an instance gave out, from outside and from its
// own functions; members holding host objects
// handed on; instances dropped in loops, blocks and on exceptions; and
// instances holding each other.
using System;
using System.Collections.Generic;
class Point {
    public int x;
    public int y;
    public Point(int a, int b) { x = a; y = b; }
    public int Sum() { return x + y; }
    public Func<int> Reader() { return () => x; }
    public Action Bumper() { return () => { y += 10; }; }
    public void Twice() { x = x * 2; }
}
class Boom {
    public int x;
    public Boom(int a) {
        x = a;
        if (a > 2) throw new Exception("boom " + x);
    }
}
class Box {
    public List<int> items = new List<int>();
    public int n;
    public Box(int v) { n = v; }
}
class Node {
    public Node next;
    public int v;
    public Node(Node n, int value) { next = n; v = value; }
}
class Program {
    static void Change(int v) { v = 99; }
    static void Main() {
        long total = 0;
        for (int i = 0; i < 4; i++) {
            Point p = new Point(i, 1);
            Func<int> read = p.Reader();
            Action bump = p.Bumper();
            p.x = 40 + i;
            bump();
            Change(p.x);
            trace(p.Sum(), read(), p.x, p.y);
            p.Twice();
            trace(read(), p.Sum());
            total += p.Sum() + read();
        }
        // expect: trace:51,40,40,11
        // expect: trace:80,91
        // expect: trace:52,41,41,11
        // expect: trace:82,93
        // expect: trace:53,42,42,11
        // expect: trace:84,95
        // expect: trace:54,43,43,11
        // expect: trace:86,97
        trace(total); // expect: trace:708
        Point kept = null;
        for (int i = 0; i < 3; i++) {
            Point q = new Point(i, i);
            if (i == 1) kept = q;
        }
        kept.y = 7;
        Func<int> keptRead = kept.Reader();
        trace(kept.Sum(), keptRead()); // expect: trace:8,1
        int made = 0;
        for (int i = 0; i < 5; i++) {
            try {
                Boom bm = new Boom(i);
                made += bm.x;
            } catch (Exception e) {
                trace(e.Message);
            }
        }
        // expect: trace:boom 3
        // expect: trace:boom 4
        trace(made); // expect: trace:3
        Box bx = new Box(2);
        bx.items.Add(3);
        List<int> handed = bx.items;
        handed.Add(4);
        bx.items = new List<int>();
        bx.items.Add(bx.n);
        trace(handed.Count, bx.items.Count, bx.items[0]); // expect: trace:2,1,2
        Node a = new Node(null, 1);
        Node b = new Node(a, 2);
        a.next = b;
        trace(a.next.v, b.next.v, a.next.next.v, b.next.next.next.v); // expect: trace:2,1,1,1
        {
            Node c = new Node(b, 3);
            b.next = c;
            c.v = c.v + b.v;
        }
        trace(b.next.v, b.next.next.next.v); // expect: trace:5,5
    }
}
