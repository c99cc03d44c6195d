#pragma once
// Character classes of UTF-16 code units, as the tokenizer needs them: the
// Unicode separator categories (Zs, Zl, Zp), punctuation (P*), decimal digits
// (Nd), the other numbers (Nl, No) and letters (L*).
//
// The table covers these blocks exactly: Basic Latin and Latin-1, Latin
// Extended-A and -B, IPA, spacing modifier letters, Greek and Coptic,
// Cyrillic and its supplement, Latin Extended Additional, General Punctuation,
// superscripts and subscripts, Number Forms, Enclosed Alphanumerics, CJK
// Symbols and Punctuation, Hiragana, Katakana, Bopomofo, Hangul Compatibility
// Jamo, enclosed CJK letters, CJK Unified Ideographs and Extension A, Hangul
// Syllables, CJK Compatibility Ideographs, CJK Compatibility Forms, Small Form
// Variants and Halfwidth and Fullwidth Forms. Every other code unit, and
// every surrogate, is Other: the tokenizer reads it as an unknown token.

#include <array>

namespace zoka {

enum class CharClass : unsigned char { Other, Separator, Punctuation, Digit, Number, Letter };

namespace detail {
// Scripts are mostly ASCII, so its classes are read from a direct table.
extern const std::array<CharClass, 128> kAsciiClasses;
CharClass classifyBeyondAscii(char16_t c) noexcept;
}  // namespace detail

inline CharClass classifyChar(char16_t c) noexcept {
    return c < 128 ? detail::kAsciiClasses[c] : detail::classifyBeyondAscii(c);
}

}  // namespace zoka
