// Searches count UTF-16 code units and give -1 for no match.
class Program {
    static void Main() {
        string s = "banana split";
        trace(s.IndexOf('a'), s.IndexOf('a', 2), s.IndexOf('a', 2, 2)); // expect: trace:1,3,3
        trace(s.IndexOf("an"), s.IndexOf("an", 2), s.IndexOf("x")); // expect: trace:1,3,-1
        trace(s.LastIndexOf('a'), s.LastIndexOf("an"), s.LastIndexOf('a', 4)); // expect: trace:5,3,3
        trace(s.IndexOf(""), s.Contains("split"), s.Contains("Split")); // expect: trace:0,True,False
        trace(s.StartsWith("ban"), s.EndsWith("lit"), s.StartsWith("")); // expect: trace:True,True,True
        trace(s.IndexOfAny(new char[] { 'p', 's' }), s.LastIndexOfAny(new char[] { 'a', 'n' })); // expect: trace:7,5
        trace("中文字符".IndexOf("字"), "中文字符".Length); // expect: trace:2,4
    }
}
