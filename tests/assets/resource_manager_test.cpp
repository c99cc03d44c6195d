/*
 * Checks how bundles are registered and how scrambled bytes are restored, then the path joining
 * and bundle parsing that loading relies on. The manager's state is static, so the fixture empties
 * the script and table slots and drops the key source after each of its tests. Scrambled input is
 * a fixed head, one start byte and the payload; Decrypt adds a key character to each payload byte,
 * and DecryptBytes does the same with a key it looks up itself. The expected values come from
 * hand-worked cases, a plain form of the formula, fixed examples and a round trip.
 */
#include "assets/resource_manager.h"

#include "engine/bundle_entries.h"
#include "shell/global_data.h"
#include "shell/main.h"

#include <gtest/gtest.h>

#include <random>

#include "assets/checked_path.h"
#include "tests/assets/scramble.h"

namespace zoka {
namespace {

using Kind = ResourceManager::AssetKind;

// Builds a bundle in memory with one text entry, so no test needs a file.
Ref<engine::Bundle> bundleWith(const std::string& name) {
    engine::BundleWriter w;
    w.addText(name, "x");
    return engine::Bundle::openBytes(w.bytes());
}

class ResourceManagerTest : public testing::Test {
protected:
    // A key source left in place would decide the key in the next test, and a bundle left in a
    // slot would break the check that the slot starts empty.
    ~ResourceManagerTest() override {
        ResourceManager::ClearCsAB(false);
        ResourceManager::ClearCsvAB(false);
        ResourceManager::SetKeySource({});
    }
};

TEST_F(ResourceManagerTest, ScriptAndTableBundlesHaveOneSlotEach) {
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Cs), nullptr);
    Ref<engine::Bundle> cs1 = bundleWith("s"), cs2 = bundleWith("s");
    Ref<engine::Bundle> csv1 = bundleWith("t"), csv2 = bundleWith("t");
    ResourceManager::AddAssetBundle(cs1, Kind::Cs, true);
    ResourceManager::AddAssetBundle(csv1, Kind::Csv, true);
    // Loaded before the bundle is replaced, so that the test can see the replacement destroy
    // objects already handed out.
    Ref<engine::TextAsset> loaded = cs1->load("s");
    ResourceManager::AddAssetBundle(cs2, Kind::Cs, true);
    ResourceManager::AddAssetBundle(csv2, Kind::Csv, true);
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Cs), cs2);
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Csv), csv2);
    // The old script bundle went with its objects; the old table bundle stays loaded.
    EXPECT_TRUE(cs1->isUnloaded());
    EXPECT_TRUE(loaded->isDestroyed());
    EXPECT_FALSE(csv1->isUnloaded());
    // Registering the same script bundle again keeps it loaded.
    ResourceManager::AddAssetBundle(cs2, Kind::Cs, true);
    EXPECT_FALSE(cs2->isUnloaded());
    // A null bundle is ignored and does not empty the slot.
    ResourceManager::AddAssetBundle(nullptr, Kind::Cs, true);
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Cs), cs2);
}

// The checks look at the last element and not at the size, because the fixture does not clear the
// image lists. The MAX bundle is added before them, so they also show that it did not land in
// either image list.
TEST_F(ResourceManagerTest, ContentKindsGoToTheirListsAndAreNotSingleSlots) {
    Ref<engine::Bundle> img = bundleWith("i"), extra = bundleWith("e");
    ResourceManager::AddAssetBundle(img, Kind::Image, true);
    ResourceManager::AddAssetBundle(extra, Kind::Image, false);
    ResourceManager::AddAssetBundle(bundleWith("x"), Kind::MAX, true);
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Image), nullptr);
    EXPECT_EQ(ResourceManager::GetAssetBundles(Kind::Image, true).back(), img);
    EXPECT_EQ(ResourceManager::GetAssetBundles(Kind::Image, false).back(), extra);
    EXPECT_TRUE(ResourceManager::GetAssetBundles(Kind::Cs, true).empty());
}

// Lays out head, start byte and payload as Decrypt expects them. Nothing is scrambled here: the
// payload is taken as the scrambled bytes.
std::vector<std::uint8_t> scrambled(std::uint8_t start, std::vector<std::uint8_t> payload) {
    const auto head = ResourceManager::FileHead();
    std::vector<std::uint8_t> out(head.begin(), head.end());
    out.push_back(start);
    for (std::uint8_t b : payload) out.push_back(b);
    return out;
}

