/*
 * Checks a settings store that keeps typed values in one file, from the calls a game makes down to
 * the bytes on disk. The tests write with one store, save, and open a second store on the same
 * path, so what they read back has passed through the file. Others put damaged bytes, a folder or
 * a leftover temporary file in the way before a store is opened or saved. The fixture catches log
 * output, so a silent fallback to defaults can be told from one that warned. Nothing reaches the
 * file until save() is called.
 */
#include "engine/stored_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;

class StoredSettingsTest : public testing::Test {
protected:
    // The guard takes log_ by reference, so log_ must stay declared before guard_: it is then
    // built first and destroyed last.
    StoredSettingsTest() : guard_(log_) {}

    fs::path file() const { return dir_.path() / "settings.bin"; }
    std::vector<std::uint8_t> bytesOnDisk() const { return readFile(file()); }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before a store opens the file. Truncation matters when a shorter case follows a longer
    // one, since otherwise the old tail would remain.
    void writeBytes(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(file(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Errors and other severities are left out, so tests that expect an error read log_.entries()
    // directly.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : log_.entries())
            if (e.severity == LogSeverity::Warning) out.push_back(e.text);
        return out;
    }

    // A saved file with one value of each type.
    std::vector<std::uint8_t> savedSample() const {
        StoredSettings s(file());
        s.setInt(u"vqLastLoginServerId", 7);
        s.setFloat(u"volume", 0.75f);
        s.setString(u"vqLastLoginServer", u"一区 Alpha");
        EXPECT_TRUE(s.save());
        // The bytes are read while the store is still alive, so they come from save() and not from
        // anything a destructor might do.
        return bytesOnDisk();
    }

    test::TempDir dir_;
    CaptureLogSink log_;
    ScopedLogSink guard_;
};

// The values sit at the edges of each type: the lowest int, a fraction with no exact binary form,
// infinity, an empty text, and a text with a null inside. Floats are compared exactly, so a round
// trip through rounded decimal text would fail.
TEST_F(StoredSettingsTest, ValuesSurviveASaveAndAReload) {
    {
        StoredSettings s(file());
        s.setInt(u"vqpSE", 1);
        s.setInt(u"min", std::numeric_limits<std::int32_t>::min());
        s.setFloat(u"f", -0.1f);
        s.setFloat(u"inf", std::numeric_limits<float>::infinity());
        s.setString(u"UUID", u"abc");
        s.setString(u"empty", u"");
        // The length of 4 is needed because a view built from the bare literal would end at the
        // null, losing it and the x after it.
        s.setString(u"键", std::u16string_view(u"值\n\u0000x", 4));
        EXPECT_TRUE(s.save());
    }
    StoredSettings s(file());
    EXPECT_EQ(s.getInt(u"vqpSE"), 1);
    EXPECT_EQ(s.getInt(u"min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.getFloat(u"f"), -0.1f);
    EXPECT_EQ(s.getFloat(u"inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.getString(u"UUID"), u"abc");
    EXPECT_TRUE(s.hasKey(u"empty"));
    // The default "d" differs from the stored value, so an empty text that was mistaken for a
    // missing key would show up here.
    EXPECT_EQ(s.getString(u"empty", u"d"), u"");
    EXPECT_EQ(s.getString(u"键"), std::u16string(u"值\n\u0000x", 4));
    EXPECT_TRUE(warnings().empty());
}

// A getter converts nothing: a key held under another type counts as absent for that getter. One
// key has one value, so setting the int 5 over the text "5" leaves no text to find.
TEST_F(StoredSettingsTest, MissingKeysAndOtherTypesGiveTheDefault) {
    StoredSettings s(file());  // no file yet: empty, and no warning
    EXPECT_EQ(s.getInt(u"vqLastLoginServerId"), 0);
    EXPECT_EQ(s.getString(u"firstTimeActiveApp", u"1"), u"1");
    EXPECT_EQ(s.getFloat(u"x", 2.5f), 2.5f);
    s.setString(u"n", u"5");
    EXPECT_EQ(s.getInt(u"n", -1), -1);  // a text is no int
    EXPECT_EQ(s.getFloat(u"n", -1), -1);
    s.setInt(u"n", 5);  // a new type replaces the old
    EXPECT_EQ(s.getInt(u"n"), 5);
    EXPECT_EQ(s.getString(u"n", u"none"), u"none");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(StoredSettingsTest, DeletedKeysStayDeletedAfterASave) {
    {
        StoredSettings s(file());
        s.setInt(u"a", 1);
        s.setInt(u"b", 2);
        s.setInt(u"c", 3);
        s.deleteKey(u"b");
        // Deleting a key that does not exist is allowed and changes nothing.
        s.deleteKey(u"never there");
        EXPECT_FALSE(s.hasKey(u"b"));
        EXPECT_TRUE(s.save());
    }
    StoredSettings s(file());
    EXPECT_TRUE(s.hasKey(u"a"));
    EXPECT_FALSE(s.hasKey(u"b"));
    s.deleteAll();
    EXPECT_FALSE(s.hasKey(u"a"));
    EXPECT_TRUE(s.save());
    // This store is opened after the second save, so it shows that deleteAll() also removed "c"
    // from the file and not just from memory.
    EXPECT_FALSE(StoredSettings(file()).hasKey(u"c"));
}

// The changed store is still open while the disk is checked. A second store on the same path sees
// the old 7, so stores share the file but not their values in memory.
TEST_F(StoredSettingsTest, UnsavedChangesAreNotOnDisk) {
    const auto before = savedSample();
    StoredSettings s(file());
    s.setInt(u"vqLastLoginServerId", 8);
    EXPECT_EQ(bytesOnDisk(), before);
    EXPECT_EQ(StoredSettings(file()).getInt(u"vqLastLoginServerId"), 7);
}

// Loading is all or nothing. In several cases, such as the trailing byte, "volume" is intact in
// the file and must still not be returned. Each case also expects exactly one warning, naming the
// path and the reason.
TEST_F(StoredSettingsTest, ACorruptFileGivesDefaultsAndAWarning) {
    const auto good = savedSample();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string_view detail;
    };
    // Changes one byte in a copy of the good file. at() throws if the offset lies past the end, so
    // a shorter sample cannot turn into a stray write.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b.at(at) = value;
        return b;
    };
    // Appends bytes to a copy of the good file and leaves the entry count alone, so a case that
    // adds an entry must raise the count itself.
    auto plus = [&](std::vector<std::uint8_t> extra) {
        auto b = good;
        b.insert(b.end(), extra.begin(), extra.end());
        return b;
    };
    // The entries are in key order: "volume" (a float, its type at 12 and
    // its key from 17), then "vqLastLoginServer" and "vqLastLoginServerId".
    const Case cases[] = {
        {"garbage",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         msg::kSettingsBadHead},
        {"empty", {}, msg::kSettingsTruncated},
        {"bad type", with(12, 9), msg::kSettingsBadType},
        {"key not UTF-8", with(17, 0xFF), msg::kSettingsBadText},
        {"count too high", with(8, 4), msg::kSettingsTruncated},
        {"count too low", with(8, 2), msg::kSettingsTrailingBytes},
        {"trailing byte", plus({0}), msg::kSettingsTrailingBytes},
        {"key twice",
         [&] {
             // The last entry ("volume", a float) once more.
             auto b = plus({1, 6, 0, 0, 0, 'v', 'o', 'l', 'u', 'm', 'e', 0, 0, 0, 0});
             // The count at offset 8 goes from 3 to 4 to cover the added entry. Without this the
             // load would stop at trailing bytes and never meet the second "volume".
             b[8] = 4;
             return b;
         }(),
         msg::kSettingsDuplicateKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        writeBytes(c.bytes);
        StoredSettings s(file());
        EXPECT_FALSE(s.hasKey(u"vqLastLoginServer"));
        EXPECT_FALSE(s.hasKey(u"volume"));
        EXPECT_EQ(s.getInt(u"vqLastLoginServerId", -1), -1);
        const std::string expected =
            std::string(msg::kSettingsDamaged) + file().string() + ": " + std::string(c.detail);
        EXPECT_EQ(warnings(), std::vector<std::string>{expected});
    }
}

// Tries each length from 0 up to one byte short of the whole file. At one byte short the first two
// entries are complete, yet they must be dropped along with the cut one.
TEST_F(StoredSettingsTest, AFileCutAtAnyByteGivesDefaultsNeverAPart) {
    const auto good = savedSample();
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        log_.clear();
        writeBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
        StoredSettings s(file());
        EXPECT_FALSE(s.hasKey(u"vqLastLoginServer"));
        EXPECT_FALSE(s.hasKey(u"vqLastLoginServerId"));
        EXPECT_EQ(warnings().size(), 1u);
    }
    // The whole file still loads.
    writeBytes(good);
    EXPECT_EQ(StoredSettings(file()).getString(u"vqLastLoginServer"), u"一区 Alpha");
}

// Damage found on loading does not block the store: it starts empty, takes new values and may
// overwrite the bad file.
TEST_F(StoredSettingsTest, ADamagedFileIsReplacedByTheNextSave) {
    writeBytes({'x'});
    StoredSettings s(file());
    s.setInt(u"k", 3);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(StoredSettings(file()).getInt(u"k"), 3);
}

// Loading reads just the settings file, so the unfinished temporary beside it changes no value and
// causes no warning.
TEST_F(StoredSettingsTest, ATemporaryFileLeftByAnInterruptedSaveIsIgnored) {
    const auto good = savedSample();
    // A save that died half way left its temporary file behind.
    std::ofstream(temporaryPathFor(file()), std::ios::binary) << "ZKPREFS1\x05";
    StoredSettings s(file());
    EXPECT_EQ(s.getInt(u"vqLastLoginServerId"), 7);
    EXPECT_TRUE(warnings().empty());
    // The next save writes over it and leaves none.
    s.setInt(u"vqLastLoginServerId", 9);
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(fs::exists(temporaryPathFor(file())));
    EXPECT_EQ(StoredSettings(file()).getInt(u"vqLastLoginServerId"), 9);
}

// The store holds 1 in memory while the file keeps 7. A failed save is reported twice, by the
// false result and by one error in the log.
TEST_F(StoredSettingsTest, ASaveThatCannotWriteKeepsTheOldFileAndSaysSo) {
    savedSample();
    // The temporary file's place is taken by a folder, so the save fails
    // before the settings file is touched.
    fs::create_directory(temporaryPathFor(file()));
    StoredSettings s(file());
    s.setInt(u"vqLastLoginServerId", 1);
    EXPECT_FALSE(s.save());
    const auto entries = log_.entries();
    // Counts entries of any severity, so this also shows that loading the good file logged
    // nothing.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverity::Error);
    EXPECT_TRUE(entries[0].text.starts_with(std::string(msg::kSettingsNotSaved) +
                                            std::string(msg::kCannotWriteFile)))
        << entries[0].text;
    EXPECT_EQ(StoredSettings(file()).getInt(u"vqLastLoginServerId"), 7);
}

TEST_F(StoredSettingsTest, AnUnreadableFileGivesDefaultsAndAWarning) {
    // A path that exists but cannot be read as a file gets a warning, whereas a missing file is
    // silent.
    fs::create_directory(file());  // a folder where the file should be
    StoredSettings s(file());
    EXPECT_FALSE(s.hasKey(u"x"));
    const auto w = warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_TRUE(w[0].starts_with(std::string(msg::kSettingsUnreadable))) << w[0];
}

// Scopes nest: the inner one takes over storedSettings() and its end brings back the outer store.
// The stores are declared before their scopes so that they outlive them, and the addresses are
// compared because two empty stores would look alike.
TEST_F(StoredSettingsTest, TheProcessWideStoreCanBeReplaced) {
    StoredSettings outer(file());
    StoredSettings inner(dir_.path() / "other.bin");
    ScopedStoredSettings outerScope(outer);
    {
        ScopedStoredSettings scope(inner);
        EXPECT_EQ(&storedSettings(), &inner);
        storedSettings().setInt(u"k", 1);
    }
    EXPECT_EQ(&storedSettings(), &outer);
    EXPECT_EQ(inner.getInt(u"k"), 1);
    EXPECT_FALSE(outer.hasKey(u"k"));
}

}  // namespace
}  // namespace zoka::engine
