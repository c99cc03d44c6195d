#pragma once
// What the platform's Char tells of a UTF-16 code unit: its class (digit,
// letter, white space, punctuation ...) and its invariant upper and lower
// case.
//
// The platform reads the full Unicode tables. We carry the ranges scripts of
// this game meet: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic, the CJK
// ideographs, kana, Hangul and the full-width forms. A code unit outside them
// is "other" (not a letter, digit or white space) and has no case.

namespace zoka::chars {

// The platform's white space (the set String.Trim removes).
bool isWhiteSpace(char16_t c) noexcept;
// Decimal digits (ASCII, Arabic-Indic, Devanagari, full-width).
bool isDigit(char16_t c) noexcept;
bool isLetter(char16_t c) noexcept;
bool isLetterOrDigit(char16_t c) noexcept;
bool isUpper(char16_t c) noexcept;
bool isLower(char16_t c) noexcept;
// Unicode punctuation (not symbols: '$', '+', '<', '^', '|' are symbols).
bool isPunctuation(char16_t c) noexcept;
bool isSymbol(char16_t c) noexcept;
bool isControl(char16_t c) noexcept;
bool isSurrogate(char16_t c) noexcept;
// The value of a decimal digit; -1 for a code unit that is none.
int digitValue(char16_t c) noexcept;

// Invariant case mapping of one code unit (unchanged when it has no case).
char16_t toUpper(char16_t c) noexcept;
char16_t toLower(char16_t c) noexcept;

// A Latin-1 letter with a diacritic: its base letter (é gives e), else c.
char16_t baseLetter(char16_t c) noexcept;

}  // namespace zoka::chars
