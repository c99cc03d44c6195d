using System;
using System.Collections.Generic;

// Quests move from offered to active to done; rewards are paid once.
interface IQuestListener
{
    void OnQuestDone(string id, int reward);
}

class QuestLog
{
    private Dictionary<string, int> states = new Dictionary<string, int>();
    private Dictionary<string, List<int>> rewards = new Dictionary<string, List<int>>();
    private List<IQuestListener> listeners = new List<IQuestListener>();
    public static string Separator = "\\";

    public void Offer(string id, List<int> reward)
    {
        if (states.ContainsKey(id)) throw new Exception("quest already offered: " + id);
        states[id] = 0;
        rewards[id] = reward;
    }

    public bool Finish(string id)
    {
        try {
            if (states[id] != 1) return false;
        } catch (Exception e) {
            trace("unknown quest " + id + ": " + e.Message);
            return false;
        }
        states[id] = 2;
        int total = 0;
        foreach (int r in rewards[id]) total += r;
        foreach (IQuestListener l in listeners) l.OnQuestDone(id, total);
        return true;
    }

    public string Path(string group, string id)
    {
        char sep = '\\';
        return group + sep + id + Separator + '\'';
    }

    public int CountIn(int state)
    {
        int n = 0;
        List<string> keys = new List<string>(states.Keys);
        int i = 0;
        do {
            if (i >= keys.Count) break;
            if (states[keys[i]] == state) n++;
            i++;
        } while (true);
        return n;
    }

    public T First<T>(List<T> items)
    {
        return items.Count > 0 ? items[0] : default(T);
    }
}
