#pragma once
// The wire codec writes its diagnostic lines (a repeated map key, an unknown
// class id, a coder that cannot go on) through one sink that its user
// installs: the codec sits below the game shell and its logger, so the
// network layer hands the logger in at start and tests install a capture.
// Without a sink the lines are dropped. Lines name sizes, ids and keys,
// never the bytes of a frame.

#include <cstdint>
#include <string>
#include <string_view>

namespace zoka {

enum class CodecLogLevel { Info, Warning, Error };

using CodecLogSink = void (*)(CodecLogLevel level, std::u16string_view line);

// Any thread may log; the sink is swapped atomically and must itself be
// safe to call from several threads.
void setCodecLogSink(CodecLogSink sink) noexcept;
void codecLog(CodecLogLevel level, std::u16string_view line);

// `text` followed by `number` in decimal, the form of most codec lines and
// errors ("Key Repeat.Key=7").
std::u16string withNumber(std::u16string_view text, std::int64_t number);

}  // namespace zoka
