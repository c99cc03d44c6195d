// The token-list stream reader over any bytes. It reads a list or refuses
// the bytes with a script error; a list it reads is one the writer can
// write, and writing and reading it again gives the same list.

#include "core/exception.h"
#include "core/memory_stream.h"
#include "script/compiler/token_stream.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    std::vector<Token> tokens;
    try {
        tokens = readTokenList(in);
    } catch (const HostError&) {
        return 0;
    }
    MemoryStream out;
    saveTokenList(tokens, out);
    out.setPosition(0);
    ZOKA_FUZZ_CHECK(readTokenList(out) == tokens);
    ZOKA_FUZZ_CHECK(out.remaining() == 0);
    return 0;
}
