#pragma once
// What the fuzz targets share: the input as text, a check that ends the run
// with a message (libFuzzer then keeps the input as a crash), a log sink that
// drops what it is given, and a fresh script environment.
//
// Every target is a function LLVMFuzzerTestOneInput(data, size) that feeds
// the input to one parser. The parser may refuse the input with its own
// error (a host error, a bundle error, a failed result); anything else that
// escapes, a failed check, and whatever the sanitizers see is a finding.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/object.h"
#include "engine/log.h"
#include "script/environment/zls_environment.h"

namespace zoka::fuzz {

[[noreturn]] void fail(const char* check, const char* file, int line);

#define ZOKA_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::zoka::fuzz::fail(#condition, __FILE__, __LINE__))

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

// The input read as UTF-8 (bad sequences become U+FFFD).
std::u16string inputText(std::span<const std::uint8_t> input);

// Drops every engine log line; the parsers warn about bad input.
class DropLogSink final : public engine::LogSink {
public:
    void write(engine::LogSeverity, std::string_view) override {}
};

// Installs a DropLogSink for the rest of the process.
void dropEngineLog();

// An environment with the language library, as the script runner makes it,
// whose logger drops every line.
Ref<ZLS_Environment> freshEnvironment();

}  // namespace zoka::fuzz
