// A floating loop of five million steps (every partial sum is exact, so
// both sides must reach the same value).
using System;
class Program {
    static void Main() {
        double sum = 0.0;
        double step = 0.5;
        for (int i = 0; i < 5000000; i++) {
            sum += step * i;
        }
        if (sum != 6249998750000.0) throw new Exception("sum gave " + sum);
        trace("ok", sum);
    }
}
