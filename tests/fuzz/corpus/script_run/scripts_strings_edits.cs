// Every edit makes a new string; the original stays as it was.
class Program {
    static void Main() {
        string s = "Hello, World";
        trace(s.Substring(7), s.Substring(0, 5), s.Substring(12)); // expect: trace:World,Hello,
        trace(s.Replace('l', 'L'), s.Replace("World", "There"), s.Replace("o", "")); // expect: trace:HeLLo, WorLd,Hello, There,Hell, Wrld
        trace(s.Insert(5, "!"), s.Remove(5), s.Remove(5, 2)); // expect: trace:Hello!, World,Hello,HelloWorld
        trace(s.ToUpper(), s.ToLower(), s); // expect: trace:HELLO, WORLD,hello, world,Hello, World
        trace("[" + "ab".PadLeft(4) + "]", "[" + "ab".PadRight(4, '.') + "]", "[" + "abc".PadLeft(2) + "]"); // expect: trace:[  ab],[ab..],[abc]
        trace("ÄÖÜ straße".ToLower(), "ÀÉÎ".ToLower(), "àéî".ToUpper()); // expect: trace:äöü straße,àéî,ÀÉÎ
    }
}
