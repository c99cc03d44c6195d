// refused: unexpected on stderr: \[error\] 不正确的定义表达式
// Every report counts: the levels that log the failed unit again must be
// expected too.
class Program {
    static void Main() {
        byte[] a = new byte[] { 1, 256 }; // expect error: array element does not convert to the array's element type:256 (24-24)
    }
}
