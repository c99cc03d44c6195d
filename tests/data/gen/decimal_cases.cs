// Prints the table of decimal cases that tests/core/decimal_test.cpp replays.
// Regenerate with:
//   mcs decimal_cases.cs && mono decimal_cases.exe > ../decimal_cases.txt
//
// One case per line, columns separated by tabs:
//   OP  OPERAND...  RESULT
// A decimal is written as its exact parts: [-]MANTISSA/SCALE ("-150/2" is
// -1.50; "-0/2" is a zero with the sign bit set). A decimal result is followed
// by its ToString() text. A failure is written as "!TYPE: MESSAGE". Doubles
// and floats are written as their bits in hex. Parse inputs are escaped:
// \t \n \r \\ and \uXXXX for anything outside printable ASCII.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

class DecimalCases
{
    static readonly CultureInfo Inv = CultureInfo.InvariantCulture;
    static readonly Random Rng = new Random(20240611);

    static string Enc(decimal d)
    {
        int[] b = decimal.GetBits(d);
        bool neg = b[3] < 0;
        int scale = (b[3] >> 16) & 0xFF;
        string mant = new decimal(b[0], b[1], b[2], false, 0).ToString(Inv);
        return (neg ? "-" : "") + mant + "/" + scale;
    }

    static string Fail(Exception e)
    {
        return "!" + e.GetType().FullName + ": " + e.Message.Replace("\n", "\\n");
    }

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

    static string DecResult(Func<decimal> f)
    {
        try
        {
            decimal r = f();
            return Enc(r) + "\t" + r.ToString(Inv);
        }
        catch (Exception e) { return Fail(e); }
    }

    static string Result(Func<string> f)
    {
        try { return f(); }
        catch (Exception e) { return Fail(e); }
    }

    static decimal Make(string mantissa, int scale, bool neg)
    {
        decimal m = decimal.Parse(mantissa, Inv);
        int[] b = decimal.GetBits(m);
        return new decimal(b[0], b[1], b[2], neg, (byte)scale);
    }

    static decimal Dec(string text)
    {
        bool neg = text.StartsWith("-");
        if (neg) text = text.Substring(1);
        int point = text.IndexOf('.');
        int scale = point < 0 ? 0 : text.Length - point - 1;
        return Make(text.Replace(".", ""), scale, neg);
    }

    // Values where arithmetic goes wrong first: zeros of either sign and
    // several scales, limits, word boundaries, max scale, rounding ties.
    static List<decimal> EdgeValues()
    {
        var list = new List<decimal>();
        foreach (string t in new[] {
            "0", "-0", "0.00", "-0.000", "1", "-1", "2", "3", "7", "-7", "10", "0.1", "0.5",
            "1.5", "2.5", "-2.5", "1.10", "1.00", "12.34", "-99.99", "0.01",
            "0.3333333333333333333333333333", "0.0000000000000000000000000001",
            "-0.0000000000000000000000000001", "0.0000000000000000000000000005",
            "1.0000000000000000000000000001", "0.9999999999999999999999999999",
            "9999999999999999999999999999", "79228162514264337593543950335",
            "-79228162514264337593543950335", "79228162514264337593543950334",
            "7922816251426433759354395033.5", "39614081257132168796771975168",
            "4294967295", "4294967296", "18446744073709551615", "18446744073709551616",
            "9223372036854775807", "-9223372036854775808", "123456789.123456789",
            "1000000000000000000000000000", "0.0000000001", "1000000", "-4294967296.5" })
            list.Add(Dec(t));
        return list;
    }

    static uint RandBits(int bits)
    {
        if (bits <= 0) return 0;
        uint v = (uint)Rng.Next(1 << 16) << 16 | (uint)Rng.Next(1 << 16);
        return bits >= 32 ? v : v & ((1u << bits) - 1);
    }

