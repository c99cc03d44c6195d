// The members of List<T> that take lambdas: Find and its kin, Sort by a
// comparison, RemoveAll and ForEach.
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> l = new List<int>();
        for (int i = 1; i <= 10; i++) l.Add(i * 3 % 11);
        trace(l.Find(x => x > 5), l.FindLast(x => x > 5), l.FindIndex(x => x == 4), l.FindLastIndex(x => x < 3)); // expect: trace:6,8,4,7
        trace(l.Exists(x => x == 10), l.TrueForAll(x => x > 0), l.Find(x => x > 100)); // expect: trace:True,True,0
        List<int> even = l.FindAll(x => x % 2 == 0);
        trace(even.Count, even[0]); // expect: trace:5,6
        l.Sort((a, b) => b - a);
        trace(l[0], l[1], l[9]); // expect: trace:10,9,1
        trace(l.RemoveAll(x => x > 5), l.Count); // expect: trace:5,5
        int sum = 0;
        l.ForEach(x => { sum += x; });
        trace(sum); // expect: trace:15
        List<string> words = new List<string>();
        words.Add("pear"); words.Add("Apple"); words.Add("fig"); words.Add("apple");
        words.Sort();
        trace(words[0], words[1], words[2], words[3]); // expect: trace:apple,Apple,fig,pear
        words.Sort((a, b) => a.Length - b.Length);
        trace(words[0], words[3]); // expect: trace:fig,Apple
    }
}
