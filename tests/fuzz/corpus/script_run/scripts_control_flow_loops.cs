// for, while, do-while and foreach, with break and continue.
using System.Collections.Generic;
class Program {
    static void Main() {
        int sum = 0;
        for (int i = 0; i < 10; i++) {
            if (i % 2 == 0) continue;
            if (i > 7) break;
            sum += i;
        }
        trace(sum); // expect: trace:16
        int n = 0;
        while (n < 100) { n = n * 2 + 1; }
        trace(n); // expect: trace:127
        int m = 5;
        do { m--; } while (m > 10);
        trace(m); // expect: trace:4
        List<string> l = new List<string>();
        l.Add("a"); l.Add("b");
        string all = "";
        foreach (string s in l) { all += s; }
        foreach (char c in "xy") { all += c; }
        trace(all); // expect: trace:abxy
    }
}
