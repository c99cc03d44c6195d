// + with text on either side writes the other value's text.
class Program {
    static void Main() {
        string s = "n=";
        trace(s + 1, 1 + "x", s + 2.5, s + true, s + 'c', "a" + "b" + 3 + 4); // expect: trace:n=1,1x,n=2.5,n=True,n=c,ab34
        trace(1 + 2 + "z", "z" + 1 + 2); // expect: trace:3z,z12
    }
}
