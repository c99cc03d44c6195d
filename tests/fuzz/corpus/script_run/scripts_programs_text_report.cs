// A text report as a battle-summary or shop script writes one: columns
// padded and aligned with format items and PadLeft/PadRight, numbers with
// format specifiers, a total line and a ruler.
using System;
using System.Collections.Generic;
using System.Text;
class Entry {
    public string item;
    public int count;
    public double price;

    public Entry(string item, int count, double price) {
        this.item = item;
        this.count = count;
        this.price = price;
    }
}

class Report {
    List<Entry> entries = new List<Entry>();

    public void Add(string item, int count, double price) { entries.Add(new Entry(item, count, price)); }

    public List<string> Lines() {
        List<string> lines = new List<string>();
        lines.Add(string.Format("{0,-10}|{1,5}|{2,9}|{3,10}", "item", "qty", "price", "sum"));
        lines.Add(new string('-', 10) + "+" + "".PadRight(5, '-') + "+" + "".PadLeft(9, '-') + "+" + new string('-', 10));
        double total = 0;
        int pieces = 0;
        for (int i = 0; i < entries.Count; i++) {
            Entry e = entries[i];
            double sum = e.count * e.price;
            total += sum;
            pieces += e.count;
            lines.Add(string.Format("{0,-10}|{1,5}|{2,9:F2}|{3,10:N1}", e.item, e.count, e.price, sum));
        }
        lines.Add(string.Format("{0,-10}|{1,5:D3}|{2,9}|{3,10:N2}", "total", pieces, "", total));
        lines.Add(string.Format("{0} kinds, {1:P0} of them cheap, {{average {2:0.00}}}", entries.Count,
                                Cheap() / (double)entries.Count, total / pieces));
        return lines;
    }

    int Cheap() {
        int n = 0;
        foreach (Entry e in entries) if (e.price < 10) n++;
        return n;
    }
}

class Program {
    static void Main() {
        Report r = new Report();
        r.Add("potion", 12, 4.5);
        r.Add("sword", 1, 1250);
        r.Add("arrow", 240, 0.25);
        r.Add("scroll", 3, 33.333);
        foreach (string line in r.Lines()) trace(line);
        // expect: trace:item      |  qty|    price|       sum
        // expect: trace:----------+-----+---------+----------
        // expect: trace:potion    |   12|     4.50|      54.0
        // expect: trace:sword     |    1|  1250.00|   1,250.0
        // expect: trace:arrow     |  240|     0.25|      60.0
        // expect: trace:scroll    |    3|    33.33|     100.0
        // expect: trace:total     |  256|         |  1,464.00
        // expect: trace:4 kinds, 50 % of them cheap, {average 5.72}
        StringBuilder sb = new StringBuilder();
        int max = 100;
        sb.Append("HP ".PadRight(6, '.')).Append(string.Format("{0,4}", 87)).Append("/").Append(max.ToString().PadLeft(4));
        trace(sb.ToString()); // expect: trace:HP ...  87/ 100
        trace(string.Format("[{0,6:0.0}] [{1,-6:X}] [{2,3}]", -2.345, 255, "long text")); // expect: trace:[  -2.3] [FF    ] [long text]
    }
}
