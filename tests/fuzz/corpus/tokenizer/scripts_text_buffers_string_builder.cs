// StringBuilder: appends chain, the buffer can be edited in place, and
// ToString gives the text.
using System;
using System.Text;
class Program {
    static void Main() {
        StringBuilder sb = new StringBuilder("ab");
        sb.Append('c').Append(12).Append(1.5).Append(true).Append((string)null);
        trace(sb.ToString(), sb.Length); // expect: trace:abc121.5True,12
        sb.Insert(0, "<").Replace("1", "one").Remove(1, 2);
        trace(sb); // expect: trace:<cone2one.5True
        sb[0] = '[';
        trace(sb[0], sb.ToString(1, 3)); // expect: trace:[,con
        sb.Length = 4;
        trace(sb.ToString()); // expect: trace:[con
        sb.Clear().Append('x', 3).AppendLine("!").AppendLine();
        trace(sb.Length, sb.ToString().Replace("\n", "/")); // expect: trace:6,xxx!//
        try { sb.Remove(2, 50); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: length
    }
}
