// TimeSpan: parts and totals, text, arithmetic, and intervals from floating
// values rounded to whole milliseconds.
using System;
class Program {
    static void Main() {
        TimeSpan t = new TimeSpan(1, 2, 3, 4, 5);
        trace(t, t.Days, t.Hours, t.Minutes, t.Seconds, t.Milliseconds); // expect: trace:1.02:03:04.0050000,1,2,3,4,5
        trace(t.TotalSeconds, t.TotalMinutes, t.TotalDays, t.Ticks); // expect: trace:93784.005,1563.06675,1.08546302083333,937840050000
        TimeSpan n = new TimeSpan(-1, -2, -3, -4, -5);
        trace(n, n.Hours, n.Duration(), n.Negate() == t); // expect: trace:-1.02:03:04.0050000,-2,1.02:03:04.0050000,True
        trace(TimeSpan.FromSeconds(1.00012345).Ticks, TimeSpan.FromMinutes(1.5), TimeSpan.FromHours(36)); // expect: trace:10000000,00:01:30,1.12:00:00
        trace(new TimeSpan(0, 0, 90) + TimeSpan.FromSeconds(30), TimeSpan.Zero, new TimeSpan(2, 0, 0) > new TimeSpan(1, 0, 0)); // expect: trace:00:02:00,00:00:00,True
        trace(t.ToString("c"), t.ToString("g"), t.ToString("hh\\:mm\\:ss")); // expect: trace:1.02:03:04.0050000,1:2:03:04.005,02:03:04
        trace(TimeSpan.Parse("1.02:03:04.5"), TimeSpan.Parse("02:03"), TimeSpan.Parse("-00:00:01"), TimeSpan.MaxValue); // expect: trace:1.02:03:04.5000000,02:03:00,-00:00:01,10675199.02:48:05.4775807
        try { TimeSpan.FromSeconds(double.NaN); } catch (ArgumentException e) { trace(e.Message); }
        // expect: trace:TimeSpan does not accept floating point Not-a-Number values.
    }
}
