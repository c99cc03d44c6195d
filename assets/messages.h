#pragma once
// The assets layer's message texts, in one place so that tests and callers
// agree on them.

#include <string_view>

namespace zoka::assets::msg {

inline constexpr std::string_view kBadDescrambleKey =
    "ZOKA_DESCRAMBLE_KEY is not a 32-bit decimal number; the built-in default is used";

}  // namespace zoka::assets::msg
