// Compound assignments and steps on a member of a script object reach the
// member however the object is held: a list element, a var, a lambda
// parameter, a dictionary value, a foreach variable, a function's result.
using System.Collections.Generic;
class Slot {
    public int n = 5;
    public string tag = "s";
}
class Program {
    static Slot Second(List<Slot> slots) { return slots[1]; }

    static void Main() {
        List<Slot> slots = new List<Slot>();
        slots.Add(new Slot());
        slots.Add(new Slot());
        slots[0].n -= 1;
        slots[1].n++;
        slots[1].tag += "!";
        trace(slots[0].n, slots[1].n, slots[1].tag); // expect: trace:4,6,s!

        var first = slots[0];
        first.n *= 3;
        first.n--;
        trace(first.n, ++first.n, first.n++, first.n); // expect: trace:11,12,12,13

        slots.ForEach(s => s.n += 100);
        slots.ForEach(s => { s.n++; });
        trace(slots[0].n, slots[1].n); // expect: trace:114,107

        Dictionary<string, Slot> byName = new Dictionary<string, Slot>();
        byName["a"] = slots[1];
        byName["a"].n %= 10;
        byName["a"].n *= 4;
        trace(slots[1].n); // expect: trace:28

        foreach (Slot s in slots) s.n /= 2;
        trace(slots[0].n, slots[1].n); // expect: trace:57,14

        Second(slots).n -= 4;
        Second(slots).n++;
        trace(slots[1].n); // expect: trace:11
    }
}
