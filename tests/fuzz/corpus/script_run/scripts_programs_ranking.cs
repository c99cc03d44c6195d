// A leaderboard sorted by several keys, as a ranking script sorts one:
// score high to low, then level high to low, then name in order; then the
// same players ranked again by a function of the class, with shared ranks
// for equal scores.
using System.Collections.Generic;
class Player {
    public string name;
    public int score;
    public int level;

    public Player(string name, int score, int level) {
        this.name = name;
        this.score = score;
        this.level = level;
    }
}

class Board {
    public List<Player> players = new List<Player>();

    public void Add(string name, int score, int level) { players.Add(new Player(name, score, level)); }

    public static int ByRank(Player a, Player b) {
        if (a.score != b.score) return b.score - a.score;
        if (a.level != b.level) return b.level > a.level ? 1 : -1;
        return string.CompareOrdinal(a.name, b.name);
    }

    public string Table() {
        List<string> lines = new List<string>();
        int rank = 0;
        for (int i = 0; i < players.Count; i++) {
            if (i == 0 || players[i].score != players[i - 1].score) rank = i + 1;
            lines.Add(rank + "." + players[i].name);
        }
        return string.Join(" ", lines.ToArray());
    }
}

class Program {
    static void Main() {
        Board board = new Board();
        board.Add("mira", 300, 12);
        board.Add("ash", 450, 9);
        board.Add("kato", 300, 15);
        board.Add("bea", 300, 12);
        board.Add("zed", 120, 30);
        board.Add("Bo", 450, 9);
        board.players.Sort(Board.ByRank);
        trace(board.Table()); // expect: trace:1.Bo 1.ash 3.kato 3.bea 3.mira 6.zed
        // By name, ignoring case, in a lambda.
        board.players.Sort((a, b) => string.Compare(a.name, b.name, true));
        List<string> names = new List<string>();
        foreach (Player p in board.players) names.Add(p.name);
        trace(string.Join(",", names.ToArray())); // expect: trace:ash,bea,Bo,kato,mira,zed
        // Levels high to low, then score low to high, then name.
        board.players.Sort((a, b) => a.level != b.level ? b.level.CompareTo(a.level)
                                     : a.score != b.score ? a.score.CompareTo(b.score)
                                     : a.name.CompareTo(b.name));
        trace(board.players[0].name, board.players[1].name, board.players[5].name); // expect: trace:zed,kato,Bo
        List<int> scores = new List<int>();
        foreach (Player p in board.players) if (!scores.Contains(p.score)) scores.Add(p.score);
        scores.Sort();
        scores.Reverse();
        trace(scores.Count, scores[0], scores[2]); // expect: trace:3,450,120
    }
}
