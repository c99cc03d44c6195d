/*
 * Checks the bundle format from both ends: bundles made by BundleWriter, and bundles laid out byte
 * by byte to hold what a broken file may claim. Both kinds go through Bundle::openBytes, which
 * either gives a usable bundle or throws a BundleError whose text the tests compare exactly. The
 * byte offsets patched in some tests depend on the layout that rawBundle spells out, and on the
 * sample's first entry having a one-letter name. The last test feeds in cut and randomly altered
 * bytes.
 */
#include "engine/bundle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <random>

#include "core/utf.h"

namespace zoka::engine {
namespace {

// The order matters: MalformedFilesAreRefused patches fixed positions that belong to the first
// entry, "a".
std::vector<std::uint8_t> sample() {
    const std::uint8_t raw[] = {0, 1, 2, 255};
    BundleWriter w;
    // The byte-order mark and "beta" are separate literals because a hex escape takes in all the
    // hex digits that follow, and "be" would be read as part of the last escape.
    w.addText("a", "alpha")
        .add("raw", AssetType::Bytes, raw)
        .addText("b",
                 "\xEF\xBB\xBF"
                 "beta");
    return w.bytes();
}

TEST(Bundle, LoadsTheAssetsItWasWrittenWith) {
    Ref<Bundle> b = Bundle::openBytes(sample());
    EXPECT_TRUE(b->contains("a"));
    EXPECT_TRUE(b->contains("raw"));
    EXPECT_FALSE(b->contains("A"));  // names match exactly
    EXPECT_FALSE(b->contains("c"));
    Ref<TextAsset> a = b->load("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), u"alpha");
    EXPECT_EQ(a->type(), AssetType::Text);
    EXPECT_EQ(b->load("a"), a);  // one object per asset
    const auto raw = b->load("raw")->bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()),
              (std::vector<std::uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(b->load("b")->text(), u"beta");  // the byte-order mark is not text
    EXPECT_EQ(b->load("nope"), nullptr);
    std::vector<std::string> names;
    for (const auto& t : b->allTextAssets()) names.push_back(t->name());
    // "raw" is missing from the list because it was written as bytes.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(Bundle, UnloadForgetsTheContentsAndMayDestroyLoadedAssets) {
    Ref<Bundle> keep = Bundle::openBytes(sample());
    Ref<TextAsset> kept = keep->load("a");
    keep->unload(false);
    EXPECT_TRUE(keep->isUnloaded());
    EXPECT_FALSE(keep->contains("a"));
    EXPECT_EQ(keep->load("a"), nullptr);
    EXPECT_TRUE(keep->allTextAssets().empty());
    // The asset outlives the bundle's contents when unload is told to leave loaded objects alone.
    EXPECT_EQ(kept->text(), u"alpha");

    Ref<Bundle> drop = Bundle::openBytes(sample());
    Ref<TextAsset> dropped = drop->load("a");
    drop->unload(true);
    EXPECT_TRUE(dropped->isDestroyed());
    EXPECT_EQ(dropped->text(), u"");
}

TEST(Bundle, OpensFromAFile) {
    // mkstemp writes the chosen name into this array, so it must be writable. The call also opens
    // the file; the descriptor is closed because the bundle is written by name.
    char name[] = "/tmp/zoka-bundle-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    BundleWriter w;
    w.addText("x", "1");
    w.writeFile(name);
    EXPECT_EQ(Bundle::openFile(name)->load("x")->text(), u"1");
    std::remove(name);
    EXPECT_THROW(Bundle::openFile(name), BundleError);
}

TEST(Bundle, MalformedFilesAreRefused) {
    std::vector<std::uint8_t> badVersion = sample();
    // The head takes bytes 0 to 7 and the version, low byte first, starts at 8, so this turns
    // version 1 into 2.
    badVersion[8] = 2;
    BundleWriter dup;
    // The writer takes a repeated name without complaint; it is opening the bytes that refuses it.
    dup.addText("a", "1").addText("a", "2");
    std::vector<std::uint8_t> badType = sample();
    // The index starts at 16, after head, version and entry count. Four bytes of name length and
    // the one byte of "a" put the type at 21.
    badType[16 + 4 + 1] = 7;  // the type byte of the first entry
    // The first entry's data offset, then its size, pointing far past the data.
    std::vector<std::uint8_t> farOffset = sample();
    // The offset follows the type byte and fills 22 to 25; the size fills 26 to 29.
    std::fill_n(farOffset.begin() + 22, 4, 0xFF);
    std::vector<std::uint8_t> hugeSize = sample();
    std::fill_n(hugeSize.begin() + 26, 4, 0xFF);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    const Case cases[] = {
        {{}, "bundle index runs past the end of the file"},
        {badVersion, "not a bundle (bad head or version)"},
        {dup.bytes(), "bundle holds a name twice: a"},
        {badType, "bundle asset has an unknown type: a"},
        {farOffset, "bundle asset data lies outside the file: a"},
        {hugeSize, "bundle asset data lies outside the file: a"},
    };
    for (const Case& c : cases) {
        try {
            Bundle::openBytes(c.bytes);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const BundleError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// A bundle written by hand: index entries as given, then `dataSize` bytes
// counting up from 0.
struct RawEntry {
    std::string name;
    // Counted from the start of the data area, which begins right after the index, and not from
    // the start of the file.
    std::uint32_t offset;
    std::uint32_t size;
};
std::vector<std::uint8_t> rawBundle(const std::vector<RawEntry>& entries, std::size_t dataSize) {
    std::vector<std::uint8_t> out = {'Z', 'K', 'B', 'U', 'N', 'D', 'L', 'E'};
    // Appends a number low byte first, so 1 becomes the bytes 1, 0, 0, 0.
    const auto u32 = [&](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    u32(1);
    u32(static_cast<std::uint32_t>(entries.size()));
    for (const RawEntry& e : entries) {
        u32(static_cast<std::uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(static_cast<std::uint8_t>(AssetType::Bytes));
        u32(e.offset);
        u32(e.size);
    }
    // Each byte equals its own offset (modulo 256), so the content of a loaded asset shows where
    // it was read from.
    for (std::size_t i = 0; i < dataSize; ++i) out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

// Turns the outcome into one string, the error text or "accepted", so that a table can hold both.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        Bundle::openBytes(bytes);
        return "accepted";
    } catch (const BundleError& e) {
        return e.what();
    }
}

TEST(Bundle, EntriesWhoseDataOverlapAreRefused) {
    struct Case {
        std::vector<RawEntry> entries;
        std::size_t dataSize;
        std::string error;
    };
    // In each case the sizes add up to no more than the data area, 8 + 2 = 10 in the fourth, so
    // the check on the sum passes and the overlap is what gets reported. Names come in order of
    // offset: in the fifth case "c" covers 3 to 6 and runs into "b" at 6.
    const Case cases[] = {
        {{{"a", 0, 4}, {"b", 2, 4}}, 8, "bundle assets share data: a, b"},
        {{{"a", 2, 4}, {"b", 0, 4}}, 8, "bundle assets share data: b, a"},  // by offset
        {{{"a", 0, 4}, {"b", 0, 4}}, 8, "bundle assets share data: a, b"},
        {{{"a", 0, 8}, {"b", 3, 2}}, 10, "bundle assets share data: a, b"},  // one inside another
        {{{"a", 0, 2}, {"b", 6, 2}, {"c", 3, 4}}, 8, "bundle assets share data: c, b"},
        // Adjacent ranges, and empty ones anywhere, share nothing.
        {{{"a", 0, 4}, {"b", 4, 4}, {"c", 4, 0}, {"d", 4, 0}, {"e", 2, 0}}, 8, "accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(refusal(rawBundle(c.entries, c.dataSize)), c.error);
    }
    // "c" is empty and starts where "b" does, which is allowed; "b" must still read bytes 3 to 7.
    Ref<Bundle> b = Bundle::openBytes(rawBundle({{"a", 0, 3}, {"b", 3, 5}, {"c", 3, 0}}, 8));
    const auto second = b->load("b")->bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(second.begin(), second.end()),
              (std::vector<std::uint8_t>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(b->load("c")->bytes().empty());
}

// Many entries over the same bytes would make each load copy them again: a
// file of a few kilobytes could fill gigabytes. The sizes are refused as
// soon as they add up to more than the data area.
TEST(Bundle, EntriesWhoseSizesExceedTheDataAreRefused) {
    std::vector<RawEntry> entries;
    // Every entry claims the whole data area. The first fills the 1000 bytes, and "n1" takes the
    // sum to 2000, so the error names the second entry.
    for (int i = 0; i < 2000; ++i) entries.push_back({"n" + std::to_string(i), 0, 1000});
    EXPECT_EQ(refusal(rawBundle(entries, 1000)),
              "bundle asset sizes add up to more than its data: n1");
    // These entries overlap as well, but 6 + 6 exceeds 8, and the sum is reported first.
    EXPECT_EQ(refusal(rawBundle({{"a", 0, 6}, {"b", 2, 6}}, 8)),
              "bundle asset sizes add up to more than its data: b");
    // Sizes that add up to the data exactly are the usual file.
    EXPECT_EQ(refusal(rawBundle({{"a", 5, 3}, {"b", 0, 5}}, 8)), "accepted");
}

TEST(Bundle, TruncatedAndRandomBytesNeverReadOutside) {
    const std::vector<std::uint8_t> good = sample();
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(
            Bundle::openBytes({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)}),
            BundleError)
            << n;
    // The fixed seed gives the same sequence of altered files on each run, so a failure can be
    // repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // Overwrites one to three bytes; a position may be hit twice or get the value it already
        // had.
        for (int i = 1 + rng() % 3; i > 0; --i)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        try {
            Ref<Bundle> b = Bundle::openBytes(bytes);
            // Some altered files still open. Reading every text then makes the bundle use the
            // offsets and sizes it accepted.
            for (const auto& t : b->allTextAssets()) (void)t->text();
        } catch (const BundleError&) {
        }
    }
}

}  // namespace
}  // namespace zoka::engine
