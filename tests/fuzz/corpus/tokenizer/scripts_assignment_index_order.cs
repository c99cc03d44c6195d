// An element assignment evaluates the array and the index before the value,
// so a step in the value does not move the element written.
using System;
using System.Collections.Generic;
class Program {
    static int[] cells = new int[4];
    static int[] Cells(string what) { trace(what); return cells; }
    static int Say(string what, int v) { trace(what); return v; }

    static void Main() {
        int[] a = new int[4];
        int i = 1;
        a[i] = i++;
        trace(a[0], a[1], a[2], i); // expect: trace:0,1,0,2
        a[i] = i++ * 10;
        trace(a[2], a[3], i); // expect: trace:20,0,3
        a[i--] = i + 10;
        trace(a[2], a[3], i); // expect: trace:20,12,2
        int j = 0;
        a[j] = j = 3;
        trace(a[0], a[3], j); // expect: trace:3,12,3
        List<int> list = new List<int>();
        list.Add(0);
        list.Add(0);
        int k = 0;
        list[k] = k++ + 5;
        trace(list[0], list[1], k); // expect: trace:5,0,1
        Dictionary<int, int> d = new Dictionary<int, int>();
        d[k] = k++;
        trace(d.ContainsKey(1), d[1], k); // expect: trace:True,1,2
        Cells("array")[Say("index", 1)] = Say("value", 7);
        // expect: trace:array
        // expect: trace:index
        // expect: trace:value
        trace(cells[1]); // expect: trace:7
        int n = 0;
        a[n++] += n;
        trace(a[0], n); // expect: trace:4,1
    }
}
