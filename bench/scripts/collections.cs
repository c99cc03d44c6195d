// A list and a dictionary of two hundred thousand entries: filled, then
// every entry looked up once.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> list = new List<int>();
        Dictionary<int, int> map = new Dictionary<int, int>();
        for (int i = 0; i < 200000; i++) {
            list.Add(i);
            map[i] = i * 2;
        }
        long sum = 0;
        for (int i = 0; i < 200000; i++) {
            sum += list[i] + map[i];
        }
        if (sum != 59999700000) throw new Exception("sum gave " + sum);
        trace("ok", sum);
    }
}
