// Random and damaged input: the tokenizer and the stream reader give a result
// or a script error, never a crash or a hang. Fixed seeds and bounded counts
// keep the run short and repeatable (also under the sanitizers).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Characters that reach every rule of the tokenizer, drawn more often than
// the rest of the 16-bit range.
constexpr std::u16string_view kAlphabet =
    u"abxfList<>,;(){}=!+-*/%&|.\"'\\0123456789 \t\r\n_^$~中，。　１①\u2028";

std::u16string randomText(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::size_t> fromAlphabet(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i)
        text += pick(rng) < 8 ? kAlphabet[fromAlphabet(rng)] : static_cast<char16_t>(anyUnit(rng));
    return text;
}

bool isTokenizerError(std::u16string_view message) {
    for (std::u16string_view known :
         {msg::kUnknownEscape, msg::kStringNotClosed, msg::kCharNotClosed, msg::kCharTooLong})
        if (message.starts_with(known)) return true;
    return false;
}

// What every token list of a text satisfies: tokens in source order, each
// line 1 + the line feeds before it.
void expectWellFormed(const std::u16string& text, const std::vector<Token>& tokens) {
    std::int32_t previous = -1;
    for (const Token& t : tokens) {
        ASSERT_GT(t.pos, previous);
        ASSERT_LT(static_cast<std::size_t>(t.pos), text.size());
        ASSERT_FALSE(t.text.empty());
        ASSERT_TRUE(isTokenType(static_cast<std::int64_t>(t.type)));
        const auto feeds = std::count(text.begin(), text.begin() + t.pos, u'\n');
        ASSERT_EQ(t.line, 1 + feeds);
        previous = t.pos;
    }
}

// The stream stores UTF-8, which has no form for an unpaired surrogate.
std::vector<Token> asStored(std::vector<Token> tokens) {
    for (Token& t : tokens) {
        t.text = utf8ToUtf16(utf16ToUtf8(t.text));
        t.pos = 0;
    }
    return tokens;
}

std::vector<Token> roundTrip(const std::vector<Token>& tokens) {
    ZLS_TokenParser p;
    MemoryStream s;
    p.SaveTokenList(tokens, s);
    s.setPosition(0);
    return p.ReadTokenList(s);
}

TEST(TokenizerFuzz, RandomTextGivesTokensOrAScriptError) {
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    ZLS_TokenParser p;
    p.types().add(u"List");
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::u16string text = randomText(rng, length(rng));
        std::vector<Token> tokens;
        try {
            tokens = p.Parse(text);
        } catch (const HostError& e) {
            ASSERT_TRUE(isTokenizerError(e.message())) << utf16ToUtf8(e.message());
            continue;
        }
        ++parsed;
        expectWellFormed(text, tokens);
        ASSERT_EQ(roundTrip(tokens), asStored(tokens));
    }
    // The seed must exercise both outcomes.
    EXPECT_GT(parsed, 300);
    EXPECT_LT(parsed, 2700);
}

// A list read from any bytes is one the writer can store and read back.
void expectConsistent(const Bytes& bytes) {
    MemoryStream s(bytes);
    std::vector<Token> tokens;
    try {
        tokens = ZLS_TokenParser().ReadTokenList(s);
    } catch (const HostError& e) {
        ASSERT_TRUE(e.is(ErrorKind::Exception));
        return;
    }
    ASSERT_LE(s.position(), bytes.size());
    ASSERT_EQ(roundTrip(tokens), tokens);
}

TEST(TokenizerFuzz, RandomBytesGiveAListOrAScriptError) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> length(0, 48);
    std::uniform_int_distribution<int> small(0, 4);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int i = 0; i < 5000; ++i) {
        // Small counts first, so that reading gets past them.
        Bytes bytes{static_cast<std::uint8_t>(small(rng)), 0, static_cast<std::uint8_t>(small(rng)),
                    0};
        bytes.resize(4 + length(rng));
        for (std::size_t k = 4; k < bytes.size(); ++k)
            bytes[k] = static_cast<std::uint8_t>(k % 3 == 0 ? small(rng) : anyByte(rng));
        expectConsistent(bytes);
    }
}

TEST(TokenizerFuzz, DamagedRealStreamsGiveAListOrAScriptError) {
    ZLS_TokenParser p;
    MemoryStream s;
    p.SaveTokenList(p.Parse(test::u16(test::readTestData("path_finder.cs"))), s);
    const Bytes original = s.buffer();
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::size_t> offset(0, original.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> flips(1, 4);
    for (int i = 0; i < 1500; ++i) {
        Bytes bytes = original;
        for (int k = flips(rng); k > 0; --k)
            bytes[offset(rng)] = static_cast<std::uint8_t>(anyByte(rng));
        if (i % 3 == 0) bytes.resize(offset(rng));
        expectConsistent(bytes);
    }
}

}  // namespace
}  // namespace zoka
