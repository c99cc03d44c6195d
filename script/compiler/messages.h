#pragma once
// The message texts of the script compiler layer: the tokenizer, the
// token-list stream and the compiler. Tests assert them whole, so they are
// written only here.

#include <string_view>

namespace zoka::msg {

// ---- Tokenizer. ----
// Followed by the token text read so far (strings) or by the text from the
// offending backslash on (characters).
inline constexpr std::u16string_view kUnknownEscape = u"不可识别的转义序列:";
inline constexpr std::u16string_view kStringNotClosed = u"查找字符串失败";
inline constexpr std::u16string_view kCharNotClosed = u"查找字符失败";
// Followed by the line number and kCharTooLongEnd.
inline constexpr std::u16string_view kCharTooLong = u"char 不可超过一个字节(";
inline constexpr std::u16string_view kCharTooLongEnd = u")";
inline constexpr std::u16string_view kTextTooLong =
    u"script text is too long: positions are 32-bit";

// ---- Token-list stream, writing. ----
inline constexpr std::u16string_view kTooManyTokens = u"不支持这么复杂的token保存";
inline constexpr std::u16string_view kTokenTextTooLong =
    u"token list cannot be saved: a token text is longer than 65535 bytes of UTF-8";
inline constexpr std::u16string_view kTooManyLines =
    u"token list cannot be saved: the last token is on a line beyond 65535";
inline constexpr std::u16string_view kBadLines =
    u"token list cannot be saved: token lines must be non-negative and never decrease";
inline constexpr std::u16string_view kBadTokenType =
    u"token list cannot be saved: a token has no valid kind";

// ---- Token-list stream, reading. ----
inline constexpr std::u16string_view kStreamTruncated = u"token-list stream ends early";
inline constexpr std::u16string_view kStreamBadCount =
    u"token-list stream is damaged: more texts than tokens";
inline constexpr std::u16string_view kStreamBadText =
    u"token-list stream is damaged: a token text is not valid UTF-8";
inline constexpr std::u16string_view kStreamBadEntry =
    u"token-list stream is damaged: a token's text index is beyond the text table";
inline constexpr std::u16string_view kStreamBadType =
    u"token-list stream is damaged: a token has no valid kind";
inline constexpr std::u16string_view kStreamBadLines =
    u"token-list stream is damaged: the line table does not fit the tokens";

}  // namespace zoka::msg
