// A double constant does not convert to float implicitly.
class Program {
    static void Main() {
        float[] a = new float[] { 1, 2.5 }; // expect error: array element does not convert to the array's element type:2.5 (22-22)
        // expect error: 不正确的定义表达式::float [ ] a = new float [ ] { 1 , 2.5 } (10-23)
        // expect error: 表达式编译失败:float [ ] a = new float [ ] { 1 , 2.5 } (10-23)
        // expect error: file did not compile: double_into_float.cs
        trace(a[0]);
    }
}
