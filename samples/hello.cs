// A small script in the client's script language (a subset of C#).
class Program
{
    static int Square(int x)
    {
        return x * x;
    }

    static void Main()
    {
        List<int> squares = new List<int>();
        for (int i = 1; i <= 5; i++)
        {
            squares.Add(Square(i));
        }
        trace("hi", 1 + 2, squares.Count);
    }
}
