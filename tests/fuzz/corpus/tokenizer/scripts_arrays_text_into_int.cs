// A text constant does not go into an int array.
class Program {
    static void Main() {
        int[] a = new int[] { 1, "two" }; // expect error: array element does not convert to the array's element type:"two" (22-22)
        // expect error: 不正确的定义表达式::int [ ] a = new int [ ] { 1 , "two" } (10-23)
        // expect error: 表达式编译失败:int [ ] a = new int [ ] { 1 , "two" } (10-23)
        // expect error: file did not compile: text_into_int.cs
        trace(a[0]);
    }
}
