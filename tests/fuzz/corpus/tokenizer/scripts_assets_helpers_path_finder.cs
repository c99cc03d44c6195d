// Scripts build a path finder per map, ask for ways between cells and read
// the cells found.
using System;
using System.Collections.Generic;
class Program {
    static void Way(string map, int maxX, int maxY, int x0, int y0, int x1, int y1) {
        CAStar a = new CAStar(map, maxX, maxY);
        bool found = a.GetWay(new Vec2Int(x0, y0), new Vec2Int(x1, y1));
        trace(found, a.ways.Count, a.ToString());
    }

    static void Main() {
        Way("111101111", 2, 2, 0, 0, 2, 2);
        // expect: trace:True,5,(0, 0)(0, 1)(0, 2)(1, 2)(2, 2)
        Way("100111", 2, 1, 0, 1, 2, 0);
        // expect: trace:True,4,(0, 1)(0, 0)(1, 0)(2, 0)
        Way("110111011101", 3, 2, 0, 0, 3, 0);
        // expect: trace:False,0,
        Way("1111", 1, 1, 0, 0, 1, 1);
        // expect: trace:True,3,(0, 0)(0, 1)(1, 1)

        CAStar b = new CAStar("111101111", 2, 2);
        b.GetWay(new Vec2Int(0, 0), new Vec2Int(2, 2));
        b.GetWay(new Vec2Int(2, 0), new Vec2Int(2, 1));
        int sum = 0;
        foreach (Vec2Int c in b.ways) sum += c.x * 10 + c.y;
        trace(b.ways.Count, b.ways[1].ToString(), sum);
        // expect: trace:2,(2, 1),41
        try {
            b.GetWay(new Vec2Int(0, 0), new Vec2Int(0, 3));
            trace("no error");
        } catch (IndexOutOfRangeException) {
            trace("index error", b.ways.Count);
        }
        // expect: trace:index error,0
        new CAStar("111", 1, 1);
        // expect runtime error: IndexOutOfRange
    }
}
