#include "script/compiler/token_stream.h"

#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/detail/messages.h"

namespace zoka {
namespace {

constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

// ---- Writing. -------------------------------------------------------------------

class ByteWriter {
public:
    void u16(std::size_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::string& utf8) {
        u16(utf8.size());
        bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
    }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Refuses what the format cannot carry, before anything is written: a token
// count, text length or last line beyond 16 bits, a kind beyond the
// enumeration, and lines that go backwards (the line table can only give
// lines that never decrease, so such a list would read back differently).
void checkSavable(const std::vector<Token>& tokens) {
    if (tokens.size() > kMaxCount) throwError(ErrorKind::Exception, msg::kTooManyTokens);
    std::int32_t previous = 0;
    for (const Token& t : tokens) {
        if (!isTokenType(static_cast<std::int64_t>(t.type)))
            throwError(ErrorKind::Exception, msg::kBadTokenType);
        if (t.line < previous) throwError(ErrorKind::Exception, msg::kBadLines);
        previous = t.line;
    }
    if (previous > static_cast<std::int32_t>(kMaxCount))
        throwError(ErrorKind::Exception, msg::kTooManyLines);
}

// The text table in order of first occurrence, and each token's entry.
struct TextTable {
    std::vector<std::string> texts;
    std::vector<std::uint32_t> entryOf;
};

TextTable buildTextTable(const std::vector<Token>& tokens) {
    TextTable table;
    std::unordered_map<std::u16string_view, std::uint32_t> index;
    table.entryOf.reserve(tokens.size());
    for (const Token& t : tokens) {
        auto [it, added] = index.try_emplace(t.text, static_cast<std::uint32_t>(index.size()));
        if (added) {
            table.texts.push_back(utf16ToUtf8(t.text));
            if (table.texts.back().size() > kMaxCount)
                throwError(ErrorKind::Exception, msg::kTokenTextTooLong);
        }
        table.entryOf.push_back(it->second);
    }
    return table;
}

void writeLineTable(const std::vector<Token>& tokens, ByteWriter& out) {
    const std::size_t lines = tokens.empty() ? 0 : static_cast<std::size_t>(tokens.back().line);
    out.u16(lines);
    std::size_t first = 0;  // the first token on line k or later
    for (std::size_t k = 1; k <= lines; ++k) {
        while (static_cast<std::size_t>(tokens[first].line) < k) ++first;
        out.u16(first);
    }
}

// ---- Reading. -------------------------------------------------------------------

class ByteReader {
public:
    explicit ByteReader(MemoryStream& s) : s_(s) {}

    bool atEnd() const noexcept { return s_.remaining() == 0; }
    // Fails unless `count` more items of `size` bytes are there, so that no
    // count read from the stream sizes an allocation by itself.
    void require(std::size_t count, std::size_t size) const {
        if (s_.remaining() / size < count) throwError(ErrorKind::Exception, msg::kStreamTruncated);
    }
    std::uint16_t u16() {
        std::uint8_t b[2];
        bytes(b);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    void bytes(std::span<std::uint8_t> out) {
        if (s_.read(out) != out.size()) throwError(ErrorKind::Exception, msg::kStreamTruncated);
    }

private:
    MemoryStream& s_;
};

std::vector<std::u16string> readTexts(ByteReader& in, std::size_t count) {
    std::vector<std::u16string> texts;
    texts.reserve(count);
    std::string utf8;
    for (std::size_t i = 0; i < count; ++i) {
        utf8.resize(in.u16());
        in.bytes({reinterpret_cast<std::uint8_t*>(utf8.data()), utf8.size()});
        if (!isValidUtf8(utf8)) throwError(ErrorKind::Exception, msg::kStreamBadText);
        texts.push_back(utf8ToUtf16(utf8));
    }
    return texts;
}

std::vector<Token> readTokens(ByteReader& in, std::size_t count,
                              const std::vector<std::u16string>& texts) {
    in.require(count, 4);
    std::vector<Token> tokens(count);
    for (Token& t : tokens) {
        const std::uint32_t word = in.u32();
        const std::uint32_t entry = word >> 8;
        if (entry >= texts.size())
            throwArgumentError(ErrorKind::ArgumentOutOfRange, msg::kStreamBadEntry, u"index");
        if (!isTokenType(word & 0xFF)) throwError(ErrorKind::Exception, msg::kStreamBadType);
        t.text = texts[entry];
        t.type = static_cast<TokenType>(word & 0xFF);
    }
    return tokens;
}

// Gives each token its line from the line table. The indices must start
// within the list and never decrease, as the writer makes them.
void readLines(ByteReader& in, std::vector<Token>& tokens) {
    const std::size_t lines = in.u16();
    if (lines > 0 && tokens.empty()) throwError(ErrorKind::Exception, msg::kStreamBadLines);
    in.require(lines, 2);
    std::size_t from = 0;
    for (std::size_t k = 1; k <= lines; ++k) {
        const std::size_t first = in.u16();
        if (first < from || first >= tokens.size())
            throwError(ErrorKind::Exception, msg::kStreamBadLines);
        // Tokens before the first index of line k belong to line k - 1.
        for (std::size_t i = from; i < first; ++i)
            tokens[i].line = static_cast<std::int32_t>(k - 1);
        from = first;
    }
    for (std::size_t i = from; i < tokens.size() && lines > 0; ++i)
        tokens[i].line = static_cast<std::int32_t>(lines);
}

}  // namespace

void saveTokenList(const std::vector<Token>& tokens, MemoryStream& stream) {
    checkSavable(tokens);
    const TextTable table = buildTextTable(tokens);
    ByteWriter out;
    out.u16(tokens.size());
    out.u16(table.texts.size());
    for (const std::string& text : table.texts) out.text(text);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        out.u32(table.entryOf[i] * 256 + static_cast<std::uint32_t>(tokens[i].type));
    writeLineTable(tokens, out);
    stream.write(out.bytes());
}

std::vector<Token> readTokenList(MemoryStream& stream) {
    ByteReader in(stream);
    const std::size_t count = in.u16();
    const std::size_t textCount = in.u16();
    if (textCount > count) throwError(ErrorKind::Exception, msg::kStreamBadCount);
    const std::vector<std::u16string> texts = readTexts(in, textCount);
    std::vector<Token> tokens = readTokens(in, count, texts);
    if (!in.atEnd()) readLines(in, tokens);
    return tokens;
}

}  // namespace zoka
