// Prints the table of number text cases that tests/core/number_text_test.cpp
// replays. Regenerate with:
//   mcs number_text_cases.cs && mono number_text_cases.exe > ../number_text_cases.txt
//
// One case per line, columns separated by tabs: OP INPUT RESULT.
//   double / single   the bits in hex, then ToString()
//   parse<type>       the escaped text (\t \n \r \\ \uXXXX), then the value
//                     (bits in hex for double and single) or "!TYPE: MESSAGE"
using System;
using System.Globalization;
using System.Text;

class NumberTextCases
{
    static readonly CultureInfo Inv = CultureInfo.InvariantCulture;
    static readonly Random Rng = new Random(20240612);

    static string Esc(string s)
    {
        var sb = new StringBuilder();
        foreach (char c in s)
        {
            if (c == '\\') sb.Append("\\\\");
            else if (c == '\t') sb.Append("\\t");
            else if (c == '\n') sb.Append("\\n");
            else if (c == '\r') sb.Append("\\r");
            else if (c < 0x20 || c > 0x7E) sb.Append("\\u" + ((int)c).ToString("X4"));
            else sb.Append(c);
        }
        return sb.ToString();
    }

    static string Result(Func<string> f)
    {
        try { return f(); }
        catch (Exception e) { return "!" + e.GetType().FullName + ": " + e.Message.Replace("\n", "\\n"); }
    }

