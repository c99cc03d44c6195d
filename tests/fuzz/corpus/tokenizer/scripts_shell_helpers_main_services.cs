// The central behaviour's boxes, mask, tips, cooldown and sound switches as
// scripts reach them; the boxes and the mask are the test's own templates.
using System;
class Program {
    static void Main() {
        // A one-button box without the anchor is still made; a two-button
        // box with a behaviour of its own and no anchor is not.
        Main.ShowMessageBoxScript("OnOk", "MSG_HELLO", null);
        Node first = Main.messageBoxGo;
        trace(first != null, Main.IsAlive(first));
        // expect: trace:True,True
        Main.ShowMessageBox("second");
        Frames.Run(1, 0.1f);
        trace(Main.IsAlive(first), Main.messageBoxGo != null);
        // expect: trace:False,True
        Main.CloseMessageBox();
        trace(Main.messageBoxGo == null);
        // expect: trace:True
        Main.ShowConfirmBoxScript("OnOk", null, "MSG_ASK", "", "", null);
        Main.SetConfirmBoxCancelFunc("OnNo");
        trace(Main.messageBoxGo != null);
        // expect: trace:True

        // The mask, and the cooldown on game time.
        Main.ShowWaiting(-1, true);
        trace(Main.goWaitting != null);
        // expect: trace:True
        Main.HideWaiting(false);
        trace(Main.goWaitting == null);
        // expect: trace:True
        Main.StartClickCooldown();
        trace(Main.isClickReady);
        // expect: trace:False
        Frames.Run(4, 0.1f);
        trace(Main.isClickReady);
        // expect: trace:True

        // Tips without the anchor leave the gate where it was.
        Main.ShowTips("MSG_TIP");
        Main.ShowTopTips(null);
        trace(Main.nextShowTipsBoxTime);
        // expect: trace:0

        // The switches are stored; without sources nothing plays.
        Main.SetSoundMute(true);
        Main.SetMusicMute(false);
        trace(Main.IsSoundMute(), Main.IsMusicMute());
        // expect: trace:True,False
        Main.SetSoundMute(false);
        Main.PlaySound("hit");
        Main.PlaySound("hit", 0.5f);
        Main.PlayLoopSound("rain");
        Main.StopLoopSound("rain");
        Main.PlaySoundOnMain(null);
        Frames.Run(6, 0.1f);
        trace("played");
        // expect: trace:played
    }
}
