// Now, UtcNow and Today come from the system clock and zone; the tests run
// with TZ=UTC only for the real C# side, so only relations are checked.
using System;
class Program {
    static void Main() {
        DateTime before = DateTime.UtcNow;
        DateTime now = DateTime.Now;
        DateTime after = DateTime.UtcNow;
        trace(after >= before, now.Year >= 2024, DateTime.Today <= now); // expect: trace:True,True,True
        TimeSpan offset = TimeZone.CurrentTimeZone.GetUtcOffset(now);
        trace(now.ToUniversalTime().Ticks - (now.Ticks - offset.Ticks)); // expect: trace:0
        trace(now.ToUniversalTime().ToLocalTime() == now, DateTime.Today.Hour); // expect: trace:True,0
    }
}
