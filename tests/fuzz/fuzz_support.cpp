/*
 * Gives the fuzz targets their shared plumbing: a failed check prints its place and aborts, input
 * bytes become UTF-16 text, and both the engine's and the scripts' log lines are discarded.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/sanitizers.h"
#include "core/utf.h"
#include "script/environment/language_library.h"

// The pools that reuse memory would hide a use after free from the fuzzer.
static_assert(ZOKA_UNDER_ASAN, "the fuzz targets are built with AddressSanitizer");

namespace zoka::fuzz {
namespace {

class DropLogger final : public IZLS_Logger {
public:
    void Log(std::u16string_view) override {}
    void Log_Warn(std::u16string_view) override {}
    void Log_Error(std::u16string_view) override {}
};

}  // namespace

void fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, check);
    std::abort();
}

std::u16string inputText(std::span<const std::uint8_t> input) {
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
}

void dropEngineLog() {
    // Statics make later calls do nothing and keep the sink installed after returning. The sink
    // comes first so that it outlives the scope referring to it.
    static DropLogSink sink;
    static engine::ScopedLogSink scope(sink);
}

Ref<ZLS_Environment> freshEnvironment() {
    auto env = make<ZLS_Environment>(make<DropLogger>());
    registerLanguageLibrary(*env);
    return env;
}

}  // namespace zoka::fuzz
