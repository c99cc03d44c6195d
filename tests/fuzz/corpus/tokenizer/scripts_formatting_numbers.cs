// Number formats: standard letters with a precision, custom patterns, and
// the platform's rounding (15 significant digits first, then half away from
// zero).
class Program {
    static void Main() {
        double d = 1234.5678;
        trace(d.ToString("F2"), d.ToString("N1"), d.ToString("E3"), d.ToString("G4")); // expect: trace:1234.57,1,234.6,1.235E+003,1235
        trace(d.ToString("0.0"), d.ToString("#,##0.00"), d.ToString("00000"), d.ToString("#.###")); // expect: trace:1234.6,1,234.57,01235,1234.568
        double tie = 2.675;
        trace(tie.ToString("F2"), (0.125).ToString("P1"), (-0.001).ToString("F2")); // expect: trace:2.68,12.5 %,0.00
        int n = 255;
        trace(n.ToString("X"), n.ToString("x4"), n.ToString("D5"), (-7).ToString("D3"), n.ToString("N0")); // expect: trace:FF,00ff,00255,-007,255
        trace((1234567).ToString("N0"), (-1).ToString("X"), (0.5).ToString("0"), (1.5).ToString("0")); // expect: trace:1,234,567,FFFFFFFF,1,2
        double third = double.Parse("0.33333333333333331");
        trace(third, third.ToString("R"), (0.1).ToString("R"), third.ToString("G17")); // expect: trace:0.333333333333333,0.33333333333333331,0.1,0.33333333333333331
        float f = 1.1f;
        trace(f, f.ToString("F3"), 123456789f, double.Parse("1e-7"), double.Parse("1e15"), double.Parse("1e16")); // expect: trace:1.1,1.100,1.234568E+08,1E-07,1E+15,1E+16
        trace((5.25).ToString("0.0;(0.0);zero"), (-5.25).ToString("0.0;(0.0);zero"), (0.0).ToString("0.0;(0.0);zero")); // expect: trace:5.3,(5.3),zero
    }
}
