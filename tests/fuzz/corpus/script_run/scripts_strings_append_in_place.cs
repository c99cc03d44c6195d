// Growing a text by s = s + x and s += x: every other holder of the old text
// keeps it, and the grown text is a new key.
using System;
using System.Collections.Generic;
class Program {
    static string field = "f";
    static string Field() { return field; }
    string name = "n";
    void Grow() {
        name = name + "!";
        name += "?";
    }
    static void Main() {
        string s = "";
        for (int i = 0; i < 1000; i++) {
            s = s + (i % 10);
            s += ',';
        }
        trace(s.Length, s.Substring(18, 4)); // expect: trace:2000,9,0,
        string t = s.Substring(0, 3);
        string alias = t;
        t = t + "x";
        trace(alias, t); // expect: trace:0,1,0,1x
        string[] kept = new string[] { t };
        t += "y";
        trace(kept[0], t); // expect: trace:0,1x,0,1xy
        Func<string> read = () => t;
        t = t + "z";
        trace(read(), t); // expect: trace:0,1xyz,0,1xyz
        string self = "ab";
        self = self + self;
        self += self;
        trace(self); // expect: trace:abababab
        string chain = self + "1" + "2" + 3;
        trace(self, chain); // expect: trace:abababab,abababab123
        string g = Field() + "x" + "y";
        trace(field, g); // expect: trace:f,fxy
        var d = new Dictionary<string, int>();
        string k = "a" + "b";
        d[k] = 1;
        d.Remove(k);
        k = k + "c";
        d[k] = 2;
        trace(d.ContainsKey("abc"), d.ContainsKey("ab"), d.Count); // expect: trace:True,False,1
        d[k] = 3;
        k += "d";
        trace(d.ContainsKey("abc"), d["abc"], k); // expect: trace:True,3,abcd
        var v = "q";
        v = v + 1;
        v += 2.5;
        trace(v); // expect: trace:q12.5
        string none = null;
        none = none + "x";
        trace(none); // expect: trace:x
        object o = "o";
        o = o + "p";
        trace(o); // expect: trace:op
        Program p = new Program();
        p.Grow();
        p.Grow();
        trace(p.name); // expect: trace:n!?!?
    }
}
