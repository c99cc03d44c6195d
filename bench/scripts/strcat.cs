// Growing one string by concatenation in a loop: thirty thousand steps.
using System;
class Program {
    static void Main() {
        string s = "";
        for (int i = 0; i < 30000; i++) {
            s = s + (i % 10);
        }
        if (s.Length != 30000 || s.Substring(10, 4) != "0123") throw new Exception("text gave " + s.Length);
        trace("ok", s.Length);
    }
}
