// 计分板
class Score {
    List<int> points = new List<int>();
    public void Add(int p) { if (p > 0 & p < 100) points.Add(p); }
    string Show() { return "总分:\t" + Sum<int>(points) + '\n'; }
    float half = 0.5f; // 一半
    ^unknown
}
