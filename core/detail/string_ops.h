#pragma once
// The members of the platform's String that scripts call, as plain functions
// over String for its binding block (string.cpp). Each checks its arguments
// as the platform does and fails with the platform's error kind and text.
//
// Searches, StartsWith, EndsWith and Replace compare by code unit; Compare,
// CompareTo and the case mappings use the invariant culture (text_compare.h,
// char_info.h).

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace zoka::strings {

using Text = Ref<String>;

// The descriptor of char[] and string[].
const HostType& charArrayType();
const HostType& stringArrayType();
// The code units of a char[] (none for no array).
std::u16string charsOf(const Array* chars);

Text substring(const String& s, std::int32_t start);
Text substringLength(const String& s, std::int32_t start, std::int32_t length);

std::int32_t indexOfChar(const String& s, char16_t c);
std::int32_t indexOfCharFrom(const String& s, char16_t c, std::int32_t start);
std::int32_t indexOfCharRange(const String& s, char16_t c, std::int32_t start, std::int32_t count);
std::int32_t indexOfText(const String& s, Text value);
std::int32_t indexOfTextFrom(const String& s, Text value, std::int32_t start);
std::int32_t indexOfTextRange(const String& s, Text value, std::int32_t start, std::int32_t count);
std::int32_t lastIndexOfChar(const String& s, char16_t c);
std::int32_t lastIndexOfCharFrom(const String& s, char16_t c, std::int32_t start);
std::int32_t lastIndexOfText(const String& s, Text value);
std::int32_t lastIndexOfTextFrom(const String& s, Text value, std::int32_t start);
std::int32_t indexOfAny(const String& s, const Array* chars);
std::int32_t lastIndexOfAny(const String& s, const Array* chars);

bool contains(const String& s, Text value);
bool startsWith(const String& s, Text value);
bool endsWith(const String& s, Text value);

Text replaceChar(const String& s, char16_t from, char16_t to);
Text replaceText(const String& s, Text from, Text to);
Text insert(const String& s, std::int32_t start, Text value);
Text removeFrom(const String& s, std::int32_t start);
Text removeRange(const String& s, std::int32_t start, std::int32_t count);

// Trims white space, or the given characters (none or empty: white space).
Text trim(const String& s);
Text trimChars(const String& s, const Array* chars);
Text trimChar(const String& s, char16_t c);
Text trimStart(const String& s, const Array* chars);
Text trimStartChar(const String& s, char16_t c);
Text trimEnd(const String& s, const Array* chars);
Text trimEndChar(const String& s, char16_t c);

Text padLeft(const String& s, std::int32_t width, char16_t fill);
Text padRight(const String& s, std::int32_t width, char16_t fill);
Text toLower(const String& s);
Text toUpper(const String& s);

// Split at any of the separators (none or empty: white space), into at most
// `count` parts (the last holds the rest).
Ref<Array> split(const String& s, const Array* separators, std::int32_t count);
Ref<Array> splitChar(const String& s, char16_t separator);
Ref<Array> toCharArray(const String& s);
Ref<Array> toCharArrayRange(const String& s, std::int32_t start, std::int32_t length);

std::int32_t compareTo(const String& s, const Var& other);
std::int32_t compare(Text a, Text b, bool ignoreCase);
std::int32_t compareOrdinal(Text a, Text b);
bool equals(Text a, Text b);

bool isNullOrEmpty(Text s);
bool isNullOrWhiteSpace(Text s);
Text concat(std::span<const Var> parts);
// Join of the texts of the elements of an array or any enumerable value.
Text join(Text separator, const Var& values);
Text joinArray(Text separator, const Array* values);
Text joinRange(Text separator, const Array* values, std::int32_t start, std::int32_t count);
Text format(Text format, std::span<const Var> args);

}  // namespace zoka::strings
