#pragma once
// A localisation table for the tests of the number and duration texts: each
// word the helpers look up gets a short text of its own, so a result shows
// which keys it used and in what order.
//
//   MSG_CN_NUM1 .. MSG_CN_NUM9   D1 .. D9
//   MSG_CN_NUM10 / 100 / 1000    T / H / K
//   MSG_CN_NUM10000              W
//   MSG_CN_NUM100000000          Y
//   "MSG_CN_NUM -"               M
//   MSG_DAY                      DAY
//   MSG_BAOHUFEI_HOUR / _MINUTE  h / m
//   MSG_SECOND                   s
//
// The table is the central store's, loaded from this test's resources, with
// the server offsets at zero and no rename tables.

#include <string>

#include "shell/global_data.h"
#include "shell/main.h"
#include "tests/shell/table_sources.h"

namespace zoka::test {

class ShellWords : public TableSources {
protected:
    ShellWords() {
        GlobalData::ClearRenameTables();
        GlobalData::serviceTimeDiff.store(0);
        Main::serverTimeDiff.store(0);
        std::string csv = "MSG_KEY,MSG_CONTENT\n";
        for (int d = 1; d <= 9; ++d)
            csv += "MSG_CN_NUM" + std::to_string(d) + ",D" + std::to_string(d) + "\n";
        csv +=
            "MSG_CN_NUM10,T\nMSG_CN_NUM100,H\nMSG_CN_NUM1000,K\nMSG_CN_NUM10000,W\n"
            "MSG_CN_NUM100000000,Y\nMSG_CN_NUM -,M\nMSG_DAY,DAY\nMSG_BAOHUFEI_HOUR,h\n"
            "MSG_BAOHUFEI_MINUTE,m\nMSG_SECOND,s\n";
        loadWords(csv);
    }
    ~ShellWords() override {
        GlobalData::serviceTimeDiff.store(0);
        Main::serverTimeDiff.store(0);
    }

    // A table with no words: every key shows as itself.
    void noWords() { loadWords("MSG_KEY,MSG_CONTENT\n"); }

private:
    void loadWords(const std::string& csv) {
        writeResource("CSV/ST_Localization.csv", csv);
        Main::globalData()->Initialize();
    }
};

}  // namespace zoka::test
