// Message boxes whose buttons run a script's delegate: a lambda, a
// function, or nothing.
using System;
class Program {
    static void Confirmed() { trace("confirmed by function"); }

    static void Main() {
        Node anchor = new Node("MainCenterRoot");
        Main.ShowMessageBox("one", () => { trace("confirmed"); });
        trace(Frames.BoxText());
        // expect: trace:MessageBox(|one|)
        Frames.ClickBox(true);
        // expect: trace:confirmed
        trace(Main.messageBoxGo == null);
        // expect: trace:True

        Main.ShowMessageBox("T", "M", "B", Confirmed);
        Frames.ClickBox(true);
        // expect: trace:confirmed by function
        Main.ShowMessageBox("T", "M", "B", null);
        Frames.ClickBox(true);

        Main.ShowConfirmBox("ask", () => { trace("ok"); });
        trace(Frames.BoxText());
        // expect: trace:MessageBox2(|ask||)
        Frames.ClickBox(false);
        Main.ShowConfirmBox("ask", () => { trace("ok"); }, () => { trace("cancel"); });
        Frames.ClickBox(false);
        // expect: trace:cancel
        Main.ShowConfirmBox("T", "ask", "Y", "N", () => { trace("ok"); }, null);
        trace(Frames.BoxText());
        // expect: trace:MessageBox2(T|ask|Y|N)
        Frames.ClickBox(true);
        // expect: trace:ok
        Frames.ClickBox(true);
        trace(Main.messageBoxGo == null);
        // expect: trace:True
    }
}
