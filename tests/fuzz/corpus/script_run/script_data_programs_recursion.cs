// A program without loops that could run forever: recursion (bounded by the
// engine's call depth) and foreach over fixed lists.
class Shape
{
    public int w;
    public int h;
    public Shape(int a, int b) { w = a; h = b; }
    public int Area() { return w * h; }
}

class Program
{
    static int Fact(int n) { if (n <= 1) return 1; return n * Fact(n - 1); }

    static int Sum(List<int> l, int i)
    {
        if (i >= l.Count) return 0;
        return l[i] + Sum(l, i + 1);
    }

    static string Describe(int v) { return v > 10 ? "big" : v < 0 ? "negative" : "small"; }

    static void Main()
    {
        List<int> l = new List<int>();
        l.Add(3);
        l.Add(-4);
        l.Add(12);
        int total = Sum(l, 0);
        trace(Fact(5), total, Describe(total));
        Shape s = new Shape(2, 3);
        trace(s.Area(), s.w + s.h * 2, -s.w - 1);
        foreach (int v in l) { trace(Describe(v)); }
        Dictionary<string, int> d = new Dictionary<string, int>();
        d["a"] = 1;
        d["a"] += 5;
        bool ok = d.ContainsKey("a") && !d.ContainsKey("b");
        trace(d["a"], ok, ok ? -1 : 1, (float)total / 2);
        try { trace(l[10]); } catch { trace("index"); }
    }
}
