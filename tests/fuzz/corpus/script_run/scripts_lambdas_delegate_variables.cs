// Scripts name the platform's delegate types (Action, Func, Predicate,
// Comparison) for their own variables, parameters, members and
// collections; a lambda or a function stored in one becomes that delegate
// and is called with Invoke. A function is read as a value through its
// class or an instance, as well as by its bare name.
using System;
using System.Collections.Generic;
class Counter {
    public int n = 0;
    public void Bump() { n++; }
    public static int Negate(int x) { return -x; }
}

class Program {
    static Func<int, int> kept;
    static int calls = 0;

    static void Keep(Func<int, int> f) {
        trace("keep", f.Invoke(3));
        kept = f;
    }

    static int Twice(int x) { return x * 2; }
    static int Apply(Func<int, int> f, int x) { return f.Invoke(x); }
    static void Count() { calls++; }

    static void Main() {
        Func<int, int> next = x => x + 1;
        Func<int, int, string> pair = (a, b) => a + ":" + b;
        Func<string> hello = () => "hi";
        trace(next.Invoke(1), pair.Invoke(2, 3), hello.Invoke()); // expect: trace:2,2:3,hi
        List<Func<int, int>> steps = new List<Func<int, int>>();
        steps.Add(next);
        steps.Add(x => x * 10);
        steps.Add(Twice);
        int v = 1;
        foreach (Func<int, int> f in steps) v = f.Invoke(v);
        trace(v); // expect: trace:40
        Keep(x => x - 1); // expect: trace:keep,2
        Keep(Twice); // expect: trace:keep,6
        trace(kept.Invoke(5)); // expect: trace:10
        Dictionary<string, Action> actions = new Dictionary<string, Action>();
        actions["count"] = Count;
        actions["again"] = () => calls += 10;
        actions["count"].Invoke();
        actions["again"].Invoke();
        Action<string, int> show = (s, n) => trace(s, n);
        show.Invoke("calls", calls); // expect: trace:calls,11
        Predicate<int> even = x => x % 2 == 0;
        Comparison<int> down = (a, b) => b - a;
        List<int> l = new List<int>();
        for (int i = 1; i <= 6; i++) l.Add(i);
        List<int> evens = l.FindAll(even);
        evens.Sort(down);
        trace(evens.Count, evens[0], evens[2]); // expect: trace:3,6,2
        Counter counter = new Counter();
        Action bump = counter.Bump;
        bump.Invoke();
        l.ForEach(x => bump.Invoke());
        Func<int, int> negate = Counter.Negate;
        trace(counter.n, negate.Invoke(4), Apply(Counter.Negate, 6)); // expect: trace:7,-4,-6
    }
}
