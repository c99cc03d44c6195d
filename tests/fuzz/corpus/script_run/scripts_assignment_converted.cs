// The value of an assignment has the target's type: what was stored, not
// what was given.
class Holder {
    public long big;
    public double ratio;
}
class Program {
    static float f;
    static void Main() {
        double d;
        trace((d = 3) / 2); // expect: trace:1.5
        int i;
        double q = (i = 7) / 2;
        trace(q); // expect: trace:3
        byte b;
        trace((b = 200) + 100); // expect: trace:300
        long l;
        l = i = 9;
        trace(l / 2, i); // expect: trace:4,9
        double back = f = 0.5f;
        trace(back, f); // expect: trace:0.5,0.5
        Holder h = new Holder();
        trace((h.ratio = 1) / 4, h.ratio); // expect: trace:0.25,1
        d = h.big = 2147483647;
        trace(d + 1, h.big + 1); // expect: trace:2147483648,2147483648
        double[] ds = new double[2];
        trace((ds[0] = 5) / 2, ds[0]); // expect: trace:2.5,5
    }
}
