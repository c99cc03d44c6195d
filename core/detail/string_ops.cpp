/*
 * Implements the script-visible String members over UTF-16 code units. Script indices are signed
 * 32-bit values, so they are checked first, in an order that decides which error a script sees,
 * and only then cast to `std::size_t`. New text is built in a `std::u16string` and wrapped by
 * `make`; the trims share `trimmed`, and arguments that must not be null pass through `required`.
 * No state is kept between calls.
 */
#include "core/detail/string_ops.h"

#include <algorithm>
#include <vector>

#include "core/char_info.h"
#include "core/composite_format.h"
#include "core/enumeration.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/reflection.h"
#include "core/text_compare.h"

namespace zoka::strings {
namespace {

using core::msg::kCountNegative;
using core::msg::kLengthNegative;
using core::msg::kStartNegative;

// An empty `message` selects the default text of the error kind, which `insert` relies on.
[[noreturn]] void outOfRange(std::u16string_view message, std::u16string_view param) {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, message, param);
}

// The reference points into the string held by `value`, so the caller must keep its `Text` alive
// while using it; the functions below do so by taking the argument by value. The empty message
// gives a null argument the kind's default text plus the parameter name.
const std::u16string& required(const Text& value, std::u16string_view param) {
    if (!value) throwArgumentError(ErrorKind::ArgumentNull, {}, param);
    return value->text();
}

Text make(std::u16string text) {
    return String::make(std::move(text));
}

// Maps a failed search to -1. It fits only searches over the whole text: a hit inside a window
// still needs the window's start added, so the range forms do their own mapping.
std::int32_t found(std::size_t at) {
    return at == std::u16string::npos ? -1 : static_cast<std::int32_t>(at);
}

// Signed on purpose: comparing a script's negative index with an unsigned length would turn the
// index into a huge positive number.
std::int32_t length(const String& s) {
    return static_cast<std::int32_t>(s.length());
}

// Whether `c` is trimmed or split at: one of `set`, or white space when `set` is empty.
bool inSet(std::u16string_view set, char16_t c) {
    return set.empty() ? chars::isWhiteSpace(c) : set.find(c) != std::u16string_view::npos;
}

// The values are bits, so `trimmed` can test each side with a mask and kBoth is simply the two
// together.
enum TrimSides { kStart = 1, kEnd = 2, kBoth = 3 };

Text trimmed(const String& s, std::u16string_view set, int sides) {
    std::size_t begin = 0;
    std::size_t end = s.length();
    if (sides & kStart)
        while (begin < end && inSet(set, s.text()[begin])) ++begin;
    // The end stops at `begin`, not at 0. For a text of two blanks `begin` has already reached 2,
    // `end` stays 2, and the result is the empty string.
    if (sides & kEnd)
        while (end > begin && inSet(set, s.text()[end - 1])) --end;
    // With nothing to trim the same object is handed back instead of a copy. The cast is needed
    // because `Ref` holds a non-const pointer, so `s` must be an object that is already managed by
    // references, not a local.
    if (begin == 0 && end == s.length()) return Text(const_cast<String*>(&s));
    return make(s.text().substr(begin, end - begin));
}

Ref<Array> stringArray(const std::vector<std::u16string>& parts) {
    Ref<Array> a = Array::make(types::string(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        a->set(static_cast<std::int64_t>(i), Var(make(parts[i])));
    return a;
}

// The length itself is a valid start: it names the empty tail, where only an empty text can be
// found.
void checkStart(const String& s, std::int32_t start) {
    if (start < 0 || start > length(s)) outOfRange(core::msg::kIndexOutOfRange, u"startIndex");
}

}  // namespace

const HostType& charArrayType() {
    return HostType::arrayOf(*types::scalar(Kind::Char));
}

// A null array gives an empty set, which the trims and `split` read as white space; `indexOfAny`
// and `lastIndexOfAny` refuse null before they get here.
std::u16string charsOf(const Array* chars) {
    std::u16string out;
    if (!chars) return out;
    for (const Var& v : chars->items()) out += v.asChar();
    return out;
}
const HostType& stringArrayType() {
    return HostType::arrayOf(types::string());
}

// ---- Substrings and searches -----------------------------------------------------------

Text substring(const String& s, std::int32_t start) {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    // A start equal to the length passes and yields the empty string.
    if (start > length(s)) outOfRange(core::msg::kStartBeyondLength, u"startIndex");
    return make(s.text().substr(static_cast<std::size_t>(start)));
}

Text substringLength(const String& s, std::int32_t start, std::int32_t len) {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (start > length(s)) outOfRange(core::msg::kStartBeyondLength, u"startIndex");
    if (len < 0) outOfRange(kLengthNegative, u"length");
    // Written as a subtraction because `start + len` could overflow, while `len` is known to be
    // non-negative here. With length 5 and start 3, a `len` of 2 passes (3 > 3 is false) and a
    // `len` of 3 fails (3 > 2).
    if (start > length(s) - len) outOfRange(core::msg::kIndexAndLength, u"length");
    return make(s.text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len)));
}

