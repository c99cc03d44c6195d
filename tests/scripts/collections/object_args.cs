// Warm call sites whose method takes object: any value goes in as it is,
// null still takes the general path, and an enum-keyed lookup finds only
// its own enum's values.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<object> items = new List<object>();
        object[] given = new object[] { 1, "a", true, 2.5, null, 'c', 1 };
        foreach (object o in given) {
            items.Add(o);
            trace(items.Count, items.Contains(o), items.IndexOf(o));
        }
        // expect: trace:1,True,0
        // expect: trace:2,True,1
        // expect: trace:3,True,2
        // expect: trace:4,True,3
        // expect: trace:5,True,4
        // expect: trace:6,True,5
        // expect: trace:7,True,0
        foreach (object o in new object[] { "b", 2, false, null, "a" })
            trace(items.Contains(o), items.IndexOf(o));
        // expect: trace:False,-1
        // expect: trace:False,-1
        // expect: trace:False,-1
        // expect: trace:True,4
        // expect: trace:True,1
        Dictionary<DayOfWeek, int> days = new Dictionary<DayOfWeek, int>();
        days[DayOfWeek.Monday] = 1;
        days[DayOfWeek.Friday] = 5;
        List<DayOfWeek> asked = new List<DayOfWeek>();
        asked.Add(DayOfWeek.Monday);
        asked.Add(DayOfWeek.Sunday);
        asked.Add(DayOfWeek.Friday);
        asked.Add((DayOfWeek)5);
        foreach (DayOfWeek d in asked) trace(d, days.ContainsKey(d));
        // expect: trace:Monday,True
        // expect: trace:Sunday,False
        // expect: trace:Friday,True
        // expect: trace:Friday,True
    }
}
