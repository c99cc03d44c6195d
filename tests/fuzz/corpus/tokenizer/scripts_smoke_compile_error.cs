class Program
{
    static void Main()
    {
        trace("never");
        int x = 1 +;
    }
}
