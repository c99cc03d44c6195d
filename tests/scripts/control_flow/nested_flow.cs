// break, continue and return from ifs and blocks nested in loops, tries and
// calls; each function runs several times, so its first run and its later
// ones take the same paths.
using System;
class Program {
    // A return from an if in a block in a loop in a try.
    static int FirstOver(int[] items, int limit) {
        try {
            for (int i = 0; i < items.Length; i++) {
                {
                    if (items[i] > limit) {
                        { return i; }
                    }
                }
            }
        } catch (Exception e) {
            return -2;
        }
        return -1;
    }
    // continue and break from ifs in blocks in nested loops.
    static string Walk(int n) {
        string s = "";
        int i = 0;
        while (i < n) {
            i++;
            {
                if (i % 3 == 0) { { continue; } }
                int j = 0;
                do {
                    j++;
                    if (j > i) break;
                    if (j == 2) { continue; }
                    s += j;
                } while (j < 4);
                if (i == 5) { break; }
            }
            s += ",";
        }
        return s;
    }
    // A return in an else part, an if without else, and a return of nothing.
    static int Sign(int x) {
        if (x > 0) { return 1; } else if (x < 0) { int m = -1; return m; }
        return 0;
    }
    static int calls = 0;
    static void Count(int x) {
        if (x < 0) return;
        calls += x;
    }
    // A failure in a condition, in a returned value and in a part, caught
    // around the call.
    static int Fails(int k) {
        int[] a = new int[] { 1, 2 };
        if (k == 0) { if (a[5] > 0) return 1; }
        if (k == 1) { { return a[k + 4]; } }
        if (k == 2) return int.Parse("x" + k);
        return k;
    }
    static string Catching(int k) {
        try {
            return "" + Fails(k);
        } catch (IndexOutOfRangeException e) {
            return "index";
        } catch (FormatException e) {
            return "format";
        }
    }
    static void Main() {
        int[] items = new int[] { 3, 9, 4, 12 };
        for (int round = 0; round < 3; round++) {
            trace(FirstOver(items, 5), FirstOver(items, 10), FirstOver(items, 20),
                  FirstOver(null, 0));
            // expect: trace:1,3,-1,-2
            // expect: trace:1,3,-1,-2
            // expect: trace:1,3,-1,-2
        }
        for (int round = 0; round < 2; round++) {
            trace(Walk(7), Walk(2));
            // expect: trace:1,1,134,134,1,1,
            // expect: trace:1,1,134,134,1,1,
        }
        for (int round = 0; round < 2; round++) {
            trace(Sign(5), Sign(-5), Sign(0));
            // expect: trace:1,-1,0
            // expect: trace:1,-1,0
        }
        Count(3);
        Count(-1);
        Count(4);
        trace(calls); // expect: trace:7
        for (int round = 0; round < 2; round++) {
            trace(Catching(0), Catching(1), Catching(2), Catching(3));
            // expect: trace:index,index,format,3
            // expect: trace:index,index,format,3
        }
    }
}
