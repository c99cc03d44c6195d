// Assignments to members, static members and indexers used as values: the
// object and the key are evaluated once, before the value, and the value is
// read back from the place written.
using System;
using System.Collections.Generic;
class Point {
    public int x;
    public int y;
}
class Counter {
    public static int total;
    public static string name;
}
class Program {
    static int calls = 0;
    static Point shared = new Point();
    static int[] cells = new int[4];
    static Point Get() { calls++; return shared; }
    static int Key() { calls++; return 2; }
    static int Say(string what, int v) { trace(what); return v; }
    static Point SayPoint(string what) { trace(what); return shared; }

    // Each level assigns through the same node while the one above waits.
    static int Fill(int n) {
        if (n == 0) return 0;
        return cells[n] = Fill(n - 1) + n;
    }

    static void Main() {
        Point o = new Point();
        Point p = new Point();
        o.x = p.y = 2;
        trace(o.x, p.y); // expect: trace:2,2
        int[] arr = new int[3];
        int j;
        arr[1] = j = 1;
        trace(arr[1], j); // expect: trace:1,1
        int k = arr[0] = arr[2] = 6;
        trace(k, arr[0], arr[2]); // expect: trace:6,6,6
        trace(Counter.total = 4, Counter.name = "n", Counter.total); // expect: trace:4,n,4
        trace(Get().x = 5, calls, shared.x); // expect: trace:5,1,5
        trace(cells[Key()] = 8, calls, cells[2]); // expect: trace:8,2,8
        trace(SayPoint("object").y = Say("value", 3)); // expect: trace:object
        // expect: trace:value
        // expect: trace:3
        trace(Fill(3), cells[1], cells[2], cells[3]); // expect: trace:6,1,3,6
        Dictionary<string, int> d = new Dictionary<string, int>();
        trace(d["k"] = 3, d.Count); // expect: trace:3,1
        List<string> names = new List<string>();
        names.Add("a");
        trace((names[0] = "b").Length, names[0]); // expect: trace:1,b
        Point none = null;
        try {
            trace(none.x = 1);
        } catch (NullReferenceException) {
            trace("null object"); // expect: trace:null object
        }
        try {
            trace(arr[3] = 1);
        } catch (IndexOutOfRangeException) {
            trace("outside", arr.Length); // expect: trace:outside,3
        }
    }
}
