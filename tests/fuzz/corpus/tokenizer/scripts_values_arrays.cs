// Arrays of the basic types: a length gives default elements, an
// initialiser fills them, and an index outside is an error.
using System;
class Program {
    static void Main() {
        int[] n = new int[3];
        string[] s = new string[] { "a", "b" };
        float[] f = new float[2];
        byte[] bytes = Convert.FromBase64String("Af8=");
        double[] d = new double[] { 1.5, 2.5 };
        char[] c = new char[] { 'x', 'y' };
        long[] l = new long[1];
        object[] o = new object[] { 1, "two" };
        n[1] = 5;
        trace(n.Length, n[0], n[1], s[1], f[0], bytes[1], d[0] + d[1], c[1], l[0], o[1]); // expect: trace:3,0,5,b,0,255,4,y,0,two
        trace(Convert.ToBase64String(bytes), Convert.FromBase64String("AQL/")[2]); // expect: trace:Af8=,255
        try { n[3] = 1; } catch (IndexOutOfRangeException e) { trace(e.Message); } // expect: trace:Index was outside the bounds of the array.
    }
}
