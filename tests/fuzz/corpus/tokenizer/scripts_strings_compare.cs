// Compare and CompareTo sort by the invariant culture: case and accents
// count only after the letters themselves, lower case first; == and Equals
// compare code unit by code unit.
class Program {
    static void Main() {
        trace(string.Compare("a", "B"), string.Compare("B", "a"), string.Compare("abc", "abc")); // expect: trace:-1,1,0
        trace(string.Compare("a", "A"), string.Compare("a", "A", true), "Apple".CompareTo("apple")); // expect: trace:-1,0,1
        trace(string.CompareOrdinal("a", "B") > 0, string.Compare("e", "é"), string.Compare("é", "f")); // expect: trace:True,-1,-1
        trace(string.Compare("a10", "a2"), string.Compare("coop", "co-op"), string.Compare(null, "a")); // expect: trace:-1,-1,-1
        string a = "text";
        string b = "te" + "xt";
        trace(a == b, a.Equals(b), string.Equals(a, "Text"), a != "x"); // expect: trace:True,True,False,True
        trace(string.IsNullOrEmpty(""), string.IsNullOrEmpty(null), string.IsNullOrEmpty(" ")); // expect: trace:True,True,False
        trace(string.IsNullOrWhiteSpace(" \t"), string.IsNullOrWhiteSpace("x")); // expect: trace:True,False
    }
}
