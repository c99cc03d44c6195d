// The dump of a lambda or a script method that fails inside a host method
// is an error, so it goes to stderr with the other errors; stdout keeps the
// trace lines only. (The functions follow in the order they fail, as the
// reports do.)
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<string> names = new List<string>();
        names.Add("7");
        names.Add("x");
        int total = 0;
        try {
            names.ForEach(n => total += int.Parse(n)); // expect logged error: Dump Call lambda in:Program::
        } catch (FormatException e) {
            trace("caught", e.Message); // expect: trace:caught,Input string was not in a correct format.
        }
        trace(total); // expect: trace:7
        try { names.ForEach(Check); } catch (ArgumentException e) { trace(e.Message); } // expect: trace:bad name
        SortByNumber(names);
    }

    static void Check(string name) {
        if (name == "x") throw new ArgumentException("bad name"); // expect logged error: Dump Call in:Program::Check
    }

    static void SortByNumber(List<string> names) {
        names.Sort((a, b) => int.Parse(a) - int.Parse(b)); // expect logged error: Dump Call lambda in:Program::
        // expect runtime error: System.InvalidOperationException: Failed to compare two elements in the array.
    }
}
