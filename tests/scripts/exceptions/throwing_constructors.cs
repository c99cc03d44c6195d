// A constructor that throws, caught by its caller, again and again through
// one `new`: the failed calls' instances are let go, and the later ones
// made normally. Also a throw from an initialiser's call.
using System;
class P {
    public int x;
    public P(int a) {
        if (a < 0) throw new Exception("negative");
        x = a;
    }
}
class Q {
    public int y = Q.Check(1);
    public int z;
    public Q(int a) { z = a; }
    public static int Check(int v) {
        if (Program.failing) throw new Exception("initialiser");
        return v;
    }
}
class Program {
    public static bool failing = false;
    static void Main() {
        int failed = 0;
        long total = 0;
        for (int i = -300; i < 300; i++) {
            try {
                P p = new P(i);
                total += p.x;
            } catch (Exception e) {
                failed++;
            }
        }
        trace(failed, total); // expect: trace:300,44850
        int missed = 0;
        for (int i = 0; i < 40; i++) {
            failing = i % 2 == 0;
            try {
                Q q = new Q(i);
                total += q.y + q.z;
            } catch (Exception e) {
                missed++;
            }
        }
        trace(missed, total); // expect: trace:20,45270
    }
}
