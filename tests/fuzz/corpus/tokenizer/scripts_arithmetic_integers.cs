// Integer arithmetic: truncating division, the sign of remainders, and the
// promotions of mixed operands.
class Program {
    static void Main() {
        int a = 17;
        int b = 5;
        trace(a + b, a - b, a * b, a / b, a % b); // expect: trace:22,12,85,3,2
        trace(-a / b, -a % b, a / -b, a % -b); // expect: trace:-3,-2,-3,2
        long big = 3000000000;
        trace(big * 3, big + a, a * 1.5); // expect: trace:9000000000,3000000017,25.5
        int x = 10;
        x += 5; x -= 3; x *= 2; x /= 4; x %= 4;
        trace(x); // expect: trace:2
        int i = 0;
        i++; i++; i--;
        trace(i, 7 > 3, 3 >= 3, 2 != 2, (a + b) * 2 - 4 / 2); // expect: trace:1,True,True,False,42
    }
}
