// A double constant does not convert to float implicitly.
class Program {
    static void Main() {
        float[] a = new float[] { 1, 2.5 }; // expect error: array element does not convert to the array's element type:2.5
        trace(a[0]);
    }
}
