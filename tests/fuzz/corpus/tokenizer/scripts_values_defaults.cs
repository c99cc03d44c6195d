// Members without an initial value start at their type's default.
class Holder {
    public bool flag;
    public int count;
    public double ratio;
    public long big;
    public string name;
    public object thing;
}
class Program {
    static void Main() {
        Holder h = new Holder();
        trace(h.flag, h.count, h.ratio, h.big, h.name, h.thing); // expect: trace:False,0,0,0,null,null
        if (!h.flag) trace("off"); // expect: trace:off
        h.flag = !h.flag;
        trace(h.flag.ToString(), h.flag.CompareTo(false)); // expect: trace:True,1
    }
}
