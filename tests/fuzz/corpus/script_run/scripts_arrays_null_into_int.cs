// null goes into arrays of reference types only.
class Program {
    static void Main() {
        int[] a = new int[] { 1, null }; // expect error: array element does not convert to the array's element type:null
        trace(a[0]);
    }
}
