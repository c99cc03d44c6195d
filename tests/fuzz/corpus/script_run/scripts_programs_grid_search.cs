// A breadth-first search over a queue, as a map script finds a path on a
// tile grid: cells are numbered row by row, walls are '#', the search keeps
// where each cell was reached from and walks back from the goal.
using System.Collections.Generic;
class Grid {
    string[] rows;
    public int width;
    public int height;

    public Grid(string[] rows) {
        this.rows = rows;
        height = rows.Length;
        width = rows[0].Length;
    }

    public bool Open(int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && rows[y][x] != '#';
    }

    public int Find(char c) {
        for (int y = 0; y < height; y++) {
            int x = rows[y].IndexOf(c);
            if (x >= 0) return y * width + x;
        }
        return -1;
    }
}

class PathFinder {
    static int[] dx = new int[] { 1, 0, -1, 0 };
    static int[] dy = new int[] { 0, 1, 0, -1 };
    public static int visited = 0;

    // The cells from start to goal, both included; empty when there is no way.
    public static List<int> Search(Grid g, int start, int goal) {
        Dictionary<int, int> from = new Dictionary<int, int>();
        Queue<int> open = new Queue<int>();
        open.Enqueue(start);
        from[start] = -1;
        visited = 0;
        while (open.Count > 0) {
            int cell = open.Dequeue();
            visited++;
            if (cell == goal) break;
            int x = cell % g.width;
            int y = cell / g.width;
            for (int d = 0; d < 4; d++) {
                int nx = x + dx[d];
                int ny = y + dy[d];
                int next = ny * g.width + nx;
                if (!g.Open(nx, ny) || from.ContainsKey(next)) continue;
                from[next] = cell;
                open.Enqueue(next);
            }
        }
        List<int> path = new List<int>();
        if (!from.ContainsKey(goal)) return path;
        for (int c = goal; c != -1; c = from[c]) path.Insert(0, c);
        return path;
    }
}

class Program {
    static string Show(Grid g, List<int> path) {
        List<string> steps = new List<string>();
        foreach (int c in path) steps.Add("(" + c % g.width + "," + c / g.width + ")");
        return string.Join(" ", steps.ToArray());
    }

    static void Main() {
        Grid g = new Grid(new string[] {
            "S..#....",
            ".#.#.##.",
            ".#...#..",
            ".####.#G",
            "........",
        });
        List<int> path = PathFinder.Search(g, g.Find('S'), g.Find('G'));
        trace(path.Count - 1, PathFinder.visited); // expect: trace:12,26
        trace(Show(g, path)); // expect: trace:(0,0) (0,1) (0,2) (0,3) (0,4) (1,4) (2,4) (3,4) (4,4) (5,4) (6,4) (7,4) (7,3)
        Grid walled = new Grid(new string[] { "S#.", "##G" });
        trace(PathFinder.Search(walled, walled.Find('S'), walled.Find('G')).Count, PathFinder.visited); // expect: trace:0,1
    }
}
