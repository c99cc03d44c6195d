// Breadth-first search over a grid of walkable cells.
// Cells are numbered row * width + column; -1 marks "no path".
class PathFinder
{
    private int width;
    private int height;
    private bool[] walkable;

    public PathFinder(int w, int h)
    {
        width = w;
        height = h;
        walkable = new bool[w * h];
        for (int i = 0; i < w * h; i++) walkable[i] = true;
    }

    public void Block(int x, int y) { walkable[y * width + x] = false; }

    private bool Open(int x, int y)
    {
        return x >= 0 && y >= 0 && x < width && y < height && walkable[y * width + x];
    }

    public List<int> Find(int from, int to)
    {
        int[] previous = new int[width * height];
        for (int i = 0; i < previous.Length; i++) previous[i] = -1;
        List<int> queue = new List<int>();
        queue.Add(from);
        previous[from] = from;
        int head = 0;
        while (head < queue.Count) {
            int cell = queue[head++];
            if (cell == to) break;
            int x = cell % width, y = cell / width;
            int[] dx = new int[] { 1, -1, 0, 0 };
            int[] dy = new int[] { 0, 0, 1, -1 };
            for (int d = 0; d < 4; d++) {
                int nx = x + dx[d], ny = y + dy[d];
                if (!Open(nx, ny)) continue;
                int next = ny * width + nx;
                if (previous[next] != -1) continue;
                previous[next] = cell;
                queue.Add(next);
            }
        }
        List<int> path = new List<int>();
        if (previous[to] == -1) return path;
        for (int c = to; c != from; c = previous[c]) path.Insert(0, c);
        path.Insert(0, from);
        return path;
    }

    public double Distance(int a, int b)
    {
        double dx = a % width - b % width;
        double dy = a / width - b / width;
        return Math.Sqrt(dx * dx + dy * dy) * 1.0;
    }
}
