// A delegate whose result is a delegate: a lambda or a function that gives
// a lambda or a function makes the inner delegate when invoked.
using System;
using System.Collections.Generic;
class Program {
    static Func<int> Maker(int k) { return () => k + 1; }
    static int Seven() { return 7; }

    static void Main() {
        Func<Func<int>> outer = () => () => 42;
        Func<int> inner = outer.Invoke();
        trace(inner.Invoke(), outer.Invoke().Invoke()); // expect: trace:42,42
        var kept = outer.Invoke();
        trace(kept.Invoke()); // expect: trace:42
        Func<int, Func<int, int>> add = a => b => a + b;
        trace(add.Invoke(2).Invoke(3), add(10).Invoke(5)); // expect: trace:5,15
        Func<Func<int>> block = () => { int k = 7; return () => k * 2; };
        trace(block.Invoke().Invoke()); // expect: trace:14
        Func<int, Func<int>> method = Maker;
        trace(method.Invoke(4).Invoke()); // expect: trace:5
        Func<Func<int>> named = () => Seven;
        trace(named.Invoke().Invoke()); // expect: trace:7
        Func<Func<Func<string>>> deep = () => () => () => "deep";
        trace(deep.Invoke().Invoke().Invoke()); // expect: trace:deep
        List<Func<int>> made = new List<Func<int>>();
        for (int i = 0; i < 3; i++) made.Add(add.Invoke(i * 10).Invoke(1) > 0 ? Maker(i) : null);
        trace(made[2].Invoke()); // expect: trace:3
    }
}
