// ArrayList and Hashtable hold values of any type.
using System.Collections;
class Program {
    static void Main() {
        ArrayList a = new ArrayList();
        trace(a.Add(1), a.Add("two"), a.Add(3.5)); // expect: trace:0,1,2
        a.Insert(0, true);
        trace(a.Count, a[0], a[2], a.IndexOf("two"), a.Contains(3.5)); // expect: trace:4,True,two,2,True
        a.RemoveAt(0);
        a.Reverse();
        trace(a[0], a[2]); // expect: trace:3.5,1
        ArrayList nums = new ArrayList();
        nums.Add(3); nums.Add(1); nums.Add(2);
        nums.Sort();
        trace(nums[0], nums[1], nums[2]); // expect: trace:1,2,3
        Hashtable h = new Hashtable();
        h["k"] = 1;
        h[2] = "two";
        trace(h.Count, h["k"], h[2], h["missing"] == null, h.ContainsKey(2), h.Contains("k")); // expect: trace:2,1,two,True,True,True
        h.Remove("k");
        trace(h.Count); // expect: trace:1
    }
}
