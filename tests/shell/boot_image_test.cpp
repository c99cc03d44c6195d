#include "shell/boot_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes withSkipped(Bytes b) {
    b.insert(b.end(), 10, 0);
    return b;
}

// Fifteen bytes of text, then P = 0xFFFFFFFF.
Bytes offsetAllOnes() {
    Bytes b(31, 0);
    for (std::size_t i = 0; i < 15; ++i) b[i] = 0x41;
    for (std::size_t i = 15; i < 19; ++i) b[i] = 0xFF;
    return b;
}

struct Vector {
    const char* name;
    Bytes bytes;
    std::u16string text;
};

class BootImageVector : public testing::TestWithParam<Vector> {};

TEST_P(BootImageVector, GivesTheTextBehindTheImage) {
    EXPECT_EQ(ExtractImageText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Trailers, BootImageVector,
    testing::Values(
        Vector{"Ascii",
               withSkipped({0xFF, 0xD8, 0xFF, 0xE0, 0x90, 0x7A, 0x5F, 0x3F, 0x5E, 0x00, 0x00, 0x00,
                            0x04, 0x10, 0x20}),
               u"ok=1;"},
        Vector{"Utf8",
               withSkipped({0x89, 0x50, 0x4E, 0x47, 0x77, 0x65, 0x74, 0x23, 0x76, 0x3F, 0x26,
                            0xE5, 0xBD, 0xAD, 0x28, 0x3A, 0x00, 0x00, 0x00, 0x04, 0x05, 0x00}),
               u"var s=\"\u4E2D\";"},
        // A = 0: the odd positions subtract -1, -2 (add 1, 2).
        Vector{"ZeroKeyA", withSkipped({0x61, 0x62, 0x63, 0x64, 0, 0, 0, 0, 0x00, 0x00}),
               std::u16string{char16_t(0x61 - 1), char16_t(0x62 + 1), char16_t(0x63 - 2),
                              char16_t(0x64 + 2)}},
        // Bytes that do not read as UTF-8 become the replacement character.
        Vector{"BadUtf8", withSkipped({0xFF, 0, 0, 0, 0, 0xFF, 0x00}), u"\uFFFD"},
        Vector{"EmptyText", withSkipped({1, 2, 3, 0, 0, 0, 3, 7, 9}), u""},
        Vector{"SixteenZeroBytes", Bytes(16, 0), u""}, Vector{"FifteenBytes", Bytes(15, 0x41), u""},
        Vector{"OffsetPastTheText", withSkipped({0x41, 0, 0, 0, 2, 0, 0}), u""},
        Vector{"OffsetAllOnes", offsetAllOnes(), u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootImage, PackingUndoesTheExtractionForEveryKey) {
    const std::string text = "class TestBgMap { void A() { } } // \xE4\xB8\xAD";
    const Bytes image{0xFF, 0xD8, 0xFF, 0xD9};
    for (int a : {0, 1, 90, 255})
        for (int b : {0, 165, 255}) {
            const Bytes packed = PackImageText(image, text, static_cast<std::uint8_t>(a),
                                               static_cast<std::uint8_t>(b));
            ASSERT_EQ(packed.size(), image.size() + text.size() + 16);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), packed.begin()));
            EXPECT_EQ(ExtractImageText(packed), utf8ToUtf16(text)) << a << " " << b;
        }
}

TEST(BootImage, PackingMatchesTheKnownImage) {
    const Bytes image{0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_EQ(PackImageText(image, "ok=1;", 0x10, 0x20),
              withSkipped({0xFF, 0xD8, 0xFF, 0xE0, 0x90, 0x7A, 0x5F, 0x3F, 0x5E, 0x00, 0x00, 0x00,
                           0x04, 0x10, 0x20}));
}

}  // namespace
}  // namespace zoka
