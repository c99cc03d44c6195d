// Helpers that reach the engine: markup, random numbers, positions and
// permissions, as scripts call them.
using System;
class Program {
    static void Main() {
        trace(Main.StripSymbols("[ff0000]red[-] [b]x"), Main.StripSymbols(null) == null);
        // expect: trace:red [b]x,True
        trace(GlobalData.RandomRange(3, 4), GlobalData.RandomRange(2.5f, 2.5f));
        // expect: trace:3,2.5

        Node a = new Node("a");
        Node from = new Node("from");
        from.parent = a;
        Node to = new Node("to");
        var p = Main.ConvertPosition(from, to);
        trace(p.x, p.y, p.z);
        // expect: trace:0,0,0
        try { Main.ConvertPosition(null, to); } catch (NullReferenceException e) { trace("null object"); }
        // expect: trace:null object

        trace(Main.HasUserAuthorizedPermission("android.permission.CAMERA"));
        // expect: trace:False
        Main.RequestUserPermission("android.permission.CAMERA");
        Frames.Run(1, 0.1f);
        trace(Main.HasUserAuthorizedPermission("android.permission.CAMERA"));
        // expect: trace:False
    }
}
