// The account records: per server id the level, head icon and name of the
// role the channel account last used, kept apart for each account.

#include <gtest/gtest.h>

#include "core/utf.h"
#include "engine/stored_settings.h"
#include "login/user_system.h"
#include "shell/global_data.h"
#include "shell/main.h"
#include "tests/support/temp_dir.h"

namespace zoka::login {
namespace {

using Records = std::map<std::int32_t, std::u16string>;

// The stored text is a comma-separated list of server:level:head:name, and the map keeps the part
// after the server id. An entry is dropped when it has fewer than four fields, when its id is not
// a number or does not fit 32 bits (99999999999), or when that id was already read. An empty name
// still counts as a field.
TEST(UserSystemRecords, ReadingKeepsFourFieldEntriesAndTheFirstOfEachServer) {
    const struct {
        const char16_t* stored;
        Records records;
    } cases[] = {
        {u"5:12:h3:Ann,5:99:h9:Bob,7:3:h1", {{5, u"12:h3:Ann"}}},
        {u"", {}},
        {u"1:2:h:A:B", {{1, u"2:h:A:B"}}},  // a ":" stays in the name
        {u"x:2:h:A,,3:4:h:C", {{3, u"4:h:C"}}},
        {u"-2:1:h:N,99999999999:1:h:M", {{-2, u"1:h:N"}}},
        {u"4:1:h:", {{4, u"1:h:"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserSystem::Parse(c.stored), c.records) << utf16ToUtf8(c.stored);
}

// Gives each test a settings file in its own directory. The member order matters: settings_ needs
// the path from dir_, scoped_ needs settings_, and destruction runs the other way round.
class UserSystemStore : public ::testing::Test {
protected:
    UserSystemStore() : settings_(dir_.path() / "settings.bin"), scoped_(settings_) {
        UserSystem::mUid.clear();
        UserSystem::loginedAccountLvAndHeadicon.clear();
    }
    // These statics outlive the fixture, so values left in them would reach the next test.
    ~UserSystemStore() override {
        UserSystem::mUid.clear();
        UserSystem::loginedAccountLvAndHeadicon.clear();
        Main::globalData()->serverID = 0;
    }
    test::TempDir dir_;
    engine::StoredSettings settings_;
    engine::ScopedStoredSettings scoped_;
};

TEST_F(UserSystemStore, EachAccountKeepsItsOwnRoles) {
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_one");
    Main::globalData()->serverID = 5;
    UserSystem::SetLoginedAccountLvAndHeadicon(12, u"h3", u"p", u"x", u"Ann");
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_two");
    EXPECT_TRUE(UserSystem::loginedAccountLvAndHeadicon.empty());
    // The server id is still 5, and the entry is saved under the account loaded last, so Ann's
    // record is untouched.
    UserSystem::SetLoginedAccountLvAndHeadicon(40, u"h7", u"p", u"x", u"Bob");
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_one");
    EXPECT_EQ(UserSystem::loginedAccountLvAndHeadicon, (Records{{5, u"12:h3:Ann"}}));
    EXPECT_EQ(utf16ToUtf8(UserSystem::mUid), "A_3_one");
    // Saved: a fresh read of the file has both.
    engine::StoredSettings reread(dir_.path() / "settings.bin");
    EXPECT_EQ(reread.getString(UserSystem::StoredKeyOf(u"A_3_two")), u"5:40:h7:Bob");
}

// A ":" in the head icon becomes "_" and a "," in the name becomes "，", since either would split
// the entry. The ":" in the name can stay because the name is the last field.
TEST_F(UserSystemStore, ANameWithSeparatorsCannotBreakTheRecord) {
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_one");
    Main::globalData()->serverID = 5;
    UserSystem::SetLoginedAccountLvAndHeadicon(12, u"h:3", u"", u"", u"A,n:n");
    Main::globalData()->serverID = 7;
    UserSystem::SetLoginedAccountLvAndHeadicon(2, u"h1", u"", u"", u"Bo");
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_one");
    EXPECT_EQ(UserSystem::loginedAccountLvAndHeadicon,
              (Records{{5, u"12:h_3:A，n:n"}, {7, u"2:h1:Bo"}}));
}

TEST_F(UserSystemStore, SettingReplacesTheServersEntry) {
    UserSystem::LoadLoginedAccountLvAndHeadicon(u"A_3_one");
    Main::globalData()->serverID = 5;
    UserSystem::SetLoginedAccountLvAndHeadicon(1, u"h", u"", u"", u"N");
    UserSystem::SetLoginedAccountLvAndHeadicon(2, u"h", u"", u"", u"N");
    // Compares the raw text: a second entry for server 5 would show here, while Parse would keep
    // only the first.
    EXPECT_EQ(engine::storedSettings().getString(UserSystem::StoredKeyOf(u"A_3_one")), u"5:2:h:N");
}

}  // namespace
}  // namespace zoka::login
