// A loop of ten million steps over a long counter.
using System;
class Program {
    static void Main() {
        long s = 0;
        for (long i = 0; i < 10000000; i++) {
            s = s + i * i % 7;
        }
        if (s != 19999999) throw new Exception("sum gave " + s);
        trace("ok", s);
    }
}
