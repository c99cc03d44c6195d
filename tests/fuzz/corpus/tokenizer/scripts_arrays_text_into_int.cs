// A text constant does not go into an int array.
class Program {
    static void Main() {
        int[] a = new int[] { 1, "two" }; // expect error: array element does not convert to the array's element type:"two"
        trace(a[0]);
    }
}
