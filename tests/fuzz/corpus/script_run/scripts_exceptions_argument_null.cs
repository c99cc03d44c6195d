// Arguments that must not be none fail with ArgumentNullException naming
// the parameter.
using System;
using System.Text;
class Program {
    static void Main() {
        string none = null;
        try { "abc".IndexOf(none); } catch (ArgumentNullException e) { trace(e.Message); }
        // expect: trace:Value cannot be null.
        // expect: Parameter name: value
        try { int.Parse(none); } catch (ArgumentNullException e) { trace(e.Message); }
        // expect: trace:Value cannot be null.
        // expect: Parameter name: s
        try { String.Format(none, 1); } catch (ArgumentNullException e) { trace(e.Message); }
        // expect: trace:Value cannot be null.
        // expect: Parameter name: format
        try { new StringBuilder().Replace(none, "x"); } catch (ArgumentNullException e) { trace(e.Message); }
        // expect: trace:Value cannot be null.
        // expect: Parameter name: oldValue
    }
}
