// A declaration of a generic type nobody registered reads as comparisons,
// which are no place to assign to; the error names the line.
using System.Collections.Generic;
class Program {
    static void Main() {
        int count = 0;
        Heap<int> s = new Heap<int>(); // expect error: 非法的Member Set表达式Math2ValueLogic|amoreb@line7
        trace(count);
    }
}
