// The basic values: each keeps its type, prints its default text, and has
// its type's members.
class Program {
    static void Main() {
        int i = 7;
        long big = 9000000000;
        float f = 0.5f;
        double d = 2.25;
        bool b = true;
        char c = 'q';
        string s = "text";
        ushort u = 65535;
        object o = "boxed";
        trace(i, big, f, d, b, c, s, u, o); // expect: trace:7,9000000000,0.5,2.25,True,q,text,65535,boxed
        trace(i.ToString(), b.ToString(), c.ToString(), d.ToString("F1")); // expect: trace:7,True,q,2.3
        trace(b.CompareTo(false), bool.Parse("True"), bool.TrueString, c.CompareTo('a')); // expect: trace:1,True,True,16
        string none = null;
        trace(none, o == null, none == null); // expect: trace:null,False,True
    }
}