std::int32_t indexOfChar(const String& s, char16_t c) {
    return found(s.text().find(c));
}

std::int32_t indexOfCharFrom(const String& s, char16_t c, std::int32_t start) {
    checkStart(s, start);
    return found(s.text().find(c, static_cast<std::size_t>(start)));
}

std::int32_t indexOfCharRange(const String& s, char16_t c, std::int32_t start, std::int32_t count) {
    checkStart(s, start);
    if (count < 0 || start > length(s) - count) outOfRange(core::msg::kCountRange, u"count");
    const std::u16string_view window =
        s.view().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    const std::size_t at = window.find(c);
    // The hit is relative to the window. In "banana", searching 'a' with start 2 and count 2 looks
    // at "na", finds 1 and returns 3.
    return at == std::u16string_view::npos ? -1 : start + static_cast<std::int32_t>(at);
}

std::int32_t indexOfText(const String& s, Text value) {
    return found(s.text().find(required(value, u"value")));
}

std::int32_t indexOfTextFrom(const String& s, Text value, std::int32_t start) {
    const std::u16string& v = required(value, u"value");
    checkStart(s, start);
    // An empty `v` is found at `start` itself, even when that is the length.
    return found(s.text().find(v, static_cast<std::size_t>(start)));
}

std::int32_t indexOfTextRange(const String& s, Text value, std::int32_t start, std::int32_t count) {
    const std::u16string& v = required(value, u"value");
    checkStart(s, start);
    if (count < 0 || start > length(s) - count) outOfRange(core::msg::kCountRange, u"count");
    // The whole match must lie inside the window: "bc" in "abcd" with start 0 and count 2 is not
    // found, since the window is "ab".
    const std::u16string_view window =
        s.view().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    const std::size_t at = window.find(v);
    return at == std::u16string_view::npos ? -1 : start + static_cast<std::int32_t>(at);
}

std::int32_t lastIndexOfChar(const String& s, char16_t c) {
    return found(s.text().rfind(c));
}

std::int32_t lastIndexOfCharFrom(const String& s, char16_t c, std::int32_t start) {
    // An empty text answers before the range check, so here no `start` is an error.
    if (s.length() == 0) return -1;
    if (start < 0 || start >= length(s)) outOfRange(core::msg::kIndexOutOfRange, u"startIndex");
    return found(s.text().rfind(c, static_cast<std::size_t>(start)));
}

std::int32_t lastIndexOfText(const String& s, Text value) {
    // For an empty text this passes -1, which the callee accepts in its empty-text branch.
    return lastIndexOfTextFrom(s, std::move(value), length(s) - 1);
}

