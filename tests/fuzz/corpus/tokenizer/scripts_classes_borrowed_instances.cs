// Calls on an instance that the call itself lets go of: the variable or the
// member the call was made on is cleared while it runs, and the instance
// works on to the end of the call. Members read and written by name in
// methods, over many instances through the same sites.
using System;
class Cell {
    public int v;
    public Cell(int a) { v = a; }
    public int Get() { return v; }
    public int RunThen(Action a) {
        a();
        v = v + 1;
        return v;
    }
    public int LeaveOwner(Holder h) {
        h.cell = null;
        v = v + 10;
        return Get();
    }
}
class Holder {
    public Cell cell;
    public Cell Own() { return cell; }
}
class Point {
    public int x;
    public int y;
    public Point(int a, int b) { x = a; y = b; }
    public void Move(int d) {
        x = x + d;
        y += d;
    }
    public int Sum() { return x + y; }
}
class Program {
    static void Main() {
        long total = 0;
        for (int i = 0; i < 100; i++) {
            Point p = new Point(i, 2 * i);
            p.Move(1);
            total += p.Sum();
        }
        trace(total); // expect: trace:15050
        Cell c = new Cell(1);
        Action clear = () => { c = null; };
        trace(c.RunThen(clear), c == null); // expect: trace:2,True
        Holder h = new Holder();
        h.cell = new Cell(5);
        trace(h.cell.LeaveOwner(h), h.cell == null); // expect: trace:15,True
        trace(new Cell(7).Get(), new Point(3, 4).Sum()); // expect: trace:7,7
        Cell a = new Cell(3);
        Cell b = a;
        b.RunThen(() => { b = null; });
        trace(a.v, b == null); // expect: trace:4,True
        Holder g = new Holder();
        g.cell = new Cell(20);
        trace(g.Own().LeaveOwner(g), g.cell == null); // expect: trace:30,True
    }
}
