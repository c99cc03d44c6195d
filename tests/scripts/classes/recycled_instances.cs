// Instances made and dropped in turns while others stay alive: each keeps
// its own members, whichever were dropped before it was made. Calls reach
// the instance's own class through a variable of its class, of an
// interface, of object cast back, and through list elements.
using System;
using System.Collections.Generic;
interface IShape {
    int Area();
}
class Square : IShape {
    public int side;
    public Square(int s) { side = s; }
    public int Area() { return side * side; }
}
class Strip : IShape {
    public int w;
    public int h;
    public Strip(int a, int b) { w = a; h = b; }
    public int Area() { return w * h; }
}
class Program {
    static void Main() {
        List<IShape> shapes = new List<IShape>();
        for (int i = 0; i < 600; i++) shapes.Add(new Square(i));
        // Drop every other one and make new ones in their places, twice.
        for (int round = 1; round <= 2; round++)
            for (int i = round % 2; i < 600; i += 2) {
                shapes[i] = null;
                shapes[i] = new Strip(i, round);
            }
        long total = 0;
        for (int i = 0; i < 600; i++) total += shapes[i].Area();
        trace(total); // expect: trace:269400
        IShape s = new Square(3);
        object o = new Strip(2, 5);
        Square q = new Square(4);
        trace(s.Area(), ((Strip)o).Area(), q.Area()); // expect: trace:9,10,16
        s = o as IShape;
        trace(s.Area()); // expect: trace:10
        int made = 0;
        for (int i = 0; i < 2000; i++) {
            Strip t = new Strip(i, 2);
            if (t.Area() == 2 * i) made++;
        }
        trace(made); // expect: trace:2000
    }
}