// Unlike the char form, the text form accepts the length as a start and
// reads it as the last index; an empty value is found at that index.
std::int32_t lastIndexOfTextFrom(const String& s, Text value, std::int32_t start) {
    const std::u16string& v = required(value, u"value");
    // Must come before the range check, which would refuse -1. It also ensures that the decrement
    // below cannot take `start` under 0.
    if (s.length() == 0 && (start == -1 || start == 0)) return v.empty() ? 0 : -1;
    if (start < 0 || start > length(s)) outOfRange(core::msg::kIndexOutOfRange, u"startIndex");
    if (start == length(s)) --start;
    if (v.empty()) return start;
    // A match must end at or before `start`.
    const std::int64_t last =
        static_cast<std::int64_t>(start) + 1 - static_cast<std::int64_t>(v.size());
    // `last` is the highest index where a match may begin. For "ab" in "abcab", start 4 gives 4 +
    // 1 - 2 = 3 and finds 3; start 3 gives 2 and finds 0. Below zero the value is longer than the
    // text up to `start`, and the cast to `std::size_t` would turn it into a search of the whole
    // text.
    if (last < 0) return -1;
    return found(s.text().rfind(v, static_cast<std::size_t>(last)));
}

std::int32_t indexOfAny(const String& s, const Array* set) {
    if (!set) throwArgumentError(ErrorKind::ArgumentNull, {}, u"anyOf");
    // An empty set matches no character, so the result is -1; the white space reading of `inSet`
    // does not apply here.
    return found(s.text().find_first_of(charsOf(set)));
}

std::int32_t lastIndexOfAny(const String& s, const Array* set) {
    if (!set) throwArgumentError(ErrorKind::ArgumentNull, {}, u"anyOf");
    return found(s.text().find_last_of(charsOf(set)));
}

bool contains(const String& s, Text value) {
    return s.text().find(required(value, u"value")) != std::u16string::npos;
}

bool startsWith(const String& s, Text value) {
    return s.view().starts_with(required(value, u"value"));
}

bool endsWith(const String& s, Text value) {
    return s.view().ends_with(required(value, u"value"));
}

// ---- New strings ---------------------------------------------------------------------------

Text replaceChar(const String& s, char16_t from, char16_t to) {
    std::u16string t = s.text();
    std::replace(t.begin(), t.end(), from, to);
    return make(std::move(t));
}

Text replaceText(const String& s, Text from, Text to) {
    const std::u16string& old = required(from, u"oldValue");
    // An empty pattern would match at `pos` without moving it, and the loop below would never end.
    if (old.empty())
        throwArgumentError(ErrorKind::Argument, core::msg::kZeroLengthString, u"oldValue");
    const std::u16string_view with = textOf(to);
    std::u16string out;
    std::size_t pos = 0;
    // The search resumes behind each match, so matches do not overlap and inserted text is not
    // searched again. Replacing "aa" by "b" in "aaa" matches at 0, resumes at 2, finds nothing
    // more and appends the rest: "ba".
    for (std::size_t at; (at = s.text().find(old, pos)) != std::u16string::npos;
         pos = at + old.size()) {
        out.append(s.text(), pos, at - pos);
        out += with;
    }
    out.append(s.text(), pos);
    return make(std::move(out));
}

Text insert(const String& s, std::int32_t start, Text value) {
    const std::u16string& v = required(value, u"value");
    // Inserting at the length is allowed and appends.
    if (start < 0 || start > length(s)) outOfRange({}, u"startIndex");
    std::u16string t = s.text();
    t.insert(static_cast<std::size_t>(start), v);
    return make(std::move(t));
}

Text removeFrom(const String& s, std::int32_t start) {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    // Stricter than `substring`: a start equal to the length is an error here, so calling this on
    // an empty string fails for every start.
    if (start >= length(s))
        outOfRange(u"startIndex must be less than length of string.", u"startIndex");
    return make(s.text().substr(0, static_cast<std::size_t>(start)));
}

Text removeRange(const String& s, std::int32_t start, std::int32_t count) {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (count < 0) outOfRange(kCountNegative, u"count");
    // This also catches a start beyond the text: with length 5 and start 7 the right side is -2,
    // so even a count of 0 fails.
    if (count > length(s) - start)
        outOfRange(u"Index and count must refer to a location within the string.", u"count");
    std::u16string t = s.text();
    t.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    return make(std::move(t));
}

