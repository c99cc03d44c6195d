// Constant elements of an array initialiser convert to the element type as
// C# converts them implicitly: an int constant into a narrower integer type
// when it is in range, any number into a wider one.
class Program {
    static void Main() {
        byte[] bytes = new byte[] { 1, 255 };
        trace(bytes[0], bytes[1], bytes[1] + 1, bytes.Length); // expect: trace:1,255,256,2
        float[] floats = new float[] { 1, 2.5f, 16777217 };
        trace(floats[0] / 3, floats[1], floats[2]); // expect: trace:0.3333333,2.5,1.677722E+07
        double[] doubles = new double[] { 1, 2, 'a', 0.5f };
        trace(doubles[0] / 4, doubles[1], doubles[2], doubles[3]); // expect: trace:0.25,2,97,0.5
        long[] longs = new long[] { 1, -2, 4000000000, 5000000000 };
        trace(longs[0] * 3000000000, longs[1], longs[2], longs[3]); // expect: trace:3000000000,-2,4000000000,5000000000
        int[] ints = new int[] { 'A', -2147483648 };
        trace(ints[0] + 1, ints[1]); // expect: trace:66,-2147483648
        byte[] sized = new byte[2] { 7, 8 };
        trace(sized[0], sized[1]); // expect: trace:7,8
        object[] objects = new object[] { 1, "two", null, 2.5 };
        trace(objects[0], objects[1], objects[2], objects[3]); // expect: trace:1,two,null,2.5
        string[] texts = new string[] { null, "x" };
        trace(texts[0], texts[1]); // expect: trace:null,x
        // Elements that are not constants keep their own type's widening.
        int three = 3;
        char letter = 'b';
        long[] mixed = new long[] { three, letter, 4 };
        trace(mixed[0] + mixed[1] + mixed[2]); // expect: trace:105
    }
}
