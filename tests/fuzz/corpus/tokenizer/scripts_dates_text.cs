// Dates and times as text with the invariant culture's standard and custom
// formats, and read back by Parse.
using System;
class Program {
    static void Main() {
        DateTime d = new DateTime(2024, 3, 5, 17, 8, 9, 123);
        trace(d); // expect: trace:03/05/2024 17:08:09
        trace(d.ToString("yyyy-MM-dd HH:mm:ss.fff"), d.ToString("d"), d.ToString("T")); // expect: trace:2024-03-05 17:08:09.123,03/05/2024,17:08:09
        trace(d.ToString("D")); // expect: trace:Tuesday, 05 March 2024
        trace(d.ToString("ddd dd MMM yy, h:mm tt"), d.ToString("s"), d.ToString("%M")); // expect: trace:Tue 05 Mar 24, 5:08 PM,2024-03-05T17:08:09,3
        trace(d.ToString("o"), d.ToString("'day' d 'of' MMMM")); // expect: trace:2024-03-05T17:08:09.1230000,day 5 of March
        trace(d.ToShortDateString(), d.ToLongTimeString(), d.ToShortTimeString()); // expect: trace:03/05/2024,17:08:09,17:08
        trace(DateTime.Parse("2024-03-05 07:08:09"), DateTime.Parse("2024/3/5"), DateTime.Parse("03/05/2024 7:08 PM")); // expect: trace:03/05/2024 07:08:09,03/05/2024 00:00:00,03/05/2024 19:08:00
        trace(DateTime.Parse("2024-03-05T07:08:09.5").Millisecond, DateTime.MinValue, DateTime.MaxValue.Year); // expect: trace:500,01/01/0001 00:00:00,9999
        try { d.ToString("Q"); } catch (FormatException e) { trace(e.Message); } // expect: trace:Input string was not in a correct format.
        try { new DateTime(2023, 2, 29); } catch (ArgumentOutOfRangeException e) { trace(e.Message); }
        // expect: trace:Year, Month, and Day parameters describe an un-representable DateTime.
    }
}
