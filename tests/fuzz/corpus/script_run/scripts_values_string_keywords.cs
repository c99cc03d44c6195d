// "string" and "String" are two spellings of one type; so are List<string>
// and List<String>.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        String a = "one";
        string b = a + "!";
        trace(String.IsNullOrEmpty(b), string.Concat(a, b), b.Length); // expect: trace:False,oneone!,4
        List<String> names = new List<string>();
        names.Add(a);
        List<string> same = names;
        same.Add(b);
        trace(names.Count, names[1], String.Join("+", names)); // expect: trace:2,one!,one+one!
    }
}
