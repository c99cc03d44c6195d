/*
 * Pins down the byte form in which ZLS_TokenParser stores a token list, and the errors for lists
 * and bytes it refuses. All numbers are little-endian: a token count and a text count of two bytes
 * each, the distinct texts as a byte length and UTF-8, four bytes per token with its kind first
 * and its text index after it, then a line table. The tests compare exact bytes, send lists
 * through save and read, and cut or damage streams by hand. Positions are not stored, so lists
 * that come from source text have theirs cleared before they are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/zls_token_parser.h"
#include "tests/script/token_test_util.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::describe;
using test::linesOf;
using test::scriptErrorOf;

Bytes save(const std::vector<Token>& tokens) {
    MemoryStream s;
    ZLS_TokenParser().SaveTokenList(tokens, s);
    return s.buffer();
}

// Reads from the first byte and ignores whatever is left after the list; the test of joined
// streams checks where reading stops.
std::vector<Token> read(const Bytes& bytes) {
    MemoryStream s(bytes);
    return ZLS_TokenParser().ReadTokenList(s);
}

std::string readError(const Bytes& bytes) {
    return scriptErrorOf([&] { read(bytes); });
}

std::string saveError(const std::vector<Token>& tokens, MemoryStream& s) {
    return scriptErrorOf([&] { ZLS_TokenParser().SaveTokenList(tokens, s); });
}

std::string utf8(std::u16string_view text) {
    return utf16ToUtf8(text);
}

// The position is 0, as in every list the reader returns, so a list built from these can be
// compared with its round trip directly.
Token token(std::u16string text, std::int32_t line, TokenType type = TokenType::IDENTIFIER) {
    return Token{std::move(text), 0, line, type};
}

// What a list keeps through the stream: everything but the positions.
std::vector<Token> withoutPositions(std::vector<Token> tokens) {
    for (Token& t : tokens) t.pos = 0;
    return tokens;
}

// List and Dictionary are registered first, so that the tokenizer reads them as types and merges
// their generic arguments into one token, which puts texts such as List<int> into the stream.
std::vector<Token> fixtureTokens(const std::string& name) {
    ZLS_TokenParser p;
    p.types().add(u"List");
    p.types().add(u"Dictionary");
    return p.Parse(test::u16(test::readTestData(name)));
}

TEST(TokenStream, WritesTheDocumentedBytes) {
    ZLS_TokenParser p;
    // Four tokens with four texts: a, =, 1 and ;. The entry 02 01 00 00 is kind 2 (PUNCTUATION)
    // with text 1, the "=". The last four bytes are the line table: one line, starting at token 0.
    const Bytes expected{0x04, 0x00, 0x04, 0x00, 0x01, 0x00, 0x61, 0x01, 0x00, 0x3d, 0x01, 0x00,
                         0x31, 0x01, 0x00, 0x3b, 0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00,
                         0x06, 0x02, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(save(p.Parse(u"a = 1;")), expected);
    EXPECT_EQ(save({}), (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(read(Bytes{0, 0, 0, 0, 0, 0}).empty());
}

// Texts are shared by their characters alone and numbered by first appearance. The kind stays in
// the token's entry, so the identifier x and the keyword x both point at text 0 and still read
// back as different tokens.
TEST(TokenStream, SharesEqualTextsWhateverTheirKinds) {
    const std::vector<Token> tokens{token(u"x", 1), token(u"中", 1, TokenType::STRING),
                                    token(u"x", 1, TokenType::KEYWORD)};
    const Bytes expected{3, 0, 2,   0,                                   // three tokens, two texts
                         1, 0, 'x', 3, 0, 0xE4, 0xB8, 0xAD,              // "x", "中" in UTF-8
                         3, 0, 0,   0, 7, 1,    0,    0,    1, 0, 0, 0,  // entries 0, 1, 0
                         1, 0, 0,   0};
    EXPECT_EQ(save(tokens), expected);
    EXPECT_EQ(read(expected), tokens);
}

TEST(TokenStream, LineTableRepeatsTheNextTokenForEmptyLines) {
    const std::vector<Token> tokens{token(u"a", 0), token(u"b", 1), token(u"c", 3), token(u"d", 3),
                                    token(u"e", 6)};
    const Bytes bytes = save(tokens);
    const Bytes lineTable{6, 0, 1, 0, 2, 0, 2, 0, 4, 0, 4, 0, 4, 0};
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(lineTable.size()), bytes.end()),
              lineTable);
    EXPECT_EQ(linesOf(read(bytes)), linesOf(tokens));
}

TEST(TokenStream, RoundTripsRealScripts) {
    const std::vector<std::string> fixtures = test::scriptFixtures();
    // Without this bound, and the one on the token count below, missing or nearly empty test data
    // would let the loop pass without checking anything.
    ASSERT_GE(fixtures.size(), 3u);
    for (const std::string& name : fixtures) {
        const std::vector<Token> tokens = fixtureTokens(name);
        ASSERT_GT(tokens.size(), 100u) << name;
        const std::vector<Token> back = read(save(tokens));
        EXPECT_EQ(back, withoutPositions(tokens)) << name;
        EXPECT_EQ(describe(back), describe(tokens)) << name;
        EXPECT_EQ(linesOf(back), linesOf(tokens)) << name;
    }
}

TEST(TokenStream, StreamsFollowEachOtherInOneByteStream) {
    const std::vector<Token> first = fixtureTokens("inventory.cs");
    const std::vector<Token> second = fixtureTokens("quest_log.cs");
    ZLS_TokenParser p;
    MemoryStream s;
    const Bytes prefix{'V', 'X'};
    // Two foreign bytes in front show that the writer starts at the stream's current position and
    // not at its beginning.
    s.write(prefix);
    p.SaveTokenList(first, s);
    const std::size_t middle = s.position();
    p.SaveTokenList(second, s);
    p.SaveTokenList({}, s);
    const std::size_t end = s.position();

    s.setPosition(prefix.size());
    EXPECT_EQ(p.ReadTokenList(s), withoutPositions(first));
    // The reader must stop right after the list's own line table; one byte more or less and the
    // next list would start from wrong counts. The empty list takes part too, with its six zero
    // bytes.
    EXPECT_EQ(s.position(), middle);
    EXPECT_EQ(p.ReadTokenList(s), withoutPositions(second));
    EXPECT_TRUE(p.ReadTokenList(s).empty());
    EXPECT_EQ(s.position(), end);
}

TEST(TokenStream, StreamWithoutLineTableLeavesLinesZero) {
    const std::vector<Token> tokens = ZLS_TokenParser().Parse(u"a\nb\nc");
    Bytes bytes = save(tokens);
    // Cuts off the whole table: two bytes for the count and two for each of the three lines, 8 in
    // all. The entries stay complete, so kinds and texts survive and only the lines are lost.
    bytes.resize(bytes.size() - 2 - 2 * 3);
    const std::vector<Token> back = read(bytes);
    EXPECT_EQ(describe(back), describe(tokens));
    EXPECT_EQ(linesOf(back), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(TokenStream, RefusesListsItCannotHoldAndWritesNothing) {
    const std::u16string longest(65535, u'x');
    const std::u16string tooLong(65536, u'x');
    // 21846 characters of three UTF-8 bytes each: the limit is on bytes.
    const std::u16string tooLongChinese(21846, u'中');
    // Counts, text lengths and line numbers must each fit two bytes. Lines may not decrease or be
    // negative, and kind 8 is one past the last, STRING at 7.
    const struct {
        std::vector<Token> tokens;
        std::u16string_view error;
    } refused[] = {
        {std::vector<Token>(65536, token(u"x", 1)), msg::kTooManyTokens},
        {{token(tooLong, 1)}, msg::kTokenTextTooLong},
        {{token(u"a", 1), token(tooLongChinese, 1)}, msg::kTokenTextTooLong},
        {{token(u"a", 1), token(u"b", 65536)}, msg::kTooManyLines},
        {{token(u"a", 2), token(u"b", 1)}, msg::kBadLines},
        {{token(u"a", -1)}, msg::kBadLines},
        {{token(u"a", 1, static_cast<TokenType>(8))}, msg::kBadTokenType},
    };
    for (const auto& c : refused) {
        MemoryStream s;
        // The bytes already there must stay as they are and the position must not move, even when
        // a good token comes before the bad one. The whole list therefore has to be checked before
        // the first write.
        s.write(Bytes{1, 2, 3});
        EXPECT_EQ(saveError(c.tokens, s), utf8(c.error));
        EXPECT_EQ(s.buffer(), (Bytes{1, 2, 3}));
        EXPECT_EQ(s.position(), 3u);
    }
    // The limits themselves are stored.
    const std::vector<Token> most(65535, token(u"x", 1));
    EXPECT_EQ(read(save(most)), most);
    const std::vector<Token> edge{token(longest, 1), token(u"y", 65535)};
    EXPECT_EQ(read(save(edge)), edge);
}

TEST(TokenStream, FailsOnEveryTruncationOfARealStream) {
    const std::vector<Token> tokens = fixtureTokens("quest_log.cs");
    const Bytes bytes = save(tokens);
    const std::size_t lines = static_cast<std::size_t>(tokens.back().line);
    // Lines never decrease, so the last token's line is the number of table entries. Taking off
    // those and the two-byte count leaves the offset where the tokens' entries end.
    const std::size_t wordsEnd = bytes.size() - 2 - 2 * lines;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // The one cut that still reads, because nothing at all follows the entries. The lines come
        // back as 0 there, so only kinds and texts are compared; a single byte more is half a line
        // count and fails.
        if (cut == wordsEnd) {
            // The documented form without a line table.
            EXPECT_EQ(describe(read(part)), describe(tokens));
        } else {
            EXPECT_EQ(readError(part), utf8(msg::kStreamTruncated)) << "cut at " << cut;
        }
    }
}

TEST(TokenStream, FailsOnDamagedStreams) {
    // Each row breaks one rule and keeps the bytes before it valid, so that reading gets as far as
    // the check meant. In the first line table the entry is 1, but a list of one token has only
    // index 0; with no tokens even entry 0 is past the end.
    const struct {
        Bytes bytes;
        std::u16string_view error;
    } damaged[] = {
        // More texts than tokens.
        {{1, 0, 2, 0, 1, 0, 'a', 1, 0, 'b', 0, 0, 0, 0}, msg::kStreamBadCount},
        // A text that is not UTF-8.
        {{1, 0, 1, 0, 1, 0, 0xFF, 3, 0, 0, 0}, msg::kStreamBadText},
        // A kind beyond the enumeration.
        {{1, 0, 1, 0, 1, 0, 'a', 8, 0, 0, 0}, msg::kStreamBadType},
        // Line tables: an index past the list, decreasing indices, lines
        // without tokens.
        {{1, 0, 1, 0, 1, 0, 'a', 3, 0, 0, 0, 1, 0, 1, 0}, msg::kStreamBadLines},
        {{2, 0, 1, 0, 1, 0, 'a', 3, 0, 0, 0, 3, 0, 0, 0, 2, 0, 1, 0, 0, 0}, msg::kStreamBadLines},
        {{0, 0, 0, 0, 1, 0, 0, 0}, msg::kStreamBadLines},
        // Counts with nothing behind them.
        {{0xFF, 0xFF, 0, 0}, msg::kStreamTruncated},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, msg::kStreamTruncated},
        {{1, 0, 1, 0, 1, 0, 'a', 3, 0, 0, 0, 0xFF, 0xFF}, msg::kStreamTruncated},
        {{}, msg::kStreamTruncated},
        {{0}, msg::kStreamTruncated},
    };
    for (const auto& c : damaged) EXPECT_EQ(readError(c.bytes), utf8(c.error));
}

TEST(TokenStream, TextIndexBeyondTheTableIsAnIndexError) {
    // The entry 3, 1, 0, 0 asks for text 1 where the table holds only text 0. The counts, the text
    // and the empty line table are all valid, so the index is the only thing that can fail.
    MemoryStream s(Bytes{1, 0, 1, 0, 1, 0, 'a', 3, 1, 0, 0, 0, 0});
    try {
        ZLS_TokenParser().ReadTokenList(s);
        FAIL() << "no error";
    } catch (const HostError& e) {
        // Unlike the damage above, this is checked by its error kind as well, and the message
        // carries the parameter's name on a second line.
        EXPECT_TRUE(e.is(ErrorKind::ArgumentOutOfRange));
        EXPECT_EQ(e.message(), std::u16string(msg::kStreamBadEntry) + u"\nParameter name: index");
    }
}

}  // namespace
}  // namespace zoka
