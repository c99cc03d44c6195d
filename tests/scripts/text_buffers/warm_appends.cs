// StringBuilder.Append at loop sites already warm, for each kind of value:
// the text is each value's own, a null string appends nothing, and a site
// that meets another kind of value appends that kind's text.
using System;
using System.Text;
class Program {
    static void Main() {
        StringBuilder sb = new StringBuilder();
        for (int i = -2; i < 3; i++) {
            sb.Append(i % 2);
            sb.Append(',');
            sb.Append((long)i * 1000000000);
            sb.Append(i > 0);
            sb.Append(i / 4.0);
            sb.Append((byte)(i + 2));
            sb.Append((float)i / 8);
            sb.Append(i == 0 ? null : "s" + i);
            sb.Append('|');
        }
        trace(sb.ToString());
        // expect: trace:0,-2000000000False-0.50-0.25s-2|-1,-1000000000False-0.251-0.125s-1|0,0False020|1,1000000000True0.2530.125s1|0,2000000000True0.540.25s2|
        StringBuilder mixed = new StringBuilder();
        object[] values = new object[] { 1, 'c', "t", 2.5, null, (long)7 };
        for (int i = 0; i < values.Length; i++) mixed.Append(values[i]).Append(i);
        trace(mixed.ToString(), mixed.Length);
        // expect: trace:10c1t22.53475,13
    }
}