    static decimal RandomDecimal()
    {
        bool neg = Rng.Next(2) == 0;
        switch (Rng.Next(5))
        {
            case 0: return new decimal(Rng.Next(1000), 0, 0, neg, (byte)Rng.Next(4));
            case 1: return new decimal(Rng.Next(1000000000), 0, 0, neg, 2);
            case 2:
            {
                int digits = 1 + Rng.Next(28);
                var sb = new StringBuilder();
                sb.Append((char)('1' + Rng.Next(9)));
                for (int i = 1; i < digits; i++) sb.Append((char)('0' + Rng.Next(10)));
                return Make(sb.ToString(), Rng.Next(29), neg);
            }
            default:
            {
                int bits = 1 + Rng.Next(96);
                uint lo = RandBits(bits), mid = RandBits(bits - 32), hi = RandBits(bits - 64);
                return new decimal((int)lo, (int)mid, (int)hi, neg, (byte)Rng.Next(29));
            }
        }
    }

    static void Binary(decimal a, decimal b)
    {
        string ab = Enc(a) + "\t" + Enc(b) + "\t";
        Console.WriteLine("add\t" + ab + DecResult(() => a + b));
        Console.WriteLine("sub\t" + ab + DecResult(() => a - b));
        Console.WriteLine("mul\t" + ab + DecResult(() => a * b));
        Console.WriteLine("div\t" + ab + DecResult(() => a / b));
        Console.WriteLine("mod\t" + ab + DecResult(() => a % b));
        Console.WriteLine("cmp\t" + ab + a.CompareTo(b));
    }