// Input is returned unchanged when it is no longer than the seven bytes of the head, or when the
// head differs, even in the case of one letter. Head and start byte alone make a valid input with
// an empty result.
TEST_F(ResourceManagerTest, TheDescramblerNeedsTheHead) {
    const std::vector<std::uint8_t> head = {'K', 'e', 's', 't', 'r', 'a', 'v'};
    EXPECT_EQ(ResourceManager::Decrypt(head, "123"), head);  // not longer than the head
    EXPECT_TRUE(ResourceManager::Decrypt(scrambled(9, {}), "123").empty());
    const std::vector<std::uint8_t> other = {'k', 'e', 's', 't', 'r', 'a', 'v', 1, 2, 3};
    EXPECT_EQ(ResourceManager::Decrypt(other, "123"), other);
    // Without key bytes there is nothing to undo.
    EXPECT_EQ(ResourceManager::Decrypt(scrambled(9, {1, 2}), ""), scrambled(9, {1, 2}));
}

// The character '7' has code 55, so 0, 1 and 250 become 55, 56 and 305, which wraps to 49. For
// "123" the sums of offset and position are 1, 3, 6 and 10, which modulo 3 pick indices 1, 0, 0
// and 1, hence '2', '1', '1', '2'.
TEST_F(ResourceManagerTest, TheDescramblerWalksTheKey) {
    // A single digit adds its code to every byte whatever the start offset.
    EXPECT_EQ(ResourceManager::Decrypt(scrambled(200, {0, 1, 250}), "7"),
              (std::vector<std::uint8_t>{55, 56, 49}));
    // Key "123": offsets o0 = 1, o1 = 2, o2 = 4, o3 = 7; byte i takes K[(o_i + i) mod 3].
    EXPECT_EQ(ResourceManager::Decrypt(scrambled(1, {0, 0, 0, 0}), "123"),
              (std::vector<std::uint8_t>{'2', '1', '1', '2'}));
    // The running offset is reduced as it goes: a long input matches the plain formula.
    std::vector<std::uint8_t> payload(300000);
    // The fixed seed gives the same payload on each run, so a failing index can be reproduced.
    std::mt19937 rng(2);
    for (auto& b : payload) b = static_cast<std::uint8_t>(rng());
    const std::string key = "-123456789";
    const std::vector<std::uint8_t> out = ResourceManager::Decrypt(scrambled(250, payload), key);
    std::uint64_t o = 250;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        ASSERT_EQ(out[i], static_cast<std::uint8_t>(key[(o + i) % key.size()] + payload[i])) << i;
        // The step grows from 1 to 99, is 0 after every hundredth byte and then starts again. The
        // 64-bit sum cannot overflow at this length, so it can be kept unreduced here.
        o += (i + 1) % 100;
    }
}

// The number is turned into decimal text, and a minus sign counts as a key character. With key
// "-4" and start 0 the offsets are 0, 1 and 3, so the indices are 0, 0 and 1, giving '-', '-',
// '4'.
TEST_F(ResourceManagerTest, DecryptBytesTakesItsKeyFromTheSource) {
    ResourceManager::SetKeySource([] { return std::optional<std::int32_t>(5); });
    EXPECT_EQ(ResourceManager::DecryptBytes(scrambled(0, {1})),
              (std::vector<std::uint8_t>{'5' + 1}));
    ResourceManager::SetKeySource([] { return std::optional<std::int32_t>(-4); });
    EXPECT_EQ(ResourceManager::DecryptBytes(scrambled(0, {0, 0, 0})),
              (std::vector<std::uint8_t>{'-', '-', '4'}));
    // No number: the default, nine digits.
    ResourceManager::SetKeySource([] { return std::optional<std::int32_t>(); });
    // Zero bytes come out as the key characters themselves, so the comparison shows which key was
    // used.
    EXPECT_EQ(ResourceManager::DecryptBytes(scrambled(0, std::vector<std::uint8_t>(9, 0))),
              ResourceManager::Decrypt(scrambled(0, std::vector<std::uint8_t>(9, 0)), "271828182"));
}

// Turns pairs of hex digits into bytes, so "7c" gives 124. The loop bound drops an odd last digit.
std::vector<std::uint8_t> hex(std::string_view h) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

// An empty source makes DecryptBytes fall back to the number in the global store, so 3 becomes the
// key "3". The store is shared, so it is cleared at the end to keep the number out of other tests.
TEST_F(ResourceManagerTest, WithoutASourceTheStoresNumberIsTheKey) {
    ResourceManager::SetKeySource({});
    Main::globalData()->SetInt(u"Num", 3);
    EXPECT_EQ(ResourceManager::DecryptBytes(scrambled(0, {1})),
              (std::vector<std::uint8_t>{'3' + 1}));
    Main::globalData()->ClearStore();
}

