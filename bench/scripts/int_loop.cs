// An integer loop of ten million steps.
using System;
class Program {
    static void Main() {
        long sum = 0;
        for (int i = 0; i < 10000000; i++) {
            sum += i % 7;
        }
        if (sum != 29999994) throw new Exception("sum gave " + sum);
        trace("ok", sum);
    }
}
