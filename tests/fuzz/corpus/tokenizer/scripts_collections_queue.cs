// Queue<T>: first in, first out.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        Queue<int> q = new Queue<int>();
        q.Enqueue(1); q.Enqueue(2); q.Enqueue(3);
        trace(q.Count, q.Peek(), q.Dequeue(), q.Dequeue(), q.Count, q.Contains(3)); // expect: trace:3,1,1,2,1,True
        q.Enqueue(4);
        foreach (int v in q) { trace(v); }
        // expect: trace:3
        // expect: trace:4
        int[] a = q.ToArray();
        q.Clear();
        trace(a.Length, a[1], q.Count); // expect: trace:2,4,0
        try { q.Dequeue(); } catch (InvalidOperationException e) { trace(e.Message); } // expect: trace:Queue empty.
    }
}
