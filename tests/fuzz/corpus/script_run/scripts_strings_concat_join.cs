// Concat and Join write every value's text; none counts as empty.
using System;
class Program {
    static void Main() {
        trace(string.Concat("a", "b"), string.Concat("n", 1), string.Concat(1, 2, 3)); // expect: trace:ab,n1,123
        trace(string.Concat("a", null, "c"), String.Concat(true, 'x')); // expect: trace:ac,Truex
        string[] names = new string[] { "ann", "bob", "cy" };
        trace(string.Join(", ", names), string.Join("", names), string.Join("-", names, 1, 2)); // expect: trace:ann, bob, cy,annbobcy,bob-cy
        object[] values = new object[] { 1, "two", 3.5, null };
        trace(string.Join("|", values)); // expect: trace:1|two|3.5|
        trace(string.Empty.Length, "x" + string.Empty + "y"); // expect: trace:0,xy
    }
}
