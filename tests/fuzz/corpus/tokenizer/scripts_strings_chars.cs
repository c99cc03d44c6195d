// Characters: indexing, the static tests of char and the case mappings.
class Program {
    static void Main() {
        string s = "a1 B?";
        trace(s[0], s[1], s.Length); // expect: trace:a,1,5
        trace(char.IsLetter(s[0]), char.IsDigit(s[1]), char.IsWhiteSpace(s[2]), char.IsUpper(s[3]), char.IsPunctuation(s[4])); // expect: trace:True,True,True,True,True
        trace(char.IsLetter('中'), char.IsLetterOrDigit('_'), char.IsLower('b'), char.IsSymbol('+')); // expect: trace:True,False,True,True
        trace(char.ToUpper('q'), char.ToLower('Q'), char.ToUpper('1'), char.ToString('z')); // expect: trace:Q,q,1,z
        char[] letters = "hello".ToCharArray();
        trace(letters.Length, letters[4]); // expect: trace:5,o
        trace(char.GetNumericValue('7'), char.Parse("x"), 'a'.CompareTo('b')); // expect: trace:7,x,-1
    }
}
