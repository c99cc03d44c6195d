// Script classes: fields with initial values, constructors, instance and
// static members.
class Counter {
    public int count = 10;
    public string name;
    public static int made = 0;
    public Counter(string n) { name = n; made++; }
    public int Step(int by) { count += by; return count; }
}
class Program {
    static void Main() {
        Counter a = new Counter("a");
        Counter b = new Counter("b");
        a.Step(5);
        b.Step(-1);
        trace(a.name, a.count, b.name, b.count, Counter.made); // expect: trace:a,15,b,9,2
        a.count = 0;
        trace(a.Step(2), b.Step(1)); // expect: trace:2,10
    }
}
