// Priority, associativity, signs, casts and literal types as C# has them.
class Program
{
    static string Pair(bool a, bool b) { return "" + a + "/" + b; }

    static void Main()
    {
        int a = 1, b = 2, c = 3, d = 4;
        bool flag = false;
        trace(a - b - c, -a + b, -a - b, 100 / 10 / 5, a + b * c);
        // expect: trace:-4,1,-3,2,7
        trace(true || false && false, !flag ? "not" : "set", !(a == b), !flag && false);
        // expect: trace:True,not,True,False
        trace(a > b ? -1 : a < b ? -2 : 0, flag ? 1 : c > d ? 2 : 3);
        // expect: trace:-2,3
        trace(Pair((a < b), c > d), (int)-2.5, (int)(a + 0.5) * 2, '\\');
        // expect: trace:True/False,-2,2,\
        trace(2147483648, 4294967296, -2147483648, -2147483649, 9223372036854775808);
        // expect: trace:2147483648,4294967296,-2147483648,-2147483649,9223372036854775808
        int x = 0;
        x = flag ? 10 : 20;
        x += a < b ? 5 : 6;
        trace(x, 7 - -2, 1.5f * 2, "s" + 1 + 2, 1 + 2 + "s");
        // expect: trace:25,9,3,s12,3s
    }
}
