// Classes, interfaces, properties, statics and lambdas, without loops.
interface ICounter
{
    int Next();
}

class Counter : ICounter
{
    public static int Made = 0;
    public int Value { get; private set; }
    private int step = 1, limit = 100;

    public Counter(int start) { Value = start; Made++; }

    public int Next()
    {
        Value += step;
        if (Value > limit) Value = limit;
        return Value;
    }
}

class Program
{
    static string Join(List<string> parts, int i, string sep)
    {
        if (i >= parts.Count) return "";
        string rest = Join(parts, i + 1, sep);
        return rest == "" ? parts[i] : parts[i] + sep + rest;
    }

    static void Main()
    {
        ICounter c = new Counter(5);
        int a = c.Next(), b = c.Next();
        trace(a, b, Counter.Made, c is Counter);
        Counter k = c as Counter;
        trace(k.Value * 2 - 1, !(a == b), a < b && b < 10 || false);
        List<string> parts = new List<string>();
        parts.Add("x");
        parts.Add("y");
        parts.Add("z");
        trace(Join(parts, 0, "-"), parts.FindIndex((p) => p == "y"));
        var f = (x, y) => x + y;
        char sep = '\\';
        string text = "a" + sep + 'b' + 7 + 1.5;
        trace(text, 2147483648, -2147483648, 7f, (int)-2.5);
    }
}
