// Message handlers kept in a dictionary of lambdas, as a UI or network
// script keeps them: handlers are registered by name, replaced, removed,
// called with their message's payload, and a missing one is reported.
using System;
using System.Collections.Generic;
class Hud {
    public int gold = 0;
    public List<string> shown = new List<string>();
}

class Router {
    Dictionary<string, Action<string>> handlers = new Dictionary<string, Action<string>>();
    Dictionary<string, Func<int, int>> rules = new Dictionary<string, Func<int, int>>();
    public int missed = 0;

    public void On(string name, Action<string> handler) { handlers[name] = handler; }
    public void Off(string name) { handlers.Remove(name); }
    public void Rule(string name, Func<int, int> rule) { rules.Add(name, rule); }

    public void Dispatch(string message) {
        int colon = message.IndexOf(':');
        string name = colon < 0 ? message : message.Substring(0, colon);
        string payload = colon < 0 ? "" : message.Substring(colon + 1);
        if (!handlers.ContainsKey(name)) {
            missed++;
            return;
        }
        handlers[name].Invoke(payload);
    }

    public int Apply(string name, int value) {
        return rules.ContainsKey(name) ? rules[name].Invoke(value) : value;
    }
}

class Program {
    static void Main() {
        Hud hud = new Hud();
        Router router = new Router();
        router.Rule("double", x => x * 2);
        router.Rule("cap", x => Math.Min(x, 50));
        router.On("gold", p => hud.gold += router.Apply("cap", router.Apply("double", int.Parse(p))));
        router.On("toast", p => hud.shown.Add("toast " + p));
        router.On("clear", p => { hud.shown.Clear(); hud.gold = 0; });
        string[] inbox = new string[] { "gold:10", "toast:hi", "gold:40", "nope:1", "toast:bye" };
        foreach (string m in inbox) router.Dispatch(m);
        trace(hud.gold, hud.shown.Count, router.missed); // expect: trace:70,2,1
        trace(string.Join("|", hud.shown.ToArray())); // expect: trace:toast hi|toast bye
        router.On("toast", p => hud.shown.Add(p.ToUpper()));
        router.Dispatch("toast:again");
        router.Off("gold");
        router.Dispatch("gold:5");
        trace(hud.gold, hud.shown[2], router.missed); // expect: trace:70,AGAIN,2
        router.Dispatch("clear");
        trace(hud.gold, hud.shown.Count); // expect: trace:0,0
    }
}
