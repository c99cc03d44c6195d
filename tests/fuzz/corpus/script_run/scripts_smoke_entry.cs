// differs from C#: zls starts at the function --entry names, C# at Main.
// zls run: --entry Tool.Run
class Tool
{
    static int Depth(int n) { return n == 0 ? 0 : 1 + Depth(n - 1); }
    static void Run() { trace("run", Depth(3500)); } // expect: trace:run,3500
}
