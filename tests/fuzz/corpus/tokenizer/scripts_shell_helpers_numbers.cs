// Number texts and 32-bit arithmetic of the store and the central
// behaviour, called by name as the deployed scripts call them. The words
// come from the test's table: D1..D9, T(en), H(undred), K (thousand),
// W (ten thousand), Y (hundred million), M(inus).
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        trace(Main.NumberToChinese(0), Main.NumberToChinese(105), Main.NumberToChinese(10001));
        // expect: trace:,D1HD5,D1WD1
        trace(Main.NumberToChinese(1000000), Main.NumberToChinese(-12));
        // expect: trace:D1HW,MD1TD2
        trace(Main.NumberToChinese(-2147483648));
        // expect: trace:MD1HW
        trace(GlobalData.FormatBigNumber(9999), GlobalData.FormatBigNumber(123456));
        // expect: trace:9999,12W
        trace(GlobalData.GetStringByCent2Dollar(105), GlobalData.GetStringByCent2Dollar(200));
        // expect: trace:$1.05,$2
        trace(GlobalData.GetStringByCent2Dollar(-150));
        // expect: trace:$-1.-50

        trace(GlobalData.ShiftLeft(1, 33), GlobalData.ShiftLeft(1, -1), GlobalData.ShiftRight(-8, 33));
        // expect: trace:2,-2147483648,-4
        uint high = 2147483648;
        trace(GlobalData.ShiftRight(high, 33), GlobalData.BitNot(high), GlobalData.BitAnd(-1, 6));
        // expect: trace:1073741824,2147483647,6

        List<int> numbers = new List<int>();
        trace(GlobalData.Sum(numbers), GlobalData.Average(numbers));
        // expect: trace:0,0
        numbers.Add(2147483647);
        numbers.Add(1);
        trace(GlobalData.Sum(numbers), GlobalData.Average(numbers));
        // expect: trace:-2147483648,-1073741824

        trace(GlobalData.GetShengpingValue(2, 5), GlobalData.GetJuexingValue(3, 1), GlobalData.GetShengjiValue(0, 9));
        // expect: trace:35,27,9
        trace(GlobalData.GetShengpingValue(65536, 1), GlobalData.GetJuexingValue(65536, 1));
        // expect: trace:-2147319808,294912
    }
}
