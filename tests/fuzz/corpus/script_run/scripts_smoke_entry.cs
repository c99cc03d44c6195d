class Tool
{
    static int Depth(int n) { return n == 0 ? 0 : 1 + Depth(n - 1); }
    static void Run() { trace("run", Depth(3500)); }
}

class Program
{
    static void Main(int n) { trace(n); }
}
