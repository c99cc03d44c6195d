// The bag of a player: items by id, with counts and a weight limit.
using System.Collections.Generic;

class Inventory
{
    public static int MaxSlots = 40;
    private Dictionary<string, int> counts = new Dictionary<string, int>();
    private List<string> order = new List<string>();
    private float weight = 0f;
    private float limit = 120.5f;

    public bool Add(string id, int count, float unitWeight)
    {
        if (count <= 0 || id == null) return false;
        if (weight + unitWeight * count > limit) {
            trace("too heavy: \"" + id + "\"\t(" + weight + ")");
            return false;
        }
        if (!counts.ContainsKey(id)) {
            if (order.Count >= MaxSlots) {
                trace("背包已满");
                return false;
            }
            order.Add(id);
            counts[id] = 0;
        }
        counts[id] += count;
        weight += unitWeight * count;
        return true;
    }

    public int Remove(string id, int count, float unitWeight)
    {
        if (!counts.ContainsKey(id)) return 0;
        int have = counts[id];
        int taken = have < count ? have : count;
        counts[id] = have - taken;
        if (counts[id] == 0) {
            counts.Remove(id);
            order.Remove(id);
        }
        weight -= unitWeight * taken;
        return taken;
    }

    // One line per slot: "id\tcount", slots in the order they were filled.
    public string Describe()
    {
        string text = "";
        for (int i = 0; i < order.Count; i++) {
            string id = order[i];
            text += id + '\t' + counts[id] + "\n";
        }
        return text;
    }

    public List<string> Heaviest(int n)
    {
        List<string> result = new List<string>();
        foreach (string id in order) {
            if (result.Count >= n) break;
            result.Add(id);
        }
        return result;
    }
}
