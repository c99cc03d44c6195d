// A generic keyword over a type nobody registered does not compile.
using System.Collections.Generic;
class Program {
    static void Main() {
        List<Frobnicator> l = new List<Frobnicator>(); // expect error: (ZLScript)类型未注册:Frobnicator
        // expect error: generic keyword with an argument that is no registered type: List<Frobnicator>@line5
        trace(l);
    }
}
