// A function declared to return a delegate type gives back that delegate,
// whether its body returns a lambda or a function: the caller may keep it
// in a var, call Invoke on it, store it and pass it on. Other results stay
// as they are.
using System;
using System.Collections.Generic;
interface IMaker {
    Func<int> Make(int k);
}

class Maker : IMaker {
    int bias = 100;
    public Func<int> Make(int k) { return () => k + bias; }
    public Func<int, int> Scale(int by) { return x => x * by; }
}

class Program {
    static int Seven() { return 7; }
    static Func<int> Lambda(int k) { return () => k + 1; }
    static Func<int> Named() { return Seven; }
    static Func<int> Nothing() { return null; }
    static Func<int> Either(bool lambda) {
        if (lambda) return () => 1;
        return Seven;
    }
    static Action Say(string s) { return () => trace("said", s); }
    static Func<Func<int>> Outer() { return () => () => 42; }
    static object Plain() { return 5; }

    static void Main() {
        var a = Lambda(4);
        trace(a.Invoke(), a()); // expect: trace:5,5
        var n = Named();
        trace(n.Invoke()); // expect: trace:7
        trace(Nothing() == null); // expect: trace:True
        int sum = 0;
        // The second and later calls run through the call site's link.
        for (int i = 0; i < 3; i++) {
            var e = Either(i != 1);
            sum += e.Invoke();
        }
        trace(sum); // expect: trace:9
        Say("hi").Invoke(); // expect: trace:said,hi
        var o = Outer();
        trace(o.Invoke().Invoke()); // expect: trace:42
        Maker m = new Maker();
        var made = m.Make(1);
        trace(made.Invoke()); // expect: trace:101
        IMaker im = m;
        var viaInterface = im.Make(2);
        trace(viaInterface.Invoke()); // expect: trace:102
        var scale = m.Scale(3);
        trace(scale.Invoke(5)); // expect: trace:15
        List<Func<int>> kept = new List<Func<int>>();
        kept.Add(Lambda(10));
        kept.Add(Named());
        trace(kept[0].Invoke() + kept[1].Invoke()); // expect: trace:18
        Func<int, Func<int>> through = Lambda;
        trace(through.Invoke(20).Invoke()); // expect: trace:21
        trace(Plain()); // expect: trace:5
    }
}
