// GetEnumerator gives an IEnumerator: MoveNext, Current and Reset, over
// lists, dictionaries, strings and queues.
using System;
using System.Collections;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<string> l = new List<string>();
        l.Add("x"); l.Add("y");
        IEnumerator e = l.GetEnumerator();
        while (e.MoveNext()) { trace(e.Current); }
        // expect: trace:x
        // expect: trace:y
        trace(e.MoveNext()); // expect: trace:False
        IEnumerator c = "hi".GetEnumerator();
        c.MoveNext();
        trace(c.Current); // expect: trace:h
        c.Reset();
        c.MoveNext();
        trace(c.Current); // expect: trace:h
        try { IEnumerator fresh = l.GetEnumerator(); trace(fresh.Current); } catch (InvalidOperationException ex) { trace(ex.Message); }
        // expect: trace:Enumeration has either not started or has already finished.
        ArrayList a = new ArrayList();
        a.Add(1);
        IEnumerator ae = a.GetEnumerator();
        try { trace(ae.Current); } catch (InvalidOperationException ex) { trace(ex.Message); }
        // expect: trace:Enumeration has not started. Call MoveNext.
        while (ae.MoveNext()) { trace(ae.Current); } // expect: trace:1
        try { trace(ae.Current); } catch (InvalidOperationException ex) { trace(ex.Message); }
        // expect: trace:Enumeration already finished.
    }
}
