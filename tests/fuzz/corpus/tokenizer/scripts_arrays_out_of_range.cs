// An int constant goes into a byte array only when a byte holds it.
class Program {
    static void Main() {
        byte[] a = new byte[] { 1, 256 }; // expect error: array element does not convert to the array's element type:256 (22-22)
        // expect error: 不正确的定义表达式::byte [ ] a = new byte [ ] { 1 , 256 } (10-23)
        // expect error: 表达式编译失败:byte [ ] a = new byte [ ] { 1 , 256 } (10-23)
        // expect error: file did not compile: out_of_range.cs
        trace(a[0]);
    }
}
