// Lambdas passed to host members see the variables around them.
using System.Collections.Generic;
class Program {
    static void Main() {
        int limit = 3;
        List<int> l = new List<int>();
        for (int i = 0; i < 6; i++) l.Add(i);
        List<int> small = l.FindAll(x => x < limit);
        trace(small.Count); // expect: trace:3
        limit = 5;
        trace(l.FindAll(x => x < limit).Count); // expect: trace:5
        int total = 0;
        l.ForEach(x => { total += x * x; });
        trace(total); // expect: trace:55
    }
}
