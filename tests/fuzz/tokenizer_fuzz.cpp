// The tokenizer over any text (read as UTF-8). It gives tokens or refuses the
// text with a script error. Tokens come in line order, and the token-list
// stream of what it gives reads back as the same tokens (without their
// positions, which the stream does not keep), unless the stream refuses the
// list as one it cannot hold.

#include "core/exception.h"
#include "core/memory_stream.h"
#include "script/compiler/token_stream.h"
#include "script/compiler/zls_token_parser.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::inputText(fuzz::bytes(data, size));
    ZLS_TokenParser parser;
    std::vector<Token> tokens;
    try {
        tokens = parser.Parse(text);
    } catch (const HostError&) {
        return 0;
    }
    for (std::size_t i = 1; i < tokens.size(); ++i)
        ZOKA_FUZZ_CHECK(tokens[i - 1].line <= tokens[i].line);
    MemoryStream stream;
    try {
        saveTokenList(tokens, stream);
    } catch (const HostError&) {
        return 0;
    }
    stream.setPosition(0);
    std::vector<Token> back = readTokenList(stream);
    ZOKA_FUZZ_CHECK(stream.remaining() == 0);
    for (Token& t : tokens) t.pos = 0;
    ZOKA_FUZZ_CHECK(back == tokens);
    return 0;
}
