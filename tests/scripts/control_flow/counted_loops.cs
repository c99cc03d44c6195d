// Loops that test and step an int or long counter, with counters a lambda or
// the body changes, bounds that are fields, long counters near the limit,
// and while and do-while loops over counters.
using System;
class Program {
    static int count;
    int limit = 4;
    int Run() {
        int passes = 0;
        for (int i = 0; i < limit; i++) passes += i;
        for (count = 0; count < limit; count++) passes++;
        return passes;
    }
    static void Main() {
        trace(new Program().Run(), count); // expect: trace:10,4
        // The counter a lambda steps from the body.
        int hits = 0;
        for (int i = 0; i < 10; i++) {
            Action skip = () => { i += 2; };
            skip();
            hits++;
        }
        trace(hits); // expect: trace:4
        // The body moves the counter; the bound changes too.
        int n = 20, seen = 0;
        for (int i = 0; i < n; i++) {
            i = i + 3;
            n--;
            seen++;
        }
        trace(seen, n); // expect: trace:4,16
        // Long counters up to the limit, a countdown past zero, an unequal test.
        int top = 0;
        for (long l = long.MaxValue - 3; l < long.MaxValue; l++) top++;
        long down = 0;
        for (int i = 5; i > -3; i--) down += i;
        int steps = 0;
        for (int i = 0; i != 9; i++) steps += 2;
        trace(top, down, steps); // expect: trace:3,12,18
        // While and do-while over counters, one long against an int bound.
        int w = 0, total = 0;
        while (w < 6) {
            total += w;
            w++;
        }
        long d = 10;
        int bound = 4;
        do {
            d--;
        } while (d > bound);
        trace(w, total, d); // expect: trace:6,15,4
        // Nested loops over one bound, the inner counter reset each time.
        int cells = 0;
        for (int r = 0; r < 3; r++)
            for (int c = r; c < 3; c++) cells++;
        trace(cells); // expect: trace:6
    }
}
