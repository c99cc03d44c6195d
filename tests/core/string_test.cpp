/*
 * Checks the conversions between UTF-8 and UTF-16 and the String class that builds on them. The
 * conversion tests go from tables of boundary cases to random bytes and then to every prefix of a
 * mixed text, and they hold to one contract: malformed input turns into U+FFFD, and whatever is
 * encoded again is valid UTF-8. The String tests cover equality, hashing and identity, and then
 * reach length and indexer through reflection, where positions count UTF-16 units and not
 * characters.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;

// One layout serves both decoding tables. The byte and text members are strings with a stored
// length, so they can hold a nul; the label only identifies a failing row.
struct Utf8Case {
    const char* label;
    std::string bytes;
    std::u16string text;
};

// Well-formed input round-trips exactly, at each sequence length's edges.
TEST(Utf8, WellFormedRoundTrips) {
    // The nul row passes explicit lengths because building a string from the bare literal would
    // stop at the nul. The other rows sit on both sides of each length change, such as U+07FF with
    // two bytes and U+0800 with three.
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii with nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"last one-byte", "\x7F", u"\x7F"},
        {"first two-byte", "\xC2\x80", u"\x0080"},
        {"last two-byte", "\xDF\xBF", u"\x07FF"},
        {"first three-byte", "\xE0\xA0\x80", u"\x0800"},
        {"before surrogates", "\xED\x9F\xBF", u"\xD7FF"},
        {"after surrogates", "\xEE\x80\x80", u"\xE000"},
        {"replacement char itself", "\xEF\xBF\xBD", u"\xFFFD"},
        {"last three-byte", "\xEF\xBF\xBF", u"\xFFFF"},
        {"first four-byte", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"emoji", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"mixed", "h\xC3\xA9llo \xE2\x82\xAC", u"h\u00E9llo \u20AC"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(isValidUtf8(c.bytes));
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.text);
        EXPECT_EQ(utf16ToUtf8(c.text), c.bytes);
        EXPECT_EQ(String::fromUtf8(c.bytes)->toUtf8(), c.bytes);
    }
}

// Each ill-formed sequence becomes one U+FFFD and the well-formed text around
// it is kept. Truncations, stray bytes and bad lead bytes give what Mono
// gives; for overlongs, encoded surrogates and code points past U+10FFFF we
// give one U+FFFD per sequence where Mono 6.8 gives two or three.
TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    // Some literals are split because a hex escape takes in every hex digit that follows, so an A
    // or B directly behind it would become part of the escape. The encoded surrogate pair counts
    // as two bad sequences of three bytes, hence two replacements. F8 starts no sequence, so all
    // five bytes are replaced singly.
    const Utf8Case cases[] = {
        {"truncated two-byte", "\xC3", u"\xFFFD"},
        {"truncated three-byte", "\xE2\x82", u"\xFFFD"},
        {"truncated four-byte", "\xF0\x9F\x98", u"\xFFFD"},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         u"\xFFFD"
         "A"},
        {"truncated before a lead", "\xC3\xC3\xA9", u"\xFFFD\u00E9"},
        {"stray continuation", "\x80", u"\xFFFD"},
        {"stray between ascii",
         "A\xBF"
         "B",
         u"A\xFFFD"
         "B"},
        {"two strays", "\x80\x80", u"\xFFFD\xFFFD"},
        {"invalid lead FF", "\xFF", u"\xFFFD"},
        {"invalid lead FE",
         "\xFE"
         "A",
         u"\xFFFD"
         "A"},
        {"overlong two-byte nul", "\xC0\x80", u"\xFFFD"},
        {"overlong two-byte", "\xC1\xBF", u"\xFFFD"},
        {"overlong three-byte", "\xE0\x80\x80", u"\xFFFD"},
        {"overlong four-byte", "\xF0\x80\x80\x80", u"\xFFFD"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\xFFFD"},
        {"encoded low surrogate", "\xED\xBF\xBF", u"\xFFFD"},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The validator has to reject exactly what the decoder repairs. Finding U+FFFD in the
        // output would not be proof of bad input, since that character can also be validly
        // encoded, as the table above shows.
        EXPECT_FALSE(isValidUtf8(c.bytes));
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.text);
    }
}

TEST(Utf8, LoneSurrogatesBecomeReplacementCharacters) {
    // A surrogate survives only as a high one directly followed by a low one. In the last row the
    // first D83D is followed by another high surrogate and is replaced, while the second still
    // pairs with DE00 and becomes four bytes.
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"a\xD800"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {u"\xDC00", "\xEF\xBF\xBD"},
        {u"x\xD83D", "x\xEF\xBF\xBD"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16ToUtf8(c.text), c.bytes);
        EXPECT_TRUE(isValidUtf8(utf16ToUtf8(c.text)));
    }
}

TEST(Utf8, RandomBytesNeverBreakTheDecoder) {
    // The fixed seed gives the same byte strings on each run, so a failing round can be repeated.
    // Lengths range from 0 to 23.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 24, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        const std::u16string text = utf8ToUtf16(bytes);
        // Never more units than bytes; the re-encoding is always well-formed
        // and decodes back to the same text.
        ASSERT_LE(text.size(), bytes.size());
        const std::string again = utf16ToUtf8(text);
        ASSERT_TRUE(isValidUtf8(again));
        ASSERT_EQ(utf8ToUtf16(again), text);
        // Only valid input can be expected back byte for byte; once something was replaced, the
        // new bytes differ from the old ones.
        if (isValidUtf8(bytes)) {
            ASSERT_EQ(again, bytes);
        }
    }
}

TEST(Utf8, EveryTruncationOfValidTextDecodes) {
    // The text holds sequences of one, two, three and four bytes and a final z, 11 bytes in all,
    // so the loop cuts at every position inside each length.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::u16string decoded = utf8ToUtf16(text.substr(0, n));
        EXPECT_TRUE(isValidUtf8(utf16ToUtf8(decoded)));
        // A cut inside a sequence leaves exactly one replacement at the end.
        const bool cut = n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80;
        // A cut is inside a sequence when the next byte is a continuation byte. At n = 2 that is
        // A9, so the prefix ends in a replacement; at n = 3 it is E2, a lead byte, so the prefix
        // is whole. The empty check protects back() at n = 0.
        EXPECT_EQ(!decoded.empty() && decoded.back() == u'\xFFFD', cut) << n;
    }
}

TEST(String, EqualityAndHashFollowTheText) {
    Ref<String> a = String::make(u"h\u00E9llo");
    Ref<String> b = String::fromUtf8("h\xC3\xA9llo");
    Ref<String> c = String::make(u"hello");
    // The objects must be distinct, or the equality checks below would prove nothing about the
    // text.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->equals(*b));
    EXPECT_EQ(a->hashCode(), b->hashCode());
    EXPECT_EQ(a->hashCode(), a->hashCode());  // cached value is stable
    EXPECT_FALSE(a->equals(*c));
    EXPECT_TRUE(reflect::valueEquals(Var(a), Var(b)));
    EXPECT_EQ(reflect::valueHash(Var(a)), reflect::valueHash(Var(b)));
    // equals takes any object, and one of another type is unequal rather than an error.
    EXPECT_FALSE(a->equals(*make<fixture::Widget>()));
    EXPECT_TRUE(String::empty()->equals(*String::make(u"")));
    EXPECT_EQ(String::empty()->hashCode(), String::make(u"")->hashCode());
}

TEST(String, TextFormIsItself) {
    Ref<String> a = String::make(u"x");
    Ref<String> t = a->toString();
    EXPECT_EQ(t.get(), a.get());
    // The two owners are a and t, which confirms that toString shares the object instead of
    // copying it.
    EXPECT_EQ(a->useCount(), 2);
    EXPECT_EQ(textOf(Ref<String>()), u"");
    EXPECT_EQ(reflect::textOf(Var())->text(), u"");
    EXPECT_EQ(&String::empty(), &String::empty());
}

TEST(String, LengthAndIndexerCountUtf16Units) {
    const HostType& type = types::string();
    EXPECT_EQ(type.fullName(), u"System.String");
    // The five bytes decode to three units: the letter and a surrogate pair. Index 2 therefore
    // gives the low half DE00 alone, so the indexer can split a character.
    Var s(String::fromUtf8("a\xF0\x9F\x98\x80"));
    const MethodInfo* length = reflect::findMethod(type, u"get_Length");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(reflect::invoke(*length, s, {}).asInt32(), 3);
    const MethodInfo* item = reflect::findMethod(type, u"get_Item");
    ASSERT_NE(item, nullptr);
    const Var at2[] = {Var(std::int32_t{2})};
    const Var c = reflect::invoke(*item, s, at2);
    EXPECT_EQ(c.kind(), Kind::Char);
    EXPECT_EQ(c.asChar(), u'\xDE00');
    // These are the nearest invalid indexes on either side of the valid range 0 to 2; the length
    // itself is already out of range.
    for (std::int32_t bad : {-1, 3}) {
        const Var args[] = {Var(bad)};
        EXPECT_EQ(errorOf(ErrorKind::IndexOutOfRange, [&] { reflect::invoke(*item, s, args); }),
                  u"Index was outside the bounds of the array.");
    }
}

}  // namespace
}  // namespace zoka
