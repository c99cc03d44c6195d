// new string(char, int) repeats a character; new string(char[]) joins the
// characters, a null array giving the empty text.
using System;
class Program {
    static void Main() {
        trace(new string('x', 3), new string('a', 0).Length); // expect: trace:xxx,0
        char[] cs = "hello".ToCharArray();
        cs[0] = 'j';
        string made = new string(cs);
        cs[1] = 'u';
        trace(made, new string(cs)); // expect: trace:jello,jullo
        char[] none = null;
        trace("[" + new string(none) + "]"); // expect: trace:[]
        string s = new string(new char[] { 'o', 'k' });
        trace(s, s.Length, s == "ok"); // expect: trace:ok,2,True
        try {
            trace(new string('x', -1));
        } catch (ArgumentOutOfRangeException e) {
            trace(e.Message);
        }
        // expect: trace:Count cannot be less than zero.
        // expect: Parameter name: count
    }
}
