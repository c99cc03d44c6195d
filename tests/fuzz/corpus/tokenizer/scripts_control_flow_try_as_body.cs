// A try that is the whole body of a function, a lambda, a loop or a branch
// runs like any other statement there.
using System;
using System.Collections.Generic;
class Program {
    static int Parse(string text) {
        try { return int.Parse(text); } catch (FormatException e) { return -1; }
    }

    static void Check(int level) {
        try {
            if (level > 3) throw new InvalidOperationException("too deep");
            trace("level", level);
        } catch (InvalidOperationException e) {
            trace("refused", e.Message);
        }
    }

    static void Main() {
        trace(Parse("12"), Parse("x")); // expect: trace:12,-1
        Check(2); // expect: trace:level,2
        Check(9); // expect: trace:refused,too deep
        try { trace("alone"); } catch (Exception e) { } // expect: trace:alone

        List<string> texts = new List<string>();
        texts.Add("4");
        texts.Add("four");
        int sum = 0;
        texts.ForEach(t => { try { sum += int.Parse(t); } catch (FormatException e) { sum += 100; } });
        trace(sum); // expect: trace:104

        for (int i = 0; i < 2; i++)
            try { trace("for", int.Parse(texts[i])); } catch (FormatException e) { trace("for", "bad"); }
        // expect: trace:for,4
        // expect: trace:for,bad
        int n = 0;
        while (n < 2)
            try { n++; trace("while", n); } catch (Exception e) { }
        // expect: trace:while,1
        // expect: trace:while,2
        foreach (string t in texts)
            try { trace("each", int.Parse(t)); } catch (FormatException e) { trace("each", t); }
        // expect: trace:each,4
        // expect: trace:each,four
        if (sum > 0)
            try { trace("then"); } catch (Exception e) { }
        else
            try { trace("else"); } catch (Exception e) { }
        // expect: trace:then
    }
}
