// DateTime: the calendar parts, adding months at the ends of months and leap
// days, and the difference of two moments as a TimeSpan.
using System;
class Program {
    static void Main() {
        DateTime d = new DateTime(2024, 1, 31, 10, 30, 15, 250);
        trace(d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.Millisecond); // expect: trace:2024,1,31,10,30,15,250
        trace(d.DayOfWeek, d.DayOfYear, d.Ticks); // expect: trace:Wednesday,31,638422938152500000
        trace(d.AddMonths(1).Day, d.AddYears(1).Month, new DateTime(2024, 2, 29).AddYears(1).Day); // expect: trace:29,1,28
        trace(d.AddDays(1.5).Hour, d.AddSeconds(-15.25).Second, d.AddMilliseconds(750).Second); // expect: trace:22,0,16
        trace(DateTime.DaysInMonth(2023, 2), DateTime.IsLeapYear(1900), DateTime.IsLeapYear(2000)); // expect: trace:28,False,True
        DateTime later = new DateTime(2024, 3, 1);
        TimeSpan gap = later - d;
        trace(gap, gap.Days, gap.TotalHours); // expect: trace:29.13:29:44.7500000,29,709.495763888889
        trace(later > d, later == new DateTime(2024, 3, 1), d.CompareTo(later), d.Date); // expect: trace:True,True,-1,01/31/2024 00:00:00
        trace(d.TimeOfDay, later.Subtract(gap) == d); // expect: trace:10:30:15.2500000,True
    }
}