    static string DoubleBits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString("X16"); }
    static string SingleBits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }

    static void Double(double d) { Console.WriteLine("double\t" + DoubleBits(d) + "\t" + d.ToString()); }
    static void Single(float f) { Console.WriteLine("single\t" + SingleBits(f) + "\t" + f.ToString()); }

    static double RandomDouble()
    {
        switch (Rng.Next(5))
        {
            case 0:
            {
                long m = (long)(Rng.NextDouble() * 1e15);
                return (Rng.Next(2) == 0 ? -1 : 1) * m / Math.Pow(10, Rng.Next(20));
            }
            case 1:
            {
                // A 5 in the sixteenth significant digit: rounding ties.
                double m = 1e15 + Rng.Next(1000000000) * 1e5 + 50 + Rng.Next(3) - 1;
                return m * Math.Pow(10, Rng.Next(60) - 30);
            }
            case 2:
                return BitConverter.Int64BitsToDouble((long)Rng.Next(1 << 20) << 32 | (uint)Rng.Next());
            default:
            {
                long bits = (long)Rng.Next(1 << 20) << 32 | (uint)Rng.Next() | (uint)Rng.Next(2) << 31;
                long exp = 1 + Rng.Next(2046);
                return BitConverter.Int64BitsToDouble(exp << 52 | bits | (long)Rng.Next(2) << 63);
            }
        }
    }

    static string RandomNumberText()
    {
        var sb = new StringBuilder();
        if (Rng.Next(3) == 0) sb.Append('-');
        int digits = 1 + Rng.Next(20);
        for (int i = 0; i < digits; i++) sb.Append((char)('0' + Rng.Next(10)));
        if (Rng.Next(2) == 0) sb.Insert(sb.Length - Rng.Next(digits), '.');
        if (Rng.Next(2) == 0) sb.Append("e" + (Rng.Next(700) - 350));
        return sb.ToString();
    }

    static readonly string[] ParseTexts = {
        "0", "-0", "+0", "-0.0", "1", "-1", "+1", " 1 ", "\t1\n", "1.5", ".5", "5.", "-.5", "1,000",
        "1,000.25", ",1", "1,,0", "1-", "(1)", "1e5", "1E5", "1e+5", "1e-5", "1E-05", "1e", "e5",
        "1e5.5", "1.5e", "", " ", "abc", "1.2.3", "0x10", "--1", "+-1", "1 000", "1\u0000",
        "1\u00002", "\u0661", "\uFF11", "1\u00A0", "Infinity", "-Infinity", "+Infinity",
        " Infinity ", "infinity", "INFINITY", "NaN", "nan", "-NaN", "\u221E", "-\u221E",
        "1e400", "-1e400", "1e-400", "4.9e-324", "2.5e-324", "2.4e-324",
        "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862316e308",
        "0.1", "0.30000000000000004", "123456789012345678901234567890", "9007199254740993",
        "3.4028235e38", "3.4028236e38", "3.40282357e38", "1e39", "-3.5e38", "1.4e-45", "7e-46",
        "1e-50", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
        "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616",
        "99999999999999999999", "127", "128", "-128", "-129", "255", "256", "32767", "32768",
        "-32768", "-32769", "65535", "65536", "00000000000000000000000000000000042", "1.0",
        "4 2", "- 1", "1 -", "$1", "1.00000000000000000000000000000000000000000000000000000000001",
        "0.000000000000000000000000000000000000000000000000000000000000000000001e60",
    };

    static void Parse(string s)
    {
        string e = Esc(s) + "\t";
        Console.WriteLine("parsedouble\t" + e + Result(() => DoubleBits(double.Parse(s, Inv))));
        Console.WriteLine("parsesingle\t" + e + Result(() => SingleBits(float.Parse(s, Inv))));
        Console.WriteLine("parsesbyte\t" + e + Result(() => sbyte.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parsebyte\t" + e + Result(() => byte.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseint16\t" + e + Result(() => short.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseuint16\t" + e + Result(() => ushort.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseint32\t" + e + Result(() => int.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseuint32\t" + e + Result(() => uint.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseint64\t" + e + Result(() => long.Parse(s, Inv).ToString(Inv)));
        Console.WriteLine("parseuint64\t" + e + Result(() => ulong.Parse(s, Inv).ToString(Inv)));
    }

    static void Main()
    {
        foreach (double d in new[] { 0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, -1.0 / 3,
            0.5, 1.5, 1e14, 1e15, 1e15 - 1, 1e16, 1e16 - 2, 999999999999999.4, 999999999999999.5,
            123456789012345.0, 1234567890123456.0, 123456789012345678.0, 1e-4, 1e-5, 0.00012345,
            0.000012345, 0.0001234567890123456, 9.9999999999999995e-5, 9.99999999999999e-5,
            1e100, 1e-100, 1e300, 1e308, double.MaxValue, -double.MaxValue, double.Epsilon,
            2.2250738585072009e-308, 2.2250738585072014e-308, 4.9406564584124654e-323,
            double.NaN, double.PositiveInfinity, double.NegativeInfinity, 9007199254740992.0,
            9223372036854775808.0, 18446744073709551616.0, 100000000000000.5, 100000000000001.5,
            0.1000000000000005, 123.456, -123.456, 1e21, 1e22, 1e23, 5e-324, 1.7976931348623157e308 })
            Double(d);
        for (int i = 0; i < 1e-1 * 10 * 3000; i++) Double(RandomDouble());
        for (int e = -30; e <= 30; e++) Double(Math.Pow(10, e));

        foreach (float f in new[] { 0f, -0f, 1f, -1f, 0.1f, 0.2f, 1f / 3, 2f / 3, 1e6f, 1e7f, 9999999f,
            1e7f - 1, 12345678f, 16777216f, 16777217f, 1e-4f, 1e-5f, 0.00012345f, float.MaxValue,
            -float.MaxValue, float.Epsilon, 1.17549435e-38f, float.NaN, float.PositiveInfinity,
            float.NegativeInfinity, 123.456f, 3.4e38f, 1000000.5f, 2500000.5f })
            Single(f);
        for (int i = 0; i < 1500; i++) Single((float)RandomDouble());
        for (int i = 0; i < 500; i++)
            Single(BitConverter.ToSingle(BitConverter.GetBytes(Rng.Next() | Rng.Next(2) << 31), 0));

        foreach (string s in ParseTexts) Parse(s);
        for (int i = 0; i < 1500; i++)
        {
            string s = RandomNumberText();
            string e = Esc(s) + "\t";
            Console.WriteLine("parsedouble\t" + e + Result(() => DoubleBits(double.Parse(s, Inv))));
            Console.WriteLine("parsesingle\t" + e + Result(() => SingleBits(float.Parse(s, Inv))));
        }
    }
}
