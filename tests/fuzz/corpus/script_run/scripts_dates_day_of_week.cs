// The members of a host enumeration read by name, compared and converted.
using System;
class Program {
    static void Main() {
        DayOfWeek d = DayOfWeek.Friday;
        DateTime day = new DateTime(2024, 3, 1);
        trace(d, (int)DayOfWeek.Monday, d == day.DayOfWeek, d == DayOfWeek.Monday); // expect: trace:Friday,1,True,False
    }
}
