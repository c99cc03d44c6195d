#pragma once
// The network layer's message texts, in one place so that tests and callers
// agree on them.

#include <string_view>

namespace zoka::net::msg {

inline constexpr std::u16string_view kKeyReadOutside = u"key expansion reads outside the key data";
inline constexpr std::u16string_view kCipherSizeTooLarge = u"cipher size is larger than the data";
inline constexpr std::string_view kBadKeySetting =
    "ZOKA_CIPHER_KEY is not 512 hexadecimal digits; the built-in default key is used";

}  // namespace zoka::net::msg
