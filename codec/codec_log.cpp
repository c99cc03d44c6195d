/*
 * Passes codec log lines to a replaceable callback and builds the numbered texts they use.
 */
#include "codec/codec_log.h"

#include <atomic>

namespace zoka {
namespace {

std::atomic<CodecLogSink> installedSink{nullptr};

}  // namespace

void setCodecLogSink(CodecLogSink sink) noexcept {
    installedSink.store(sink, std::memory_order_release);
}

void codecLog(CodecLogLevel level, std::u16string_view line) {
    // Loaded once, so the null test and the call see the same sink even if another thread swaps
    // it.
    if (const CodecLogSink sink = installedSink.load(std::memory_order_acquire)) sink(level, line);
}

std::u16string withNumber(std::u16string_view text, std::int64_t number) {
    char16_t digits[20];
    int n = 0;
    // Negating as unsigned keeps the smallest int64 from overflowing.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    // Runs at least once, so 0 gives "0"; digits come out last first.
    do {
        digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string s(text);
    s.reserve(text.size() + static_cast<std::size_t>(n) + 1);
    if (number < 0) s.push_back(u'-');
    while (n > 0) s.push_back(digits[--n]);
    return s;
}

}  // namespace zoka
