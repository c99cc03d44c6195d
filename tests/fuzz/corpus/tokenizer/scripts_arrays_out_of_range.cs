// An int constant goes into a byte array only when a byte holds it.
class Program {
    static void Main() {
        byte[] a = new byte[] { 1, 256 }; // expect error: array element does not convert to the array's element type:256
        trace(a[0]);
    }
}
