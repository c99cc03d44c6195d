// Arrays are IEnumerable: they go where an IEnumerable is asked for, and
// GetEnumerator walks their elements in order.
using System;
using System.Collections;
using System.Collections.Generic;
class Program {
    static int Count(IEnumerable items) {
        int n = 0;
        foreach (object o in items) n++;
        return n;
    }

    static void Main() {
        int[] a = new int[] { 1, 2, 3 };
        IEnumerable e = a;
        trace(a is IEnumerable, e == null, Count(a), Count(new string[] { "x" })); // expect: trace:True,False,3,1
        IEnumerator it = a.GetEnumerator();
        while (it.MoveNext()) trace(it.Current);
        // expect: trace:1
        // expect: trace:2
        // expect: trace:3
        string text = "";
        foreach (object o in e) text += o;
        trace(text); // expect: trace:123
        IEnumerator words = new string[] { "p", "q" }.GetEnumerator();
        words.MoveNext();
        trace(words.Current); // expect: trace:p
        try {
            IEnumerator early = a.GetEnumerator();
            trace(early.Current);
        } catch (InvalidOperationException ex) {
            trace(ex.Message); // expect: trace:Enumeration has not started. Call MoveNext.
        }
        List<int> l = new List<int>();
        l.AddRange(a);
        trace(l.Count, string.Join("-", a)); // expect: trace:3,1-2-3
    }
}
