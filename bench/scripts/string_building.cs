// Building text: two hundred thousand appends, then the length and a
// sample of the result.
using System;
using System.Text;
class Program {
    static void Main() {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < 200000; i++) {
            sb.Append(i % 10);
            sb.Append(',');
        }
        string s = sb.ToString();
        if (s.Length != 400000 || s.Substring(18, 4) != "9,0,") throw new Exception("text gave " + s.Length);
        trace("ok", s.Length);
    }
}
