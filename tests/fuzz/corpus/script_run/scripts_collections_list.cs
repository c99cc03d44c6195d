// List<T>: adding, ranges, order, and searches.
using System.Collections.Generic;
class Program {
    static void Main() {
        List<int> l = new List<int>();
        l.Add(5); l.Add(3); l.Add(8); l.Add(1);
        l.AddRange(new int[] { 9, 3 });
        trace(l.Count, l[0], l[5], l.IndexOf(3), l.LastIndexOf(3), l.IndexOf(3, 2), l.Contains(8)); // expect: trace:6,5,3,1,5,5,True
        l.Sort();
        trace(l[0], l[1], l[2], l[3], l[4], l[5]); // expect: trace:1,3,3,5,8,9
        l.Reverse();
        trace(l[0], l[5], l.BinarySearch(4)); // expect: trace:9,1,-1
        List<int> mid = l.GetRange(1, 3);
        trace(mid.Count, mid[0], mid[2]); // expect: trace:3,8,3
        l.RemoveRange(0, 2);
        l.InsertRange(1, new int[] { 7, 7 });
        l.Insert(0, 4);
        l.RemoveAt(l.Count - 1);
        trace(l.Count, l[0], l[1], l[2], l[3], l.Remove(7), l.Remove(42)); // expect: trace:6,4,5,7,7,True,False
        int[] copy = l.ToArray();
        l.Clear();
        trace(copy.Length, copy[1], l.Count); // expect: trace:5,5,0
    }
}
