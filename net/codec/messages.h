#pragma once
// The wire codec's message texts, in one place so that tests and callers
// agree on them.

#include <string_view>

namespace zoka::net::msg {

inline constexpr std::u16string_view kKeyReadOutside = u"key expansion reads outside the key data";
inline constexpr std::u16string_view kCipherSizeTooLarge = u"cipher size is larger than the data";

}  // namespace zoka::net::msg
