class Program
{
    static int Divide(int a, int b) { return a / b; }
    static void Main()
    {
        trace("before");
        trace(Divide(1, 0));
    }
}
