// Lists and dictionaries over scalar element types: values keep their exact
// kinds, equality follows Equals (NaN finds NaN, 0.0 finds -0.0), order
// follows additions and reused slots, and bad indexes, missing or duplicate
// keys and changes during an enumeration fail as they do over objects.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> ints = new List<int>();
        for (int i = 0; i < 5; i++) ints.Add(i * i - 3);
        ints.Insert(0, int.MinValue);
        ints.Insert(6, int.MaxValue);
        ints[1] = -1;
        trace(ints.Count, ints[0], ints[1], ints[6], ints[1] is int, ints.Contains(-2), ints.IndexOf(6));
        ints.Remove(-2);
        ints.RemoveAt(0);
        ints.Sort();
        trace(ints.Count, ints[0], ints[4], ints.LastIndexOf(1), ints.Contains(-2));
        ints.Reverse();
        int[] copy = ints.ToArray();
        trace(copy.Length, copy[0], copy[4]);
        long total = 0;
        foreach (int v in ints) total += v;
        trace(total);
        foreach (int i in new int[] { -1, 5, 6 }) {
            try { trace(ints[i]); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
            try { ints[i] = 0; } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        }
        try { ints.Insert(7, 1); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        try { foreach (int v in ints) if (v == 1) ints.Add(2); }
        catch (InvalidOperationException e) { trace(e.Message); }
        // expect: trace:7,-2147483648,-1,2147483647,True,True,4
        // expect: trace:5,-1,2147483647,1,False
        // expect: trace:5,2147483647,-1
        // expect: trace:2147483666
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index was out of range. Must be non-negative and less than the size of the collection.
        // expect: Parameter name: index
        // expect: trace:Index must be within the bounds of the List.
        // expect: Parameter name: index
        // expect: trace:Collection was modified; enumeration operation may not execute.

        List<long> longs = new List<long>();
        longs.Add(long.MaxValue);
        longs.Add(long.MinValue);
        longs.Add(-1);
        longs.Add(4294967296);
        trace(longs[0], longs[1], longs[2], longs[3], longs[3] is long, longs.IndexOf(-1), longs.Contains(4294967296));
        // expect: trace:9223372036854775807,-9223372036854775808,-1,4294967296,True,2,True

        List<double> doubles = new List<double>();
        doubles.Add(0.1);
        doubles.Add(-0.0);
        doubles.Add(double.NaN);
        doubles.Add(double.MaxValue);
        doubles.Add(double.NegativeInfinity);
        doubles.Add(2.5);
        trace(doubles[0], doubles[1], doubles[2], doubles[3], doubles[4], doubles[5] is double);
        trace(doubles.IndexOf(0.0), doubles.IndexOf(double.NaN), doubles.Contains(0.3), doubles.Remove(double.NaN), doubles.Count);
        doubles[0] = doubles[0] * 4;
        trace(doubles[0], doubles[0] == 0.4);
        // expect: trace:0.1,0,NaN,1.79769313486232E+308,-Infinity,True
        // expect: trace:1,2,False,True,5
        // expect: trace:0.4,True

        List<float> floats = new List<float>();
        floats.Add(1.5f);
        floats.Add(float.NaN);
        floats.Add(-0.0f);
        trace(floats[0], floats[0] is float, floats.IndexOf(float.NaN), floats.IndexOf(0.0f));
        // expect: trace:1.5,True,1,2

        List<bool> flags = new List<bool>();
        flags.Add(true);
        flags.Add(false);
        flags.Add(true);
        trace(flags[0], flags[1], flags.IndexOf(false), flags.LastIndexOf(true), flags[2] is bool);
        // expect: trace:True,False,1,2,True

        List<char> chars = new List<char>();
        foreach (char c in "hello") chars.Add(c);
        chars.Sort();
        trace(chars[0], chars[4], chars.IndexOf('l'), chars[1] is char, new string(chars.ToArray()));
        // expect: trace:e,o,2,True,ehllo

        List<byte> bytes = new List<byte>();
        bytes.Add(255);
        bytes.Add(0);
        List<sbyte> sbytes = new List<sbyte>();
        sbytes.Add(-128);
        List<short> shorts = new List<short>();
        shorts.Add(-32768);
        List<ushort> ushorts = new List<ushort>();
        ushorts.Add(65535);
        List<uint> uints = new List<uint>();
        uints.Add(4294967295);
        List<ulong> ulongs = new List<ulong>();
        ulongs.Add(18446744073709551615);
        trace(bytes[0], bytes[0] is byte, sbytes[0], sbytes[0] is sbyte, shorts[0], shorts[0] is short);
        trace(ushorts[0], ushorts[0] is ushort, uints[0], uints[0] is uint, ulongs[0], ulongs[0] is ulong);
        // expect: trace:255,True,-128,True,-32768,True
        // expect: trace:65535,True,4294967295,True,18446744073709551615,True

        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 6; i++) map[i - 2] = i * 10;
        map.Remove(0);
        map.Remove(-2);
        map[7] = 70;
        map.Add(8, 80);
        map[-1] = -10;
        foreach (KeyValuePair<int, int> kv in map) trace(kv.Key, kv.Value, kv);
        trace(map.Count, map[3], map[3] is int, map.ContainsKey(0), map.ContainsKey(-1), map.ContainsValue(80));
        foreach (int k in map.Keys) trace(k);
        foreach (int v in map.Values) trace(v);
        try { trace(map[0]); } catch (KeyNotFoundException e) { trace(e.Message); }
        try { map.Add(7, 1); } catch (ArgumentException e) { trace(e.Message); }
        try { foreach (KeyValuePair<int, int> kv in map) map[kv.Key + 100] = 1; }
        catch (InvalidOperationException e) { trace(e.Message); }
        try { foreach (KeyValuePair<int, int> kv in map) map[kv.Key] = kv.Value + 1; }
        catch (InvalidOperationException e) { trace(e.Message); }
        // expect: trace:7,70,[7, 70]
        // expect: trace:-1,-10,[-1, -10]
        // expect: trace:8,80,[8, 80]
        // expect: trace:1,30,[1, 30]
        // expect: trace:2,40,[2, 40]
        // expect: trace:3,50,[3, 50]
        // expect: trace:6,50,True,False,True,True
        // expect: trace:7
        // expect: trace:-1
        // expect: trace:8
        // expect: trace:1
        // expect: trace:2
        // expect: trace:3
        // expect: trace:70
        // expect: trace:-10
        // expect: trace:80
        // expect: trace:30
        // expect: trace:40
        // expect: trace:50
        // expect: trace:The given key '0' was not present in the dictionary.
        // expect: trace:An item with the same key has already been added. Key: 7
        // expect: trace:Collection was modified; enumeration operation may not execute.
        // expect: trace:Collection was modified; enumeration operation may not execute.

        Dictionary<string, int> byName = new Dictionary<string, int>();
        byName["b"] = 2;
        byName["a"] = 1;
        byName["b"] = 3;
        foreach (KeyValuePair<string, int> kv in byName) trace(kv);
        try { trace(byName["z"]); } catch (KeyNotFoundException e) { trace(e.Message); }
        try { byName.Add("a", 5); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:[b, 3]
        // expect: trace:[a, 1]
        // expect: trace:The given key 'z' was not present in the dictionary.
        // expect: trace:An item with the same key has already been added. Key: a

        Dictionary<int, string> names = new Dictionary<int, string>();
        names[1] = "one";
        names[2] = null;
        trace(names[1], names[2], names.ContainsValue(null), names.Count);
        // expect: trace:one,null,True,2

        Dictionary<long, double> ld = new Dictionary<long, double>();
        ld[long.MinValue] = 0.5;
        ld[4294967296] = double.NaN;
        ld[0] = -0.0;
        trace(ld[long.MinValue], ld[4294967296], ld[0], ld[0] is double, ld.ContainsKey(1), ld.ContainsValue(double.NaN));
        try { trace(ld[-5]); } catch (KeyNotFoundException e) { trace(e.Message); }
        // expect: trace:0.5,NaN,0,True,False,True
        // expect: trace:The given key '-5' was not present in the dictionary.

        Dictionary<double, int> dk = new Dictionary<double, int>();
        dk[0.0] = 1;
        dk[-0.0] = 2;
        dk[double.NaN] = 3;
        dk[double.NaN] = 4;
        dk[0.5] = 5;
        foreach (KeyValuePair<double, int> kv in dk) trace(kv);
        trace(dk.Count, dk[-0.0], dk[double.NaN], dk.ContainsKey(0.25));
        try { dk.Add(0.0, 9); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:[0, 2]
        // expect: trace:[NaN, 4]
        // expect: trace:[0.5, 5]
        // expect: trace:3,2,4,False
        // expect: trace:An item with the same key has already been added. Key: 0

        Dictionary<char, bool> cb = new Dictionary<char, bool>();
        foreach (char c in "abca") cb[c] = !cb.ContainsKey(c);
        foreach (KeyValuePair<char, bool> kv in cb) trace(kv.Key, kv.Value, kv.Key is char, kv.Value is bool);
        // expect: trace:a,False,True,True
        // expect: trace:b,True,True,True
        // expect: trace:c,True,True,True

        Dictionary<bool, long> bl = new Dictionary<bool, long>();
        bl[true] = 1;
        bl[false] = -1;
        bl.Remove(true);
        bl[true] = 2;
        foreach (KeyValuePair<bool, long> kv in bl) trace(kv);
        // expect: trace:[True, 2]
        // expect: trace:[False, -1]

        Dictionary<uint, float> uf = new Dictionary<uint, float>();
        uf[4294967295] = 1.25f;
        uf[0] = float.NaN;
        trace(uf[4294967295], uf[0], uf[4294967295] is float);
        try { trace(uf[7]); } catch (KeyNotFoundException e) { trace(e.Message); }
        // expect: trace:1.25,NaN,True
        // expect: trace:The given key '7' was not present in the dictionary.
    }
}
