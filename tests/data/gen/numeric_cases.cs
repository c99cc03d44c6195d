// Prints the table of numeric operator cases that tests/script/runtime/numeric_test.cpp
// replays through the script numeric types. Regenerate with:
//   mcs -r:Microsoft.CSharp -out:/tmp/numeric_cases.exe numeric_cases.cs
//   mono /tmp/numeric_cases.exe > ../numeric_cases.txt
//
// Each case is computed twice: natively by C# in a checked context (through
// dynamic, so that the language picks its own promotion), and by the script
// rules: both operands widened to decimal as their declared types (doubles
// through the platform's 15-digit conversion, floats through its 7-digit
// one), combined in decimal, and the result narrowed to the script's
// promoted type (truncating, with an overflow error). The expected result is
// always the script rule's; the last column says whether C# agrees ("cs") or
// the script rules deliberately differ ("rules": promotion, decimal
// rounding, errors instead of infinities, NaN or wrapping).
//
// One case per line, columns separated by tabs:
//   OP  LTYPE LVALUE  RTYPE RVALUE  RESULT  AGREE      (add sub mul div mod lt eq)
//   cast STYPE SVALUE TTYPE RESULT AGREE
// Values are written as their type's keyword's value: integers in decimal,
// chars as their code, doubles and floats as their bits in hex. RESULT is
// TYPE:VALUE, True or False for comparisons, "null" for a cast that gives no
// value, or "!" for an error.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

class NumericCases
{
    static readonly CultureInfo Inv = CultureInfo.InvariantCulture;

    // The script's type codes, in order.
    static readonly string[] Keywords = {
        "double", "float", "long", "ulong", "int", "uint", "short", "ushort", "sbyte", "byte", "char"
    };

    static readonly object[][] Values = {
        new object[] { 0.0, -0.0, 1.0, -2.5, 0.1, 0.30000000000000004, 123456789.125, 1e16, 1e30,
                       double.NaN },
        new object[] { 0f, -0f, 0.1f, 1.5f, -3f, 1e10f, 3e38f },
        new object[] { 0L, 1L, -1L, 7L, -7L, long.MaxValue, long.MinValue },
        new object[] { 0UL, 1UL, 2UL, 5UL, ulong.MaxValue, 9223372036854775808UL },
        new object[] { 0, 1, -1, 2, 7, -7, int.MaxValue, int.MinValue },
        new object[] { 0U, 1U, 2U, 3U, uint.MaxValue, 2147483648U },
        new object[] { (short)0, (short)-5, (short)7, short.MaxValue, short.MinValue },
        new object[] { (ushort)0, (ushort)3, (ushort)200, ushort.MaxValue },
        new object[] { (sbyte)0, (sbyte)-1, (sbyte)5, sbyte.MaxValue, sbyte.MinValue },
        new object[] { (byte)0, (byte)100, (byte)200, byte.MaxValue },
        new object[] { '\0', '0', 'a', '\uffff' },
    };

    // The script's promotion: double, float, ulong, long (or int with uint),
    // uint, else int.
    static int Promote(int a, int b)
    {
        if (a == 0 || b == 0) return 0;
        if (a == 1 || b == 1) return 1;
        if (a == 3 || b == 3) return 3;
        if (a == 2 || b == 2 || (a == 4 && b == 5) || (a == 5 && b == 4)) return 2;
        if (a == 5 || b == 5) return 5;
        return 4;
    }

    static decimal Widen(object v)
    {
        if (v is double) return (decimal)(double)v;
        if (v is float) return (decimal)(float)v;
        if (v is char) return (char)v;
        if (v is ulong) return (ulong)v;
        return Convert.ToInt64(v, Inv);
    }

    static object Narrow(int code, decimal d)
    {
        switch (code)
        {
            case 0: return (double)d;
            case 1: return (float)d;
            case 2: return (long)d;
            case 3: return (ulong)d;
            case 4: return (int)d;
            case 5: return (uint)d;
            case 6: return (short)d;
            case 7: return (ushort)d;
            case 8: return (sbyte)d;
            case 9: return (byte)d;
            default: return (char)d;
        }
    }

