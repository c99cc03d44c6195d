// Host methods with a params array take its elements one by one, or the
// array itself; the fixed overloads beside them go first.
using System.Collections.Generic;
using System.Text;
class Program {
    static string Line(object a, object b, object c, object d) {
        return string.Format("{0}|{1}|{2}|{3}", a, b, c, d);
    }

    static void Main() {
        trace(string.Format("{0}{1}{2}{3}", 1, 2, 3, 4)); // expect: trace:1234
        trace(string.Format("{0}-{4}", "a", 'b', 2.5, true, 9)); // expect: trace:a-9
        trace(string.Format("{0} of {1}", new object[] { 3, 7 })); // expect: trace:3 of 7
        trace(string.Format("{0}{1}{2}{3}", 1, null, "x", 2)); // expect: trace:1x2
        // One call site, through its cache, with other types and a null.
        for (int i = 0; i < 2; i++) trace(Line(i, "b", 'c', 1.5));
        // expect: trace:0|b|c|1.5
        // expect: trace:1|b|c|1.5
        // With a null the slow search resolves the site, and its cache converts.
        for (int i = 0; i < 2; i++) trace(Line(null, i, null, "d"));
        // expect: trace:|0||d
        // expect: trace:|1||d
        trace(Line("a", "b", "c", "d")); // expect: trace:a|b|c|d

        string[] parts = "a,b;c d".Split(',', ';');
        trace(parts.Length, parts[2]); // expect: trace:3,c d
        trace("a b  c".Split().Length); // expect: trace:4
        trace("a,b".Split(',').Length, "a.b,c".Split(new char[] { '.', ',' }).Length); // expect: trace:2,3
        trace("xxhixy".Trim('x', 'y'), "--a-".TrimStart('-', '+'), "ok!?".TrimEnd('!', '?')); // expect: trace:hi,a-,ok

        trace(string.Join("-", "x", "y", "z"), string.Join("-", "solo")); // expect: trace:x-y-z,solo
        trace(string.Join(", ", 1, 2.5, 'c'), string.Join("/", new string[] { "p", "q" })); // expect: trace:1, 2.5, c,p/q
        List<int> ids = new List<int>();
        ids.Add(4);
        ids.Add(2);
        trace(string.Join("+", ids), string.Join("+", 5)); // expect: trace:4+2,5
        trace(string.Concat("a", 1, "b", 2, "c")); // expect: trace:a1b2c

        StringBuilder sb = new StringBuilder();
        sb.AppendFormat("{0}:{1}:{2}:{3}", "h", 1, 2, 3);
        trace(sb.ToString()); // expect: trace:h:1:2:3
    }
}
