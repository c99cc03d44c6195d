// A bag of item stacks, as an inventory script keeps one: items of a kind
// stack up to that kind's limit, the rest opens new slots while there are
// free ones, and taking items empties the last stacks first.
using System;
using System.Collections.Generic;
class ItemStack {
    public string id;
    public int count;

    public ItemStack(string id, int count) {
        this.id = id;
        this.count = count;
    }
}

class Inventory {
    private List<ItemStack> slots = new List<ItemStack>();
    private Dictionary<string, int> limits = new Dictionary<string, int>();
    private int capacity;

    public Inventory(int capacity) { this.capacity = capacity; }

    public void SetLimit(string id, int limit) { limits[id] = limit; }

    int LimitOf(string id) {
        if (limits.ContainsKey(id)) return limits[id];
        return 1;
    }

    // Adds what fits and returns how many items were left over.
    public int Add(string id, int count) {
        int limit = LimitOf(id);
        foreach (ItemStack s in slots) {
            if (count == 0) break;
            if (s.id != id || s.count >= limit) continue;
            int room = Math.Min(limit - s.count, count);
            s.count += room;
            count -= room;
        }
        while (count > 0 && slots.Count < capacity) {
            int put = Math.Min(limit, count);
            slots.Add(new ItemStack(id, put));
            count -= put;
        }
        return count;
    }

    public int CountOf(string id) {
        int total = 0;
        for (int i = 0; i < slots.Count; i++)
            if (slots[i].id == id) total += slots[i].count;
        return total;
    }

    // Takes from the last stacks first; false, and nothing taken, when the
    // bag holds too few.
    public bool Take(string id, int count) {
        if (CountOf(id) < count) return false;
        for (int i = slots.Count - 1; i >= 0 && count > 0; i--) {
            ItemStack s = slots[i];
            if (s.id != id) continue;
            int taken = Math.Min(s.count, count);
            s.count -= taken;
            count -= taken;
            if (s.count == 0) slots.RemoveAt(i);
        }
        return true;
    }

    public string Describe() {
        List<string> parts = new List<string>();
        foreach (ItemStack s in slots) parts.Add(s.id + "x" + s.count);
        return slots.Count + "/" + capacity + " [" + string.Join(", ", parts.ToArray()) + "]";
    }
}

class Program {
    static void Main() {
        Inventory bag = new Inventory(4);
        bag.SetLimit("potion", 5);
        bag.SetLimit("arrow", 20);
        trace(bag.Add("potion", 7), bag.Describe()); // expect: trace:0,2/4 [potionx5, potionx2]
        trace(bag.Add("sword", 1), bag.Add("potion", 2), bag.Describe()); // expect: trace:0,0,3/4 [potionx5, potionx4, swordx1]
        trace(bag.Add("arrow", 30), bag.Describe()); // expect: trace:10,4/4 [potionx5, potionx4, swordx1, arrowx20]
        trace(bag.Take("potion", 6), bag.CountOf("potion"), bag.Describe()); // expect: trace:True,3,3/4 [potionx3, swordx1, arrowx20]
        trace(bag.Take("potion", 4), bag.Take("shield", 1), bag.CountOf("potion")); // expect: trace:False,False,3
        trace(bag.Add("potion", 3), bag.Describe()); // expect: trace:0,4/4 [potionx5, swordx1, arrowx20, potionx1]
    }
}
