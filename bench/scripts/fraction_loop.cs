// A loop of two million steps over a fractional double; the whole part of
// the result is compared, which the last digits of the rounding cannot move.
using System;
class Program {
    static void Main() {
        double x = 0.0;
        for (int i = 0; i < 2000000; i++) {
            x = x * 1.000001 + 0.5;
        }
        long whole = (long)Math.Floor(x);
        if (whole != 3194524) throw new Exception("x gave " + x);
        trace("ok", whole);
    }
}
