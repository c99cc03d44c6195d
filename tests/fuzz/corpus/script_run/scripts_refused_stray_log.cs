// refused: unexpected on stderr: \[error\] Dump Call lambda in:Program::
// An error logged while the run goes on is a report like any other.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<string> l = new List<string>();
        l.Add("x");
        try { l.ForEach(s => int.Parse(s)); } catch (FormatException e) { trace("caught"); } // expect: trace:caught
    }
}
