using System.Collections.Generic;
class Inventory
{
    public static int Made = 0;
    private int limit;
    private List<string> items = new List<string>();
    public int Count { get; private set; }

    public Inventory(int size) { limit = size; Made++; }

    public bool Add(string id)
    {
        if (items.Count >= limit) return false;
        items.Add(id);
        Count = items.Count;
        return true;
    }
}