    static int CodeOf(object v)
    {
        string name = v.GetType().Name;
        string[] names = { "Double", "Single", "Int64", "UInt64", "Int32", "UInt32", "Int16",
                           "UInt16", "SByte", "Byte", "Char" };
        return Array.IndexOf(names, name);
    }

    static string Enc(object v)
    {
        if (v == null) return "null";
        if (v is bool) return (bool)v ? "True" : "False";
        int code = CodeOf(v);
        string value;
        if (v is double) value = BitConverter.DoubleToInt64Bits((double)v).ToString("X16");
        else if (v is float)
            value = BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString("X8");
        else if (v is char) value = ((int)(char)v).ToString(Inv);
        else value = Convert.ToString(v, Inv);
        return code < 0 ? "?" + v.GetType().Name : Keywords[code] + ":" + value;
    }

    // An operand as written in a case: its type's keyword and its value.
    static string Operand(object v)
    {
        string e = Enc(v);
        return e.Replace(":", "\t");
    }

    static string Try(Func<object> f)
    {
        try { return Enc(f()); }
        catch (OverflowException) { return "!"; }
        catch (DivideByZeroException) { return "!"; }
        catch (Microsoft.CSharp.RuntimeBinder.RuntimeBinderException) { return "n/a"; }
    }

    static decimal Apply(string op, decimal a, decimal b)
    {
        switch (op)
        {
            case "add": return a + b;
            case "sub": return a - b;
            case "mul": return a * b;
            case "div": return a / b;
            default: return a % b;
        }
    }

    static object Native(string op, dynamic a, dynamic b)
    {
        checked
        {
            switch (op)
            {
                case "add": return a + b;
                case "sub": return a - b;
                case "mul": return a * b;
                case "div": return a / b;
                case "mod": return a % b;
                case "lt": return a < b;
                default: return a == b;
            }
        }
    }

    // The script rules for a comparison: decimal order, or for == after a
    // failed widening, the fall-back's value equality.
    static object RuleCompare(string op, object a, object b)
    {
        try
        {
            int order = Widen(a).CompareTo(Widen(b));
            return op == "lt" ? order < 0 : order == 0;
        }
        catch (OverflowException)
        {
            if (op == "lt") throw;
            return a.Equals(b);
        }
    }

    static void Binary(string op, object a, object b)
    {
        int la = CodeOf(a), lb = CodeOf(b);
        string rule = op == "lt" || op == "eq"
            ? Try(() => RuleCompare(op, a, b))
            : Try(() => Narrow(Promote(la, lb), Apply(op, Widen(a), Widen(b))));
        string native = Try(() => Native(op, a, b));
        Console.WriteLine(op + "\t" + Operand(a) + "\t" + Operand(b) + "\t" + rule + "\t" +
                          (rule == native ? "cs" : "rules"));
    }

    // A cast by the script rules: the decimal narrowing, or when that fails
    // the value itself for its own type and no value for any other.
    static void Cast(object v, int target)
    {
        string rule;
        try { rule = Enc(Narrow(target, Widen(v))); }
        catch (OverflowException) { rule = CodeOf(v) == target ? Enc(v) : "null"; }
        string native = Try(() => { checked { return NativeCast(v, target); } });
        Console.WriteLine("cast\t" + Operand(v) + "\t" + Keywords[target] + "\t" + rule + "\t" +
                          (rule == native ? "cs" : "rules"));
    }

    static object NativeCast(dynamic v, int target)
    {
        checked
        {
            switch (target)
            {
                case 0: return (double)v;
                case 1: return (float)v;
                case 2: return (long)v;
                case 3: return (ulong)v;
                case 4: return (int)v;
                case 5: return (uint)v;
                case 6: return (short)v;
                case 7: return (ushort)v;
                case 8: return (sbyte)v;
                case 9: return (byte)v;
                default: return (char)v;
            }
        }
    }

    static void Main()
    {
        string[] ops = { "add", "sub", "mul", "div", "mod", "lt", "eq" };
        foreach (string op in ops)
            foreach (object[] left in Values)
                foreach (object a in left)
                    foreach (object[] right in Values)
                        foreach (object b in right)
                            Binary(op, a, b);
        foreach (object[] values in Values)
            foreach (object v in values)
                for (int target = 0; target < Keywords.Length; ++target)
                    Cast(v, target);
    }
}