// Row "-5" starts at offset 3, so its four offsets are 3, 4, 6 and 9 and the key characters '5',
// '5', '-', '-'. Adding 1, 2, 3 and 4 to their codes gives 36 37 30 31 in hex. In row "7", 37 plus
// c9 is 100 in hex and wraps to 00.
TEST_F(ResourceManagerTest, TheDescramblerMatchesTheProducersExamples) {
    struct Row {
        std::string key;
        std::string input;  // after the head
        std::string output;
    };
    for (const Row& r : {Row{"123456789", "ff48656c6c6f", "7c9ba5a0a8"},
                         Row{"-5", "0301020304", "36373031"}, Row{"7", "4200c9ff", "370036"}}) {
        std::vector<std::uint8_t> in = hex("4b657374726176");
        for (std::uint8_t b : hex(r.input)) in.push_back(b);
        EXPECT_EQ(ResourceManager::Decrypt(in, r.key), hex(r.output)) << r.key;
    }
}

TEST_F(ResourceManagerTest, DescramblingUndoesScrambling) {
    std::mt19937 rng(5);
    for (const std::string key : {"7", "-5", "123456789", "-2147483648"}) {
        // The lengths 99, 100 and 101 lie around the byte where the offset step falls back to
        // zero; 0 and 1 cover an empty and a shortest payload.
        for (std::size_t n : {0u, 1u, 99u, 100u, 101u, 5000u}) {
            std::vector<std::uint8_t> plain(n);
            for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
            const auto start = static_cast<std::uint8_t>(rng());
            EXPECT_EQ(ResourceManager::Decrypt(test::scramble(plain, start, key), key), plain)
                << key << " " << n;
        }
    }
}

// Names match by exact case, and MAX has no name in either direction: asking for its name gives an
// empty string, and "MAX" gives no kind.
TEST_F(ResourceManagerTest, KindsByName) {
    EXPECT_EQ(ResourceManager::KindName(Kind::Effect), "Effect");
    EXPECT_EQ(ResourceManager::KindOf("Interface"), Kind::Interface);
    EXPECT_EQ(ResourceManager::KindOf("interface"), std::nullopt);
    EXPECT_EQ(ResourceManager::KindOf("MAX"), std::nullopt);
    EXPECT_EQ(ResourceManager::KindName(Kind::MAX), "");
}

// One bad segment refuses the whole path, wherever it stands. Dots are refused only when "." or
// ".." is the entire segment, so "..." and "a..b" pass. The row with a zero byte gives the length
// 3, since a string built from the literal alone would end at "a".
TEST(CheckedPath, OnlyPlainSegmentsPass) {
    struct Row {
        std::vector<std::string> parts;
        std::optional<std::string> joined;
    };
    const std::vector<Row> rows = {
        {{"ui", "bg.png"}, "ui/bg.png"},
        {{"ui/icons", "a.png"}, "ui/icons/a.png"},
        {{"..", "a.png"}, std::nullopt},
        {{"ui/../..", "a.png"}, std::nullopt},
        {{"ui", ".."}, std::nullopt},
        {{"ui/.", "a"}, std::nullopt},
        {{"/etc", "passwd"}, std::nullopt},
        {{"ui//x", "a"}, std::nullopt},
        {{"ui/", "a"}, std::nullopt},
        {{"", "a"}, std::nullopt},
        {{"ui", ""}, std::nullopt},
        {{"ui\\..", "a"}, std::nullopt},
        {{"ui", std::string("a\nb")}, std::nullopt},
        {{"ui", std::string("a\0b", 3)}, std::nullopt},
        {{"..."}, "..."},
        {{"a..b"}, "a..b"},
    };
    for (const Row& r : rows) {
        // The parts are passed as a braced list, whose length is fixed in the code, so rows of one
        // and two parts need separate calls.
        const auto got = r.parts.size() == 1 ? assets::checkedRelative({r.parts[0]})
                                             : assets::checkedRelative({r.parts[0], r.parts[1]});
        EXPECT_EQ(got, r.joined) << r.parts[0];
    }
}

// Cuts the bundle at each length from 0 to one byte short and expects a BundleError every time,
// never a partly read bundle. The last check opens the full bytes, which shows that the refusals
// come from the cuts and not from the content.
TEST(BundleOpen, EveryTruncationIsRefused) {
    engine::BundleWriter w;
    w.addText("a", "alpha");
    w.add("bg", engine::AssetType::Bytes, std::vector<std::uint8_t>{1, 2, 3});
    w.add("t", engine::AssetType::Template, engine::templateEntry("Prefab/X"));
    const std::vector<std::uint8_t> whole = w.bytes();
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(
            engine::Bundle::openBytes({whole.begin(), whole.begin() + static_cast<long>(n)}),
            engine::BundleError)
            << n;
    EXPECT_TRUE(engine::Bundle::openBytes(whole)->contains("bg"));
}

}  // namespace
}  // namespace zoka