    static string DoubleBits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString("X16"); }
    static string SingleBits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }

    static void Unary(decimal a)
    {
        string e = Enc(a) + "\t";
        Console.WriteLine("hash\t" + e + a.GetHashCode());
        Console.WriteLine("todouble\t" + e + DoubleBits((double)a));
        Console.WriteLine("tosingle\t" + e + SingleBits((float)a));
        Console.WriteLine("tosbyte\t" + e + Result(() => ((sbyte)a).ToString(Inv)));
        Console.WriteLine("tobyte\t" + e + Result(() => ((byte)a).ToString(Inv)));
        Console.WriteLine("toint16\t" + e + Result(() => ((short)a).ToString(Inv)));
        Console.WriteLine("touint16\t" + e + Result(() => ((ushort)a).ToString(Inv)));
        Console.WriteLine("toint32\t" + e + Result(() => ((int)a).ToString(Inv)));
        Console.WriteLine("touint32\t" + e + Result(() => ((uint)a).ToString(Inv)));
        Console.WriteLine("toint64\t" + e + Result(() => ((long)a).ToString(Inv)));
        Console.WriteLine("touint64\t" + e + Result(() => ((ulong)a).ToString(Inv)));
        Console.WriteLine("tochar\t" + e + Result(() => ((int)(char)a).ToString(Inv)));
    }

    static double RandomDouble()
    {
        switch (Rng.Next(4))
        {
            case 0:
            {
                // Decimal-looking values, as scripts write them.
                long m = (long)(Rng.NextDouble() * 1e15);
                return (Rng.Next(2) == 0 ? -1 : 1) * m / Math.Pow(10, Rng.Next(20));
            }
            case 1:
            {
                // Seventeen digits with a 5 in the sixteenth place: rounding ties.
                double m = 1e15 + Rng.Next(1000000000) * 1e5 + 50 + Rng.Next(3) - 1;
                return m * Math.Pow(10, Rng.Next(40) - 30);
            }
            default:
            {
                long bits = (long)Rng.Next(1 << 20) << 32 | (uint)Rng.Next() | (uint)Rng.Next(2) << 31;
                long exp = 1023 - 100 + Rng.Next(200);
                return BitConverter.Int64BitsToDouble(exp << 52 | bits | (long)Rng.Next(2) << 63);
            }
        }
    }

    static void FromDouble(double d)
    {
        Console.WriteLine("fromdouble\t" + DoubleBits(d) + "\t" + DecResult(() => (decimal)d));
    }

    static void FromSingle(float f)
    {
        Console.WriteLine("fromsingle\t" + SingleBits(f) + "\t" + DecResult(() => (decimal)f));
    }

    static void Parse(string s)
    {
        Console.WriteLine("parse\t" + Esc(s) + "\t" + DecResult(() => decimal.Parse(s, Inv)));
    }

    static void Main()
    {
        List<decimal> edges = EdgeValues();
        foreach (decimal a in edges)
            foreach (decimal b in edges)
                Binary(a, b);
        for (int i = 0; i < 2000; i++)
            Binary(RandomDecimal(), RandomDecimal());
        // Operands that fit 32 bits and whose scales add up past 28, 47 and 56.
        for (int i = 0; i < 200; i++)
        {
            uint x = RandBits(1 + Rng.Next(32)), y = RandBits(1 + Rng.Next(32));
            decimal a = new decimal((int)x, 0, 0, Rng.Next(2) == 0, (byte)(10 + Rng.Next(19)));
            decimal b = new decimal((int)y, 0, 0, Rng.Next(2) == 0, (byte)(10 + Rng.Next(19)));
            Binary(a, b);
        }

        foreach (decimal a in edges) Unary(a);
        for (int i = 0; i < 600; i++) Unary(RandomDecimal());
        foreach (long v in new[] { 0L, 1L, -1L, 300L, 65536L, -129L, 2147483648L, 4294967296L, long.MaxValue, long.MinValue })
            Unary(v);
        Unary(ulong.MaxValue);

        foreach (double d in new[] { 0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 0.5, 1.5, 2.5,
            1e15, 1e15 - 1, 1e16, 123456789012345678.0, 0.1 + 0.2, 1e-28, 5e-29, 4.9e-29, 1e-29,
            7.9228162514264337e28, 7.922816251426434e28, 7.9228162514264338e28, 8e28, 1e29, 1e30,
            double.MaxValue, double.Epsilon, 2.2250738585072014e-308, double.NaN,
            double.PositiveInfinity, double.NegativeInfinity, 9007199254740993.0, 100000000000000.5,
            0.000123456789012345678, 123.456, -123.456, 1e20, 12345678901234567890.0, 3.5, 0.125 })
            FromDouble(d);
        for (int i = 0; i < 1500; i++) FromDouble(RandomDouble());

        foreach (float f in new[] { 0f, -0f, 1f, -1f, 0.1f, 0.2f, 1f / 3, 16777217f, 1e7f, 1e-28f, 1e-29f,
            7.9228163e28f, 7.92281625e28f, 8e28f, 1e30f, float.MaxValue, float.Epsilon, float.NaN,
            float.PositiveInfinity, float.NegativeInfinity, 123.456f, 0.000123456f, 9999999f, 99999995f })
            FromSingle(f);
        for (int i = 0; i < 800; i++) FromSingle((float)RandomDouble());

        foreach (string s in new[] { "0", "-0", "-0.00", "0.000000000000000000000000000000000", "1", "-1",
            "+1", " 1 ", "\t1\n", "1.50", ".5", "5.", "-.5", "1,000", "1,000.25", ",1", "1,,0", "1.",
            "1-", "1+", "-1-", "(1)", "1e5", "1E5", "", " ", "abc", "1.2.3", "0x10", "--1", "+-1",
            "1 000", "79228162514264337593543950335", "79228162514264337593543950336",
            "-79228162514264337593543950335", "79228162514264337593543950335.5",
            "79228162514264337593543950334.5", "7922816251426433759354395033.55",
            "0.33333333333333333333333333333333", "0.66666666666666666666666666666666",
            "0.00000000000000000000000000005", "0.00000000000000000000000000015",
            "0.000000000000000000000000000049", "0.0000000000000000000000000000500000000000000000000000001",
            "2.50000000000000000000000001", "2.5000000000000000000000000001",
            "2.500000000000000000000000000000000000000000000000000000001",
            "3.5", "1.00000000000000000000000000005", "1.00000000000000000000000000015",
            "1.000000000000000000000000000050000000000000000000000001",
            "123456789012345678901234567890", "12345678901234567890123456789.01",
            "000000000000000000000000000000000001.5", "1\u0000", "1\u0000\u0000", "1\u00002",
            "\u0661", "\uFF11", "1\u00A0", "\u00A01", "\u20001", "Infinity", "NaN", "1e", "$1",
            "\u00A41", "-", "+", ".", "1.5-", "- 1", "1 -" })
            Parse(s);
    }
}
