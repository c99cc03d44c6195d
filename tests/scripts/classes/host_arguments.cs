// Script objects and nulls given to host constructors and methods: a
// parameter of type object takes a script object, and a null goes to the
// first overload whose parameter takes a null, for constructors as for
// methods.
using System;
using System.Collections.Generic;
class Item {
    public int v;
    public Item(int x) { v = x; }
}

class Program {
    static void Main() {
        Item item = new Item(3);
        KeyValuePair<string, object> pair = new KeyValuePair<string, object>("k", item);
        trace(pair.Key, ((Item)pair.Value).v); // expect: trace:k,3
        KeyValuePair<object, int> keyed = new KeyValuePair<object, int>(item, 4);
        trace(((Item)keyed.Key).v, keyed.Value); // expect: trace:3,4
        List<object> list = new List<object>();
        list.Add(item);
        trace(((Item)list[0]).v); // expect: trace:3
        KeyValuePair<string, object> empty = new KeyValuePair<string, object>(null, null);
        trace(empty.Key == null, empty.Value == null); // expect: trace:True,True
        ArgumentException unnamed = new ArgumentException(null, "p");
        trace(unnamed.ParamName); // expect: trace:p
    }
}
