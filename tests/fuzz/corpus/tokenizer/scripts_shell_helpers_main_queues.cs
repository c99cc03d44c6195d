// The central behaviour's fields, queues and object helpers as scripts
// reach them; Frames.Run(count, seconds) steps the engine.
using System;
class Program {
    static void Main() {
        trace(Main.instance != null, Main.idleSeconds, Main.heartbeatInterval, Main.heartbeatTimeout);
        // expect: trace:True,-1E+10,-1,5
        trace(Main.soundKey, Main.musicKey, Main.isClickReady, Main.selectedLanguageCantChange);
        // expect: trace:vqpSE,vqpBGM,True,2
        // This Main has no sound objects; the first start is the fixture's.
        trace(Main.m_HadInitialize, Main.soundSources.Length, Main.musicSource == null, Main.gMusicControl == null);
        // expect: trace:True,0,True,True

        // Queued destruction happens in the late frame of the same frame.
        Node parent = new Node("parent");
        Node a = new Node("a");
        a.parent = parent;
        Node b = new Node("b");
        b.parent = parent;
        GlobalData.ClearChildrenSafe(parent);
        trace(Main.IsAlive(a), Main.IsDestroyed(b));
        // expect: trace:True,False
        Frames.Run(1, 0.1f);
        trace(Main.IsAlive(a), Main.IsDestroyed(b), parent.childCount, Main.IsAlive(parent));
        // expect: trace:False,True,0,True
        Node none = null;
        trace(Main.IsDestroyed(none), Main.IsAlive(none));
        // expect: trace:True,False
        Main.DestoryDelay(null, 0);
        try { GlobalData.ClearChildren(null); } catch (NullReferenceException e) { trace("null transform"); }
        // expect: trace:null transform
        // A call without a behaviour is dropped quietly when due.
        Main.DelayMemberCallIgnoreTimeScale(null, "Nobody", 1, 0);
        Frames.Run(1, 0.1f);

        // The unscaled queue runs while game time stands still.
        Time.timeScale = 0;
        Node effect = new Node("effect");
        Main.DestoryIgnoreTimeScaleDelay(effect, 0.45f);
        Frames.Run(4, 0.1f);
        trace(Main.IsAlive(effect));
        // expect: trace:True
        Frames.Run(1, 0.1f);
        trace(Main.IsAlive(effect));
        // expect: trace:False
        Time.timeScale = 1;

        // Due together: the last queued first; the scaled form on the instance.
        Node holder = new Node("holder");
        FakeScript s = Frames.AddScript(holder);
        Main.DelayMemberCallIgnoreTimeScale(s, "None", 0);
        Main.DelayMemberCallIgnoreTimeScale(s, "One", 1, 0);
        Main.DelayMemberCallIgnoreTimeScale(s, "Ten", 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten", 0);
        Main.instance.DelayMemberCall(s, "Scaled", "x", null, 0.25f);
        Frames.Run(1, 0.1f);
        trace(s.calls);
        // expect: trace:Ten(1,2,3,4,5,6,7,8,9,ten);One(1);None();
        Frames.Run(2, 0.1f);
        trace(s.calls);
        // expect: trace:Ten(1,2,3,4,5,6,7,8,9,ten);One(1);None();Scaled(x,null);

        Main.DestoryDelay(holder, 0);
        Frames.Run(1, 0.1f);
        trace(Main.IsDestroyed(s), Main.IsAlive(holder));
        // expect: trace:True,False
    }
}
