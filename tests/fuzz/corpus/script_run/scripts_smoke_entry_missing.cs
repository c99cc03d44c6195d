// differs from C#: zls starts at the function --entry names, C# at Main.
// zls run: --entry Tool.Walk
class Tool
{
    static void Run() { trace("run"); }
}
// expect error: no static function to call: Tool.Walk
