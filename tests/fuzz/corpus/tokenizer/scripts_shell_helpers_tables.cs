// The store's table lists reach scripts with their element types, so
// scripts can count and index them.
using System;
using System.Collections.Generic;
class Program {
    static void Main() {
        GlobalData store = Main.globalData;
        trace(store.GetKeysAsInt("missing").Count, store.GetKeyPairs("missing").Count);
        // expect: trace:0,0
        trace(store.GetCsvIntList("missing", "k", "c").Count, store.GetCsvFloatList("missing", "k", "c").Count);
        // expect: trace:0,0
        store.loadCsv("ST_Localization", "MSG_KEY");
        List<string> day = store.GetCsvStringList("ST_Localization", "MSG_DAY", "MSG_CONTENT");
        trace(day.Count, day[0]);
        // expect: trace:1,DAY
    }
}
