// refused: wrong_line.cs:6: the report names line 8
// A runtime error is expected on the line that fails.
using System.Collections.Generic;
class Program {
    static void Main() {
        Dictionary<int, int> d = new Dictionary<int, int>(); // expect runtime error: System.Collections.Generic.KeyNotFoundException: The given key '7' was not present in the dictionary.
        trace("before"); // expect: trace:before
        trace(d[7]);
    }
}
