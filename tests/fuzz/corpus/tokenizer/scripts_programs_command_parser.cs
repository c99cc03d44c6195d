// A chat-command parser as a game's console script has one: "/name args",
// arguments split at blanks, quoted arguments kept whole, numbers checked,
// and a reply for every line.
using System;
using System.Collections.Generic;
using System.Text;
class Command {
    public string name;
    public List<string> args = new List<string>();
}

class Parser {
    // Null when the line is no command.
    public static Command Parse(string line) {
        line = line.Trim();
        if (line.Length < 2 || !line.StartsWith("/")) return null;
        Command c = new Command();
        StringBuilder word = new StringBuilder();
        bool quoted = false;
        bool first = true;
        for (int i = 1; i <= line.Length; i++) {
            char ch = i < line.Length ? line[i] : ' ';
            if (ch == '"') {
                quoted = !quoted;
                continue;
            }
            if (ch != ' ' || quoted) {
                word.Append(ch);
                continue;
            }
            if (word.Length == 0) continue;
            if (first) c.name = word.ToString().ToLower();
            else c.args.Add(word.ToString());
            first = false;
            word.Length = 0;
        }
        return c;
    }
}

class Console2 {
    Dictionary<string, int> arity = new Dictionary<string, int>();
    public int gold = 100;

    public Console2() {
        arity["give"] = 2;
        arity["say"] = 1;
        arity["tp"] = 1;
    }

    public string Run(string line) {
        Command c = Parser.Parse(line);
        if (c == null) return "chat: " + line.Trim();
        if (!arity.ContainsKey(c.name)) return "unknown command: " + c.name;
        if (c.args.Count != arity[c.name])
            return string.Format("{0} takes {1} argument(s), not {2}", c.name, arity[c.name], c.args.Count);
        if (c.name == "say") return "says: " + c.args[0];
        if (c.name == "give") {
            int n;
            try {
                n = int.Parse(c.args[1]);
            } catch (FormatException e) {
                return "not a number: " + c.args[1];
            }
            if (n <= 0) return "nothing to give";
            gold -= n;
            return string.Format("gave {0} {1}, {2} gold left", n, c.args[0], gold);
        }
        string[] xy = c.args[0].Split(',');
        if (xy.Length != 2) return "tp needs x,y";
        return "to " + int.Parse(xy[0].Trim()) * 10 + ":" + int.Parse(xy[1].Trim()) * 10;
    }
}

class Program {
    static void Main() {
        Console2 console = new Console2();
        string[] lines = new string[] {
            "  hello there ", "/GIVE potion 5", "/give  potion   x", "/say \"good game\"",
            "/say", "/tp 3, 4", "/tp 3", "/dance", "/", "/give gem -2",
        };
        foreach (string line in lines) trace(console.Run(line));
        // expect: trace:chat: hello there
        // expect: trace:gave 5 potion, 95 gold left
        // expect: trace:not a number: x
        // expect: trace:says: good game
        // expect: trace:say takes 1 argument(s), not 0
        // expect: trace:tp takes 1 argument(s), not 2
        // expect: trace:tp needs x,y
        // expect: trace:unknown command: dance
        // expect: trace:chat: /
        // expect: trace:nothing to give
    }
}
