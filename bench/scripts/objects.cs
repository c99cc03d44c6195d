// A million small script objects, each made and called once.
using System;
class Point {
    public int x;
    public int y;
    public Point(int a, int b) { x = a; y = b; }
    public int Sum() { return x + y; }
}
class Program {
    static void Main() {
        long total = 0;
        for (int i = 0; i < 1000000; i++) {
            Point p = new Point(i, 1);
            total += p.Sum();
        }
        if (total != 500000500000) throw new Exception("total gave " + total);
        trace("ok", total);
    }
}
