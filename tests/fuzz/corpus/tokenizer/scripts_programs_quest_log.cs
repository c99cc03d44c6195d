// A quest log: quests open once every quest they need is done, finishing
// one pays its reward and opens what waited on it, and the log reports the
// quests by name. States are class constants, as the scripts keep them (a
// member's initialiser names one through its class).
using System.Collections.Generic;
using System.Text;
class Quest {
    public const int Locked = 0;
    public const int Open = 1;
    public const int Done = 2;

    public string name;
    public int state = Quest.Locked;
    public List<string> needs = new List<string>();
    public int reward;

    public Quest(string name, int reward) {
        this.name = name;
        this.reward = reward;
    }

    public string StateName() {
        if (state == Locked) return "locked";
        return state == Open ? "open" : "done";
    }
}

class QuestLog {
    private Dictionary<string, Quest> quests = new Dictionary<string, Quest>();
    public int gold;

    public void Add(Quest q) { quests[q.name] = q; }

    public void Refresh() {
        foreach (KeyValuePair<string, Quest> kv in quests) {
            Quest q = kv.Value;
            if (q.state != Quest.Locked) continue;
            bool ready = true;
            foreach (string n in q.needs)
                if (!quests.ContainsKey(n) || quests[n].state != Quest.Done) ready = false;
            if (ready) q.state = Quest.Open;
        }
    }

    public bool Finish(string name) {
        if (!quests.ContainsKey(name)) return false;
        Quest q = quests[name];
        if (q.state != Quest.Open) return false;
        q.state = Quest.Done;
        gold += q.reward;
        Refresh();
        return true;
    }

    public string Report() {
        StringBuilder sb = new StringBuilder();
        List<string> names = new List<string>(quests.Keys);
        names.Sort();
        foreach (string n in names) {
            if (sb.Length > 0) sb.Append(' ');
            sb.Append(n).Append('=').Append(quests[n].StateName());
        }
        return sb.ToString();
    }
}

class Program {
    static void Main() {
        QuestLog log = new QuestLog();
        Quest wolves = new Quest("wolves", 25);
        wolves.needs.Add("rats");
        Quest king = new Quest("king", 100);
        king.needs.Add("wolves");
        king.needs.Add("rats");
        log.Add(new Quest("rats", 10));
        log.Add(wolves);
        log.Add(king);
        log.Refresh();
        trace(log.Report()); // expect: trace:king=locked rats=open wolves=locked
        trace(log.Finish("wolves"), log.Finish("rats"), log.Finish("rats"), log.Finish("ghost"));
        // expect: trace:False,True,False,False
        trace(log.Report()); // expect: trace:king=locked rats=done wolves=open
        trace(log.Finish("wolves"), log.Finish("king"), log.gold); // expect: trace:True,True,135
        trace(log.Report()); // expect: trace:king=done rats=done wolves=done
    }
}
