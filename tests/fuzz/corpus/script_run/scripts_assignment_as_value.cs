// An assignment is an expression: its value is the value stored, after the
// conversion to the target's type, and it can stand anywhere a value can.
using System.Collections.Generic;
class Program {
    static int next = 0;
    static int Next() { next++; return next < 4 ? next * 10 : 0; }
    static string[] lines = new string[] { "one", "two" };
    static int at = 0;
    static string ReadLine() { return at < lines.Length ? lines[at++] : null; }

    static void Main() {
        int a;
        int b;
        a = b = 5;
        trace(a, b); // expect: trace:5,5
        int x;
        if ((x = Next()) != 0) trace("got", x); // expect: trace:got,10
        int sum = 0;
        while ((x = Next()) != 0) sum += x;
        trace(sum, x); // expect: trace:50,0
        string line;
        List<string> read = new List<string>();
        while ((line = ReadLine()) != null) read.Add(line);
        trace(read.Count, read[1], line); // expect: trace:2,two,null
        int y;
        trace(y = 3, y); // expect: trace:3,3
        string s = "a";
        string t;
        s += t = "x";
        trace(s, t); // expect: trace:ax,x
        int c = 1;
        int d = (c = 2) + (c = c * 10);
        trace(c, d); // expect: trace:20,22
        bool flag;
        trace((flag = a > 3) ? "big" : "small", flag); // expect: trace:big,True
        int e = 0;
        trace(e == 0 ? e = 7 : e, e); // expect: trace:7,7
        object boxed;
        trace(boxed = "text"); // expect: trace:text
    }
}
