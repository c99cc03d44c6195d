// Loop bodies of host calls and indexer writes on variables, the loop
// running them statement by statement: receivers swapped by a lambda the
// body calls between two sites, calls that throw part way through a body
// (what the collections hold after), a return from inside the body after
// the sites, and a function whose loop runs again inside its own body.
using System;
using System.Collections.Generic;
class Program {
    static int Fill(List<int> l, Dictionary<int, int> d, int depth) {
        int k = depth * 100;
        for (int i = 0; i < 4; i++) {
            l.Add(k);
            d[k] = k * 2 + depth;
            k = k + Nest(l, d, depth);
        }
        return k;
    }
    static int Nest(List<int> l, Dictionary<int, int> d, int depth) {
        return depth < 2 ? Fill(l, d, depth + 1) % 7 + 1 : 1;
    }
    static int FirstFailing(List<int> l, Dictionary<int, int> d) {
        int p = 0;
        for (int i = 0; i < 100; i++) {
            l.Add(p);
            d[p] = p * 2;
            try {
                p = p + 1000 / (40 - i);
            } catch (Exception) {
                return l.Count * 1000 + d.Count;
            }
        }
        return -1;
    }
    static void Main() {
        List<int> a = new List<int>();
        List<int> b = new List<int>();
        List<int> into = a;
        Dictionary<int, int> one = new Dictionary<int, int>();
        Dictionary<int, int> two = new Dictionary<int, int>();
        Dictionary<int, int> at = one;
        Action swap = () => {
            into = into == a ? b : a;
            at = at == one ? two : one;
        };
        for (int i = 0; i < 30; i++) {
            into.Add(i);
            at[i] = i * 3;
            swap();
            into.Add(-i);
            at[-i - 1] = i;
        }
        trace(a.Count, b.Count, one.Count, two.Count, a[1], b[0], one[-2], two[-1]);
        // expect: trace:30,30,30,30,-1,0,1,0

        List<int> ins = new List<int>();
        Dictionary<int, int> seen = new Dictionary<int, int>();
        int p = 0;
        try {
            for (int i = 0; i < 50; i++) {
                ins.Add(i);
                ins.Insert(p, -i);
                seen.Add(p, i);
                p = p + 3;
            }
        } catch (ArgumentOutOfRangeException) {
            trace("insert", ins.Count, seen.Count, p, ins[0], ins[ins.Count - 1]);
        }
        // expect: trace:insert,5,2,6,0,2
        p = 0;
        try {
            for (int i = 0; i < 50; i++) {
                seen[p + 100] = i * 2;
                seen.Add(p, i);
                p = p + 1;
            }
        } catch (ArgumentException) {
            trace("add", seen.Count, p, seen[100], seen[0]);
        }
        // expect: trace:add,3,0,0,0

        List<int> l = new List<int>();
        Dictionary<int, int> d = new Dictionary<int, int>();
        trace(FirstFailing(l, d), l[40], d[l[40]]);
        // expect: trace:41041,4263,8526
        l = new List<int>();
        d = new Dictionary<int, int>();
        trace(Fill(l, d, 0), l.Count, d.Count, l[1], d[200], d[l[20]]);
        // expect: trace:16,84,12,100,402,408
    }
}
