// Bad arguments fail with the platform's error kinds and texts.
using System;
class Program {
    static void Main() {
        string s = "abc";
        try { s.Substring(5); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:startIndex cannot be larger than length of string.
        // expect: Parameter name: startIndex
        try { s.Substring(1, 5); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Index and length must refer to a location within the string.
        // expect: Parameter name: length
        try { s.IndexOf('a', 9); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: startIndex
        try { s.Replace("", "x"); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:String cannot be of zero length.
        // expect: Parameter name: oldValue
        try { s.Contains(null); } catch (ArgumentNullException e) { trace(e.Message); }
        // expect: trace:Value cannot be null.
        // expect: Parameter name: value
        try { trace(s[3]); } catch (IndexOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Index was outside the bounds of the array.
        try { s.Remove(1, 9); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Index and count must refer to a location within the string.
        // expect: Parameter name: count
    }
}
