// A prefix step used as a value yields the stepped value, on a variable, a
// member, a static member and an element, whose object and index are
// evaluated once; the step keeps the variable's type.
using System.Collections.Generic;
class Counter {
    public int n = 5;
    public static long total = 100;
}
class Program {
    static int calls = 0;
    static int[] Cells(int[] a) { calls++; return a; }

    static void Main() {
        int i = 1;
        int j = ++i;
        trace(i, j); // expect: trace:2,2
        trace(--i * 10, i); // expect: trace:10,1
        Counter c = new Counter();
        trace(++c.n, c.n); // expect: trace:6,6
        trace(--Counter.total, Counter.total); // expect: trace:99,99
        int[] a = new int[] { 7, 8 };
        int k = 0;
        trace(++Cells(a)[k], a[0], calls); // expect: trace:8,8,1
        a[k] = ++k;
        trace(a[0], a[1], k); // expect: trace:1,8,1
        byte b = 254;
        object o = ++b;
        trace(o is byte, b); // expect: trace:True,255
        List<int> l = new List<int>();
        l.Add(0);
        l.Add(0);
        l.Add(0);
        int seen = 0;
        trace(l.FindAll(x => ++seen > 1).Count, seen); // expect: trace:2,3
    }
}
