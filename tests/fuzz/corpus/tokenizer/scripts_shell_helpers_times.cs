// Durations, clock texts and the date parts of server times (the test runs
// with no server offset, so a server time reads on the UTC+8 wall clock).
using System;
class Program {
    static void Main() {
        trace(Main.SecondToTimeString(3661), Main.SecondToTimeString(86400), Main.SecondToTimeString(176400));
        // expect: trace:01:01:01,1DAY,3DAY
        trace(Main.SecondToTimeStringEx(86400 + 3661), Main.SecondToTimeStringNoDayEx(3661));
        // expect: trace:1DAY01:01:01,01h01m01s
        trace(Main.SecondToTimeStringNoDay(360000), Main.SecondToTimeStringNoHour(3661));
        // expect: trace:100:00:00,61:01

        trace(GlobalData.SecondsToHms(-61), GlobalData.SecondsToMs(3725), GlobalData.SecondsToClock(86400 + 3661));
        // expect: trace:00:-01:-01,02:05,01:01:01

        trace(GlobalData.GetYearByTime(0), GlobalData.GetMonthByTime(0), GlobalData.GetDayByTime(0), GlobalData.GetCurrentHourByTime(0));
        // expect: trace:1970,0,1,8
        trace(GlobalData.GetDaysInMonthByTime(950112000), GlobalData.GetYearByTime(-1));
        // expect: trace:29,2106

        DateTime start = GlobalData.UnixTimeToDateTime(1000);
        trace(GlobalData.SecondsBetween(1005, start), GlobalData.SecondsBetween(start, 1005));
        // expect: trace:5,-5
        trace(GlobalData.SecondsBetween(start.AddMilliseconds(1900), start));
        // expect: trace:1
        trace(GlobalData.SecondsBetween(DateTime.MaxValue, DateTime.MinValue));
        // expect: trace:-2147483648

        Main.SetServerTime(1000);
        DateTime server = Main.GetServerTime();
        trace(server.Year);
        // expect: trace:1970
        Main.serverTimeDiff = TimeSpan.Zero;
        trace(Main.GetServerTime().Year > 2000);
        // expect: trace:True
    }
}
