// An entry function takes no parameters (C# has no such Main either).
class Program
{
    static void Main(int n) { trace(n); }
}
// expect error: the entry function must take no parameters: Program.Main
