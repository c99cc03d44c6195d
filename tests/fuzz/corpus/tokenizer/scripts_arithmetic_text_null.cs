// differs from C#: text + none writes "null" in the engine (C# writes nothing); a text variable without value on the left counts as empty.
class Program {
    static void Main() {
        string none = null;
        trace("[" + none + "]", none + "a"); // expect: trace:[null],a
    }
}