Text trim(const String& s) {
    return trimmed(s, {}, kBoth);
}
Text trimChars(const String& s, const Array* set) {
    return trimmed(s, charsOf(set), kBoth);
}
Text trimChar(const String& s, char16_t c) {
    // A set of one character is never empty, so the white space fallback of `inSet` cannot apply.
    return trimmed(s, std::u16string(1, c), kBoth);
}
Text trimStart(const String& s, const Array* set) {
    return trimmed(s, charsOf(set), kStart);
}
Text trimStartChar(const String& s, char16_t c) {
    return trimmed(s, std::u16string(1, c), kStart);
}
Text trimEnd(const String& s, const Array* set) {
    return trimmed(s, charsOf(set), kEnd);
}
Text trimEndChar(const String& s, char16_t c) {
    return trimmed(s, std::u16string(1, c), kEnd);
}

Text padLeft(const String& s, std::int32_t width, char16_t fill) {
    if (width < 0) outOfRange(core::msg::kNonNegative, u"totalWidth");
    // `width` is the total length wanted, not the number of fill characters. A text already that
    // long comes back as the same object, and the subtraction below cannot go under zero.
    if (width <= length(s)) return Text(const_cast<String*>(&s));
    return make(std::u16string(static_cast<std::size_t>(width) - s.length(), fill) + s.text());
}

Text padRight(const String& s, std::int32_t width, char16_t fill) {
    if (width < 0) outOfRange(core::msg::kNonNegative, u"totalWidth");
    if (width <= length(s)) return Text(const_cast<String*>(&s));
    return make(s.text() + std::u16string(static_cast<std::size_t>(width) - s.length(), fill));
}

Text toLower(const String& s) {
    std::u16string t = s.text();
    // The mapping goes one code unit at a time, so the length of the text never changes.
    for (char16_t& c : t) c = chars::toLower(c);
    return make(std::move(t));
}

Text toUpper(const String& s) {
    std::u16string t = s.text();
    for (char16_t& c : t) c = chars::toUpper(c);
    return make(std::move(t));
}

// ---- Splitting -----------------------------------------------------------------------------

Ref<Array> split(const String& s, const Array* separators, std::int32_t count) {
    if (count < 0) outOfRange(kCountNegative, u"count");
    const std::u16string set = charsOf(separators);
    std::vector<std::u16string> parts;
    // A count of 0 gives an empty array, whereas an empty text with a larger count gives one empty
    // part.
    if (count == 0) return stringArray(parts);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.length(); ++i) {
        // Stops while one part is still free for the rest. "a,b,c" with count 2 stores "a", stops,
        // and the rest "b,c" becomes the second part; with count 1 the text is never cut.
        if (static_cast<std::int32_t>(parts.size()) + 1 >= count) break;
        if (!inSet(set, s.text()[i])) continue;
        parts.push_back(s.text().substr(begin, i - begin));
        begin = i + 1;
    }
    // Added unconditionally, so a separator at the end leaves an empty last part; adjacent
    // separators likewise give empty parts between them.
    parts.push_back(s.text().substr(begin));
    return stringArray(parts);
}

Ref<Array> splitChar(const String& s, char16_t separator) {
    Ref<Array> set = Array::make(*types::scalar(Kind::Char), 1);
    set->set(0, Var(separator));
    // INT32_MAX stands for no limit. The set holds one character, so the split cannot fall back to
    // white space.
    return split(s, set.get(), INT32_MAX);
}

Ref<Array> toCharArray(const String& s) {
    return toCharArrayRange(s, 0, length(s));
}

