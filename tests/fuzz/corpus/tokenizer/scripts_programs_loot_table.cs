// Loot drops from a weighted table with the game's own seeded generator, so
// that a run repeats: a thousand rolls are counted per item, and a drop
// name's hash picks its icon frame.
using System;
using System.Collections.Generic;
class Rng {
    private long state;

    public Rng(long seed) { state = seed; }

    public int Next(int max) {
        state = (state * 1103515245 + 12345) % 2147483648;
        return (int)(state % max);
    }
}

class Entry {
    public string item;
    public int weight;

    public Entry(string item, int weight) {
        this.item = item;
        this.weight = weight;
    }
}

class Program {
    static string Roll(List<Entry> table, Rng rng) {
        int total = 0;
        foreach (Entry e in table) total += e.weight;
        int r = rng.Next(total);
        foreach (Entry e in table) {
            if (r < e.weight) return e.item;
            r -= e.weight;
        }
        return null;
    }

    static int Frame(string name, int frames) {
        int hash = 17;
        foreach (char ch in name) hash = (hash * 31 + ch) % 1000003;
        return hash % frames;
    }

    static void Main() {
        List<Entry> table = new List<Entry>();
        table.Add(new Entry("coin", 70));
        table.Add(new Entry("gem", 25));
        table.Add(new Entry("sword", 5));
        Rng rng = new Rng(42);
        Dictionary<string, int> got = new Dictionary<string, int>();
        for (int i = 0; i < 1000; i++) {
            string item = Roll(table, rng);
            if (got.ContainsKey(item))
                got[item] += 1;
            else
                got[item] = 1;
        }
        trace(got["coin"], got["gem"], got["sword"], got["coin"] + got["gem"] + got["sword"]);
        // expect: trace:720,240,40,1000
        trace(Frame("coin", 8), Frame("gem", 8), Frame("sword", 8)); // expect: trace:4,6,0
        float crit = 1.5f;
        double share = 1000.0 / 7;
        trace((int)(37 * crit), Math.Round(share, 2), Math.Max(3, 9), Math.Min(-1, 2));
        // expect: trace:55,142.86,9,-1
    }
}
