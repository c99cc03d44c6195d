// A timer wheel keyed by tick: actions wait in a sorted dictionary of lists,
// an advance runs every action due in tick order (one may schedule another,
// which runs in the same advance when it falls inside it), and each action
// sees the tick it runs at.
using System;
using System.Collections.Generic;
class Timers {
    private SortedDictionary<int, List<Action>> due = new SortedDictionary<int, List<Action>>();
    public int now;

    public void After(int ticks, Action a) {
        int at = now + ticks;
        if (!due.ContainsKey(at)) due[at] = new List<Action>();
        due[at].Add(a);
    }

    public void Advance(int ticks) {
        int end = now + ticks;
        while (due.Count > 0) {
            int first = -1;
            foreach (int k in due.Keys) {
                first = k;
                break;
            }
            if (first > end) break;
            now = first;
            List<Action> list = due[first];
            due.Remove(first);
            foreach (Action a in list) a();
        }
        now = end;
    }
}

class Program {
    static void Main() {
        Timers t = new Timers();
        List<string> log = new List<string>();
        for (int i = 1; i <= 3; i++) {
            int copy = i;
            t.After(copy * 10, () => log.Add("t" + copy + "@" + t.now));
        }
        t.After(15, () => {
            log.Add("again@" + t.now);
            t.After(5, () => log.Add("chained@" + t.now));
        });
        t.After(10, () => log.Add("same@" + t.now));
        t.Advance(12);
        trace(string.Join(",", log.ToArray()), t.now); // expect: trace:t1@10,same@10,12
        t.Advance(100);
        trace(string.Join(",", log.ToArray()));
        // expect: trace:t1@10,same@10,again@15,t2@20,chained@20,t3@30
        trace(t.now); // expect: trace:112
    }
}
