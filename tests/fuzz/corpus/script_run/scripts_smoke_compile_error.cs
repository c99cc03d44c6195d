// A file that does not compile runs nothing; the error is logged at each
// level that held the failed unit.
class Program
{
    static void Main()
    {
        trace("never");
        int x = 1 +;
        // expect error: missing operand:+ (20-20)
        // expect error: 不正确的定义表达式::int x = 1 + (16-20)
        // expect error: 表达式编译失败:int x = 1 + (16-20)
        // expect error: file did not compile: compile_error.cs
    }
}
