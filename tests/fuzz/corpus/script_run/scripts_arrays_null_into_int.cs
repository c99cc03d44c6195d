// null goes into arrays of reference types only.
class Program {
    static void Main() {
        int[] a = new int[] { 1, null }; // expect error: array element does not convert to the array's element type:null (22-22)
        // expect error: 不正确的定义表达式::int [ ] a = new int [ ] { 1 , null } (10-23)
        // expect error: 表达式编译失败:int [ ] a = new int [ ] { 1 , null } (10-23)
        // expect error: file did not compile: null_into_int.cs
        trace(a[0]);
    }
}