Ref<Array> toCharArrayRange(const String& s, std::int32_t start, std::int32_t len) {
    // The platform subtracts before it looks at the sign of `len`, in 32 bits
    // that wrap: a very negative length is a bad start there, as here.
    const auto room = static_cast<std::int32_t>(static_cast<std::uint32_t>(length(s)) -
                                                static_cast<std::uint32_t>(len));
    // With length 5 and `len` -1, `room` is 6 and the negative length is reported below. With
    // `len` INT32_MIN, `room` wraps to -2147483643, so start 0 is already too large and the error
    // names startIndex.
    if (start < 0 || start > length(s) || start > room)
        outOfRange(core::msg::kIndexOutOfRange, u"startIndex");
    if (len < 0) outOfRange(core::msg::kIndexOutOfRange, u"length");
    Ref<Array> a = Array::make(*types::scalar(Kind::Char), static_cast<std::size_t>(len));
    for (std::int32_t i = 0; i < len; ++i)
        a->set(i, Var(s.text()[static_cast<std::size_t>(start + i)]));
    return a;
}

// ---- Comparison ------------------------------------------------------------------------------

std::int32_t compareTo(const String& s, const Var& other) {
    // Any string sorts after null, so null is answered before the type test; another type is an
    // error, not an order.
    if (other.isNone()) return 1;
    const auto* o = other.as<String>();
    if (!o) throwError(ErrorKind::Argument, core::msg::kNotAString);
    return text::compareCulture(s.view(), o->view());
}

std::int32_t compare(Text a, Text b, bool ignoreCase) {
    // With at least one side null, `a == b` holds only when both are. Null equals null and sorts
    // before every string, the empty one included.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return ignoreCase ? text::compareCultureIgnoreCase(a->view(), b->view())
                      : text::compareCulture(a->view(), b->view());
}

std::int32_t compareOrdinal(Text a, Text b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return text::compareOrdinal(a->view(), b->view());
}

bool equals(Text a, Text b) {
    // Must precede the text comparison, which dereferences both sides.
    if (!a || !b) return a == b;
    return a->text() == b->text();
}

// ---- Static helpers --------------------------------------------------------------------------

bool isNullOrEmpty(Text s) {
    return !s || s->length() == 0;
}

bool isNullOrWhiteSpace(Text s) {
    if (!s) return true;
    // An empty string counts as white space, because the test over no characters is true.
    return std::all_of(s->text().begin(), s->text().end(), chars::isWhiteSpace);
}

Text concat(std::span<const Var> parts) {
    std::u16string out;
    for (const Var& p : parts) out += reflect::textOf(p)->view();
    return make(std::move(out));
}

Text join(Text separator, const Var& values) {
    if (values.isNone()) throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    // A string is enumerable too, as its characters: joining "abc" with "," gives "a,b,c". A value
    // that cannot be enumerated is an invalid cast.
    std::unique_ptr<Enumerator> e = enumerate(values);
    if (!e) throwError(ErrorKind::InvalidCast);
    std::u16string out;
    bool first = true;
    // `first` is cleared in the loop's step, after the body, so the separator goes between
    // elements and not before the first one.
    for (Var item; e->moveNext(item); first = false) {
        if (!first) out += textOf(separator);
        out += reflect::textOf(item)->view();
    }
    return make(std::move(out));
}

Text joinArray(Text separator, const Array* values) {
    // Wrapped as a value so that `join` does the enumeration; the array is only read, and the cast
    // serves the non-const `Ref`.
    return join(std::move(separator), Var(Ref<Array>(const_cast<Array*>(values))));
}

Text joinRange(Text separator, const Array* values, std::int32_t start, std::int32_t count) {
    if (!values) throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (count < 0) outOfRange(kCountNegative, u"count");
    // In signed 64 bits the difference can go below zero: 3 elements with count 5 give -2, and
    // start 0 is refused. The error names startIndex even when the count is what is too large.
    if (start > static_cast<std::int64_t>(values->length()) - count)
        outOfRange(u"Index and count must refer to a location within the buffer.", u"startIndex");
    std::u16string out;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) out += textOf(separator);
        out += reflect::textOf(values->at(start + i))->view();
    }
    return make(std::move(out));
}

Text format(Text fmt, std::span<const Var> args) {
    return make(formatComposite(required(fmt, u"format"), args));
}

}  // namespace zoka::strings
