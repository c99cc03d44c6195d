// The local patch cache over days: records stored as "path,day" joined by
// "|", read once, expired files deleted, bad records skipped.

#include "login/ab_cache.h"

#include <filesystem>

#include "shell/diverse_platform_path.h"
#include "tests/login/login_fixtures.h"

namespace zoka::login {
namespace {

using test::u8;

constexpr std::int32_t kJan1st2024 = 738885;

class ABCacheTest : public test::LoginTest {
protected:
    std::u16string stored() { return settings().getString(ABCache::kSettingKey); }
    // A file of the local data folder, made, and its path as the cache holds it.
    std::u16string localFile(const std::string& name) {
        test::ClientFolders::writeText(dirs.local() / name, "x");
        return DiversePlatformPath::GetLocalDataPath() + utf8ToUtf16(name);
    }
    // The records as the stored setting is read again by a fresh process.
    std::vector<ABCache::Record> reread() {
        // Reset drops the records held in memory, so the next Records() has to parse the stored
        // setting again.
        ABCache::Reset();
        return ABCache::Records();
    }
};

// The stored number is the expiry day, not the day of adding: 738885 + 10 = 738895.
TEST_F(ABCacheTest, AddStoresTheDayTenDaysOnAndSaves) {
    ABCache::Add(u"/d/a.ab", kJan1st2024);
    EXPECT_EQ(stored(), u"/d/a.ab,738895");
    // Saved to the file, not only set.
    engine::StoredSettings again(settings().file());
    EXPECT_EQ(again.getString(ABCache::kSettingKey), u"/d/a.ab,738895");
}

// The third Add replaces the first record instead of adding a second one for the path: 738885 + 3
// + 10 = 738898, placed after b.ab.
TEST_F(ABCacheTest, AddOfAKnownPathMovesItToTheEndWithAFreshDay) {
    ABCache::Add(u"/d/a.ab", kJan1st2024);
    ABCache::Add(u"/d/b.ab", kJan1st2024);
    ABCache::Add(u"/d/a.ab", kJan1st2024 + 3);
    EXPECT_EQ(stored(), u"/d/b.ab,738895|/d/a.ab,738898");
}

TEST_F(ABCacheTest, ClearDeletesOnTheDayAfterTheExpiryDayAndKeepsOnIt) {
    const std::u16string path = localFile("a.ab");
    ABCache::Add(path, kJan1st2024);
    // This is the expiry day itself, 738895, and the file must survive it; the comparison is
    // strict, so 738896 is the first day that deletes.
    ABCache::Clear(kJan1st2024 + 10);
    EXPECT_TRUE(std::filesystem::exists(dirs.local() / "a.ab"));
    EXPECT_EQ(ABCache::Records().size(), 1u);
    ABCache::Clear(kJan1st2024 + 11);
    EXPECT_FALSE(std::filesystem::exists(dirs.local() / "a.ab"));
    EXPECT_TRUE(ABCache::Records().empty());
    EXPECT_EQ(stored(), u"");
}

TEST_F(ABCacheTest, StoredRecordsAreReadAndBadOnesSkipped) {
    // An empty record, as between "||", is dropped without a warning. The day is what follows the
    // last comma, so a path may contain commas, and spaces around the number are accepted. For a
    // repeated path the first record wins, and a record with no path is refused.
    settings().setString(ABCache::kSettingKey,
                         u"/d/a.ab,738890||/d/nocomma|/d/b,c.ab,738891|/d/bad.ab,12x|"
                         u"/d/a.ab,1|,5|/d/c.ab, 738892 ");
    const std::vector<ABCache::Record> expected = {
        {u"/d/a.ab", 738890}, {u"/d/b,c.ab", 738891}, {u"/d/c.ab", 738892}};
    EXPECT_EQ(ABCache::Records(), expected);
    EXPECT_EQ(
        warnings(),
        (test::Lines{"ABCache record skipped: /d/nocomma", "ABCache record skipped: /d/bad.ab,12x",
                     "ABCache record skipped: /d/a.ab,1", "ABCache record skipped: ,5"}));
}

TEST_F(ABCacheTest, AClearBeforeAnyAddKeepsTheStoredRecords) {
    settings().setString(ABCache::kSettingKey, u"/d/old.ab,738895|/d/new.ab,738999");
    // Day 738905 is past 738895 but not past 738999. Clear must load the setting before it writes
    // it back, or the record that is still valid would be lost.
    ABCache::Clear(kJan1st2024 + 20);
    EXPECT_EQ(stored(), u"/d/new.ab,738999");
    ABCache::Add(u"/d/more.ab", kJan1st2024 + 20);
    EXPECT_EQ(reread(), (std::vector<ABCache::Record>{{u"/d/new.ab", 738999},
                                                      {u"/d/more.ab", kJan1st2024 + 30}}));
}

TEST_F(ABCacheTest, AFileThatCannotBeDeletedIsLoggedAndTheSequenceGoesOn) {
    const std::u16string kept = localFile("b.ab");
    // The record that fails comes first, so the deletion of b.ab shows that the loop went on after
    // it.
    ABCache::Add(u"/outside/the/folders.ab", kJan1st2024);
    ABCache::Add(kept, kJan1st2024);
    ABCache::Clear(kJan1st2024 + 11);
    EXPECT_FALSE(std::filesystem::exists(dirs.local() / "b.ab"));
    const test::Lines w = warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_TRUE(w[0].starts_with("ABCache delete failed: /outside/the/folders.ab: ")) << w[0];
    // The failed record is dropped as well, so its deletion is not tried again at the next Clear.
    EXPECT_EQ(stored(), u"");
}

TEST_F(ABCacheTest, AnEmptyOrMissingSettingGivesNoRecords) {
    EXPECT_TRUE(ABCache::Records().empty());
    settings().setString(ABCache::kSettingKey, u"");
    // The Records() call above may have left its result in memory, so the empty setting is checked
    // through a fresh read.
    EXPECT_TRUE(reread().empty());
    EXPECT_TRUE(warnings().empty());
}

}  // namespace
}  // namespace zoka::login
