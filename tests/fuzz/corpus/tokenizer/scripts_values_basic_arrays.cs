// Every basic value has its array: made by length with zero elements, or by
// an initialiser, indexed, enumerated and written.
class Program {
    static void Main() {
        bool[] flags = new bool[3];
        flags[1] = true;
        trace(flags.Length, flags[0], flags[1]); // expect: trace:3,False,True
        short[] heights = new short[] { -3, 200 };
        ushort[] ports = new ushort[] { 80, 65535 };
        sbyte[] offsets = new sbyte[] { -128, 127 };
        uint[] masks = new uint[] { 4294967295, 1 };
        ulong[] big = new ulong[] { 18446744073709551615, 2 };
        trace(heights[0], ports[1], offsets[0], masks[0], big[0]);
        // expect: trace:-3,65535,-128,4294967295,18446744073709551615
        int sum = 0;
        foreach (short h in heights) sum += h;
        trace(sum); // expect: trace:197
        masks[1] += 6;
        ports[0]++;
        ulong[] zeros = new ulong[2];
        sbyte[] small = new sbyte[1];
        trace(masks[1], ports[0], zeros[1], small[0]); // expect: trace:7,81,0,0
        bool all = true;
        foreach (bool f in new bool[] { true, false }) all = all && f;
        trace(all); // expect: trace:False
    }
}
