// refused: expected error: does not convert to the array.s element type.+got: \[error\] array element
// An expectation is a whole line, not a part of one.
class Program {
    static void Main() {
        byte[] a = new byte[] { 1, 256 }; // expect error: does not convert to the array's element type
        // expect error: 不正确的定义表达式::byte [ ] a = new byte [ ] { 1 , 256 } (11-24)
        // expect error: 表达式编译失败:byte [ ] a = new byte [ ] { 1 , 256 } (11-24)
        // expect error: file did not compile: part_of_a_line.cs
    }
}
