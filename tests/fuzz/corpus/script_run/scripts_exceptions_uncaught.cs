// An error nothing catches ends the run; what was traced before stays.
using System.Collections.Generic;
class Program {
    static void Main() {
        trace("before"); // expect: trace:before
        Dictionary<int, int> d = new Dictionary<int, int>();
        trace(d[7]); // expect runtime error: System.Collections.Generic.KeyNotFoundException: The given key '7' was not present in the dictionary.
        trace("after");
    }
}
