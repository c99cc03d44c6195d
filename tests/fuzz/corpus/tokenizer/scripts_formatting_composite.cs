// String.Format and AppendFormat: numbered places, widths, formats and
// doubled braces.
using System;
using System.Text;
class Program {
    static void Main() {
        trace(String.Format("{0} and {1}", "one", 2)); // expect: trace:one and 2
        trace(String.Format("[{0,5}][{0,-5}][{1:F1}]", 42, 3.14159)); // expect: trace:[   42][42   ][3.1]
        trace(String.Format("{1}{0}{1}", "a", "b"), String.Format("{{{0}}}", 7)); // expect: trace:bab,{7}
        trace(String.Format("{0:D3}|{1:X2}|{2}", 5, 255, true)); // expect: trace:005|FF|True
        object[] args = new object[] { 1, 2, 3, 4 };
        trace(String.Format("{3}{2}{1}{0}", args)); // expect: trace:4321
        StringBuilder sb = new StringBuilder();
        sb.AppendFormat("{0}={1:0.00}", "pi", 3.14159);
        trace(sb.ToString()); // expect: trace:pi=3.14
        try { String.Format("{1}", 1); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Index (zero based) must be greater than or equal to zero and less than the size of the argument list.
        try { String.Format("{0", 1); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Input string was not in a correct format.
        try { (1.5).ToString("D"); } catch (FormatException e) { trace(e.Message); }
        // expect: trace:Format specifier was invalid.
    }
}
