// Trim removes white space (or the given characters) at the ends; Split cuts
// at every separator and keeps the empty parts.
class Program {
    static void Main() {
        string s = " \t padded \r ";
        trace("[" + s.Trim() + "]", s.TrimStart().Length, s.TrimEnd().Length); // expect: trace:[padded],9,9
        trace("xxhixx".Trim(new char[] { 'x' }), "--a--".TrimStart(new char[] { '-' }), "a;;".TrimEnd(new char[] { ';' })); // expect: trace:hi,a--,a
        string[] parts = "a,b,,c,".Split(new char[] { ',' });
        trace(parts.Length, parts[0], parts[2], parts[3], parts[4]); // expect: trace:5,a,,c,
        string[] two = "k=v=w".Split(new char[] { '=' }, 2);
        trace(two.Length, two[0], two[1]); // expect: trace:2,k,v=w
        string[] words = "one two\tthree".Split(null);
        trace(words.Length, words[2]); // expect: trace:3,three
        string[] mixed = "1;2,3".Split(new char[] { ';', ',' });
        trace(mixed.Length, mixed[1]); // expect: trace:3,2
    }
}
