// What a function gives back, through sites run several times (the first
// run looks the function up, the later ones take the linked path): a
// parameter or local given back and changed by the caller, a member or a
// captured variable given back (the caller's copy is its own), nothing, a
// lambda for a delegate type, and int and long arguments at their limits.
using System;
class Box {
    int kept = 7;
    public int Kept() { return kept; }
    public int Read() { return kept; }
}
class Program {
    static int Same(int p) { return p; }
    static long Wide(long p) { return p; }
    static int Local(int p) { int q = p * 2; return q; }
    static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
    static void Nothing(int p) { }
    static Func<int> Maker(int p) { Func<int> f = () => p + 1; return f; }
    static int Shared(int p) {
        int c = p;
        Func<int> read = () => c;
        int r = c;
        c = c + 100;
        return r + read();
    }
    static void Main() {
        int max = int.MaxValue, min = int.MinValue, one = 1;
        long lmax = long.MaxValue, lmin = long.MinValue;
        string line = "";
        for (int i = 0; i < 3; i++) {
            int a = Same(i - one);
            a++;
            int b = Local(i + one);
            b += 10;
            line += a + "/" + b + "/" + Fib(i + 10) + ";";
        }
        trace(line); // expect: trace:0/12/55;1/14/89;2/16/144;
        string limits = "";
        for (int i = 0; i < 3; i++)
            limits += Same(max - i) + "," + Same(min + i) + "," + Wide(lmax - i) + "," +
                      Wide(lmin + i) + "," + Wide(max + (long)i) + "," + Wide(i - one) + ";";
        trace(limits); // expect: trace:2147483647,-2147483648,9223372036854775807,-9223372036854775808,2147483647,-1;2147483646,-2147483647,9223372036854775806,-9223372036854775807,2147483648,0;2147483645,-2147483646,9223372036854775805,-9223372036854775806,2147483649,1;
        Box box = new Box();
        for (int i = 0; i < 3; i++) {
            int k = box.Kept();
            k += i;
            Nothing(i * 2);
        }
        trace(box.Read()); // expect: trace:7
        string made = "";
        for (int i = 0; i < 2; i++) {
            Func<int> f = Maker(i + one);
            made += f() + "," + Shared(i * 3) + ";";
        }
        trace(made); // expect: trace:2,100;3,106;
    }
}
