// Compound assignments used as values give the value after the operation,
// converted to the target's type; the target's object and key are evaluated
// once.
using System.Collections.Generic;
class Box {
    public int n = 1;
    public static int total = 10;
}
class Program {
    static int calls = 0;
    static Box box = new Box();
    static Box Get() { calls++; return box; }
    static int Key() { calls++; return 0; }

    static void Main() {
        int k = 1;
        trace(k += 4, k); // expect: trace:5,5
        byte b = 250;
        trace((b += 3) + 1000); // expect: trace:1253
        int half = 7;
        trace(half /= 2); // expect: trace:3
        trace(Get().n *= 6, calls, box.n); // expect: trace:6,1,6
        trace(Box.total -= 3, Box.total); // expect: trace:7,7
        int[] arr = new int[] { 2, 3 };
        trace(arr[Key()] %= 2, calls, arr[0]); // expect: trace:0,2,0
        string s = "a";
        trace(s += "b", s); // expect: trace:ab,ab
        List<int> l = new List<int>();
        l.Add(1);
        trace(l[0] += 9); // expect: trace:10
        int total = 0;
        int last = 0;
        l.Add(5);
        l.ForEach(x => total += x);
        l.ForEach(x => last = x);
        trace(total, last); // expect: trace:15,5
    }
}
