/*
 * Turns a number and a format string into text. formatNumber sends an empty format to
 * formatScalar, a letter with at most two digits to standardText, and the rest to customFormat.
 * Most paths reduce the value to Digits, so that rounding and scaling work on decimal digits and a
 * shift of the point instead of floating-point arithmetic. Functions that round or scale take or
 * make their own copy, which leaves the caller's digits exact. A custom section is walked twice
 * through walkSection: layoutOf counts what it asks for, then customText prints with those counts,
 * so the two must read each character alike.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/exception.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace zoka {
namespace {

// Serves as the default precision of G for a double, and as the limit above which an explicit
// precision makes G read the long form.
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// Being marked noreturn lets standardText end its default case here without returning a string.
[[noreturn]] void throwBadSpecifier() {
    throwError(ErrorKind::Format, core::msg::kBadSpecifier);
}

// A number as decimal digits: value = 0.d1 d2 d3 ... * 10^point. The digits
// have no leading or trailing zeros; none means zero.
struct Digits {
    // May stay true when rounding has removed all digits, as with -0.001 at two places; code that
    // prints a sign therefore tests isZero as well.
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with point 3, and 0.05 is "5" with point -1.
    int point = 0;

    bool isZero() const noexcept { return digits.empty(); }
};

// Trailing zeros go without touching the point, while each leading zero moves it down by one:
// "0050" with point 2 becomes "5" with point 0, still 0.5.
void trimZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
}

// Reads the platform's own number text ("-1.5", "1.2E+17", "1E-05").
Digits fromText(std::u16string_view t) {
    // Digits before the point are counted into `point`, then the exponent is added: "1.2E+17"
    // gives "12" with point 1 + 17 = 18. For "0.05" the digits "005" with point 1 are trimmed to
    // "5" with point -1.
    Digits d;
    std::size_t i = 0;
    if (i < t.size() && t[i] == u'-') {
        d.negative = true;
        ++i;
    }
    bool seenPoint = false;
    for (; i < t.size() && t[i] != u'E'; ++i) {
        if (t[i] == u'.') {
            seenPoint = true;
            continue;
        }
        d.digits += static_cast<char>(t[i]);
        if (!seenPoint) ++d.point;
    }
    if (i < t.size()) {
        std::string exp;
        // The plus sign is left out because std::from_chars does not accept one in front of an
        // integer.
        for (++i; i < t.size(); ++i)
            if (t[i] != u'+') exp += static_cast<char>(t[i]);
        int e = 0;
        std::from_chars(exp.data(), exp.data() + exp.size(), e);
        d.point += e;
    }
    trimZeros(d);
    return d;
}

Digits fromUnsigned(bool negative, std::uint64_t magnitude) {
    Digits d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // 1200 gets point 4, and trimming to "12" leaves that alone, so its size is not lost.
    d.point = static_cast<int>(d.digits.size());
    trimZeros(d);
    // Trimming "0" empties the digits but leaves point 1, which integerDigits would print as a
    // zero.
    if (d.isZero()) d.point = 0;
    return d;
}

// How many digits a double or float is read with: the default form (15 or
// 7), the round trip (the default when it reads back, else 17 or 9), or
// always the long form (G with a precision beyond the default).
enum class Precision { Default, RoundTrip, Long };

Digits longDigits(double v, int digits) {
    char buf[40];
    auto r = std::to_chars(buf, std::end(buf), v, std::chars_format::scientific, digits - 1);
    std::u16string wide(buf, r.ptr);
    // fromText looks for a capital E, while std::to_chars writes a small one.
    for (char16_t& c : wide)
        if (c == u'e') c = u'E';
    return fromText(wide);
}

Digits floatingDigits(double v, bool single, Precision p) {
    const std::u16string text = single ? formatSingle(static_cast<float>(v)) : formatDouble(v);
    const int longForm = single ? 9 : 17;
    if (p == Precision::Long) return longDigits(v, longForm);
    if (p == Precision::RoundTrip) {
        std::string ascii(text.begin(), text.end());
        double back = 0;
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
        // A float is compared after narrowing both sides, since the parsed double can differ from
        // the widened float though both name the same float. For a double, 0.1 reads back and
        // keeps its short form; one third does not and takes 17 digits.
        const bool exact = single ? static_cast<float>(back) == static_cast<float>(v) : back == v;
        if (!exact) return longDigits(v, longForm);
    }
    return fromText(text);
}

bool isFloating(Kind k) {
    return k == Kind::Single || k == Kind::Double;
}

Digits digitsOf(const Var& v, Precision p = Precision::Default) {
    switch (v.kind()) {
        case Kind::Double:
            return floatingDigits(v.asDouble(), false, p);
        case Kind::Single:
            return floatingDigits(v.asSingle(), true, p);
        case Kind::Decimal:
            return fromText(formatDecimal(v.asDecimal()));
        default:
            if (isSignedKind(v.kind())) {
                const std::int64_t s = v.asSigned();
                // Negates in unsigned arithmetic, because the smallest 64-bit value has no
                // positive counterpart and negating it as signed would overflow.
                const std::uint64_t m =
                    s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
                return fromUnsigned(s < 0, m);
            }
            return fromUnsigned(false, v.asUnsigned());
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
void roundTo(Digits& d, int keep) {
    // The first digit then lies at least one place below the last one kept, so the value is under
    // a tenth of that place and rounds to zero: 0.04 at no places has keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    // The first dropped digit decides alone. It works on the magnitude, so -2.5 goes to -3 as 2.5
    // goes to 3.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
        // The carry ran through all kept digits. 9.96 at one place keeps "99", drops both nines
        // and becomes "1" with the point moved from 1 to 2, that is 10. With keep 0, 0.6 becomes 1
        // the same way.
        if (d.digits.empty()) {
            d.digits.assign(1, '1');
            d.point += 1;
        } else {
            ++d.digits.back();
        }
    }
    // Cutting can expose zeros, as when "104" is cut to "10"; Digits must not end in one.
    trimZeros(d);
}

// The integer digits (none for zero) and the first `places` fraction digits.
std::u16string integerDigits(const Digits& d) {
    std::u16string s;
    // Places beyond the stored digits are zeros, so "12" with point 4 gives 1200. A point of 0 or
    // less gives an empty string, and callers supply a 0 where they need it.
    for (int i = 0; i < d.point; ++i)
        s += i < static_cast<int>(d.digits.size()) ? static_cast<char16_t>(d.digits[i]) : u'0';
    return s;
}

std::u16string fractionDigits(const Digits& d, int places) {
    std::u16string s;
    for (int i = 0; i < places; ++i) {
        // Is negative for places between the point and the first digit: 0.05 has point -1, so its
        // first place is a 0 and its second the 5.
        const int at = d.point + i;
        s += at >= 0 && at < static_cast<int>(d.digits.size()) ? static_cast<char16_t>(d.digits[at])
                                                               : u'0';
    }
    return s;
}

std::u16string grouped(const std::u16string& digits) {
    std::u16string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts from the right: 1234567 gets commas where 6 and 3 digits remain. The test on `i`
        // keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

std::u16string exponentText(int e, char16_t letter, bool plus, int minDigits) {
    std::u16string s(1, letter);
    if (e < 0)
        s += u'-';
    else if (plus)
        s += u'+';
    // Pads the magnitude after the sign is written, so 5 with three digits and a plus gives E+005.
    std::u16string digits = formatInteger(e < 0 ? -e : e);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(0, 1, u'0');
    return s + digits;
}

// ---- Standard formats ---------------------------------------------------------------

std::u16string fixedText(Digits d, int places, bool group) {
    // The digits to keep are those before the point plus the places: 1234.567 at two places keeps
    // 4 + 2 and shows 1234.57.
    roundTo(d, d.point + places);
    std::u16string whole = integerDigits(d);
    if (whole.empty()) whole = u"0";
    std::u16string s = group ? grouped(whole) : whole;
    if (places > 0) s += u"." + fractionDigits(d, places);
    // The sign is decided after rounding, so -0.001 at two places shows 0.00 without a minus.
    return (d.negative && !d.isZero() ? u"-" : u"") + s;
}

std::u16string scientificText(Digits d, int places, char16_t letter) {
    // One digit goes before the point, so 1234.5 with two places keeps three and prints 1.23E+003.
    roundTo(d, places + 1);
    // Read after rounding, because a carry such as 9.99 to 10 raises the exponent. Zero has no
    // first digit and is handled apart.
    const int e = d.isZero() ? 0 : d.point - 1;
    std::u16string s = d.isZero() ? u"0" : std::u16string(1, static_cast<char16_t>(d.digits[0]));
    if (places > 0) {
        s += u'.';
        for (int i = 1; i <= places; ++i)
            s += i < static_cast<int>(d.digits.size()) ? static_cast<char16_t>(d.digits[i]) : u'0';
    }
    return (d.negative && !d.isZero() ? u"-" : u"") + s + exponentText(e, letter, true, 3);
}

std::u16string generalText(Digits d, int precision, char16_t letter) {
    roundTo(d, precision);
    if (d.isZero()) return u"0";
    const int e = d.point - 1;
    std::u16string s = d.negative ? u"-" : u"";
    if (e >= precision || e < -5) {
        // Trailing zeros are already trimmed, so a lone digit prints without a point. 1234 with
        // precision 3 takes this branch and gives 1.23E+03.
        s += static_cast<char16_t>(d.digits[0]);
        if (d.digits.size() > 1) s += u"." + std::u16string(d.digits.begin() + 1, d.digits.end());
        return s + exponentText(e, letter, true, 2);
    }
    std::u16string whole = integerDigits(d);
    s += whole.empty() ? u"0" : whole;
    // Shows just the digits that exist: 0.05 has one digit and point -1, which makes two places.
    const int places = static_cast<int>(d.digits.size()) - d.point;
    if (places > 0) s += u"." + fractionDigits(d, places);
    return s;
}

std::u16string hexText(const Var& v, int width, bool upper) {
    std::uint64_t bits = v.asUnsigned();
    // Narrow signed kinds are cut to their own width, so that a negative one shows no digits
    // beyond it: an Int16 gives at most four before padding.
    switch (v.kind()) {
        case Kind::SByte:
            bits &= 0xFF;
            break;
        case Kind::Int16:
            bits &= 0xFFFF;
            break;
        case Kind::Int32:
            bits &= 0xFFFFFFFF;
            break;
        default:
            break;
    }
    char buf[20];
    auto r = std::to_chars(buf, std::end(buf), bits, 16);
    std::u16string s(buf, r.ptr);
    for (char16_t& c : s)
        if (upper && c >= u'a') c = static_cast<char16_t>(c - 32);
    while (static_cast<int>(s.size()) < width) s.insert(0, 1, u'0');
    return s;
}

int defaultPrecision(Kind k) {
    switch (k) {
        case Kind::Double:
            return kDoubleDigits;
        case Kind::Single:
            return kSingleDigits;
        case Kind::Decimal:
            return 29;
        default:
            // 20 digits hold the largest unsigned 64-bit value, so the default G does not round an
            // integer.
            return 20;
    }
}

std::u16string symbolText(const Var& v) {
    const double d = v.kind() == Kind::Single ? v.asSingle() : v.asDouble();
    if (std::isnan(d)) return u"NaN";
    return d < 0 ? u"-Infinity" : u"Infinity";
}

std::u16string standardText(const Var& v, char16_t letter, int precision) {
    const bool explicitPrecision = precision >= 0;
    const char16_t upper = letter >= u'a' ? static_cast<char16_t>(letter - 32) : letter;
    const bool integral = isIntegralKind(v.kind());
    // D and X are settled before the test for infinities, so they refuse every floating value,
    // finite or not.
    if (upper == u'D' || upper == u'X') {
        if (!integral) throwBadSpecifier();
        if (upper == u'X') return hexText(v, precision, letter == u'X');
        Digits d = digitsOf(v);
        std::u16string s = integerDigits(d);
        while (static_cast<int>(s.size()) < precision) s.insert(0, 1, u'0');
        return (d.negative ? u"-" : u"") + (s.empty() ? u"0" : s);
    }
    if (upper == u'R' && !isFloating(v.kind())) throwBadSpecifier();
    if (isFloating(v.kind())) {
        const double d = v.kind() == Kind::Single ? v.asSingle() : v.asDouble();
        // Infinities and NaN have no digits, so they must leave before digitsOf is reached.
        if (!std::isfinite(d)) return symbolText(v);
    }
    const int places = explicitPrecision ? precision : 2;
    switch (upper) {
        case u'F':
            return fixedText(digitsOf(v), places, false);
        case u'N':
            return fixedText(digitsOf(v), places, true);
        case u'E':
            return scientificText(digitsOf(v), explicitPrecision ? precision : 6,
                                  letter == u'e' ? u'e' : u'E');
        case u'P': {
            Digits d = digitsOf(v);
            // Moving the point multiplies by 100 exactly: 0.1234 becomes 12.34. Zero is left
            // alone, since a raised point would print extra zeros.
            if (!d.isZero()) d.point += 2;
            return fixedText(d, places, true) + u" %";
        }
        case u'C': {
            Digits d = digitsOf(v);
            std::u16string s = fixedText(d, places, true);
            // fixedText starts with a minus only if the rounded amount is not zero, so an amount
            // that rounds away gets no parentheses.
            if (s[0] == u'-') return u"(\u00A4" + s.substr(1) + u")";
            return u"\u00A4" + s;
        }
        case u'G':
            if (!explicitPrecision || precision == 0) {
                // Digits would lose any trailing zeros in the decimal's own text, so it is
                // returned as it is.
                if (v.kind() == Kind::Decimal) return formatDecimal(v.asDecimal());
                return generalText(digitsOf(v), defaultPrecision(v.kind()),
                                   letter == u'g' ? u'e' : u'E');
            }
            // Above the default precision a double is read with 17 digits and then rounded to the
            // request, so G17 shows 0.1 as 0.10000000000000001.
            return generalText(
                digitsOf(v, precision > defaultPrecision(v.kind()) ? Precision::Long
                                                                   : Precision::Default),
                precision, letter == u'g' ? u'e' : u'E');
        case u'R':
            return generalText(digitsOf(v, Precision::RoundTrip), 17, u'E');
        default:
            throwBadSpecifier();
    }
}

// ---- Custom formats ---------------------------------------------------------------

// What one section of a custom format asks for.
struct Layout {
    int intPlaces = 0;     // '0' and '#' before the point
    // "##00" gives 2, from which sectionDigits takes a minimum of 4 - 2 = 2 integer digits. Stays
    // -1 when there is no '0'.
    int firstZero = -1;    // index of the first '0' among them
    int fracPlaces = 0;    // digit places after the point
    // "0.0#0#" gives 3: the first three places are shown even as zeros, the fourth may drop.
    int lastFracZero = 0;  // one past the last '0' after the point
    bool grouping = false;
    int scale = 0;  // powers of ten: +2 per '%', +3 per '‰', -3 per scaling ','
    bool exponent = false;
};

bool isQuote(char16_t c) {
    return c == u'\'' || c == u'"';
}

// Walks a section, calling `visit` for each character outside quotes and
// escapes; quoted and escaped text goes to `literal`.
template <class Visit, class Literal>
void walkSection(std::u16string_view s, Visit visit, Literal literal) {
    // `visit` returns the index of the last character it used, which lets it swallow a whole
    // exponent; the loop then steps past it.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (isQuote(c)) {
            const std::size_t end = s.find(c, i + 1);
            // A quote that is not closed runs to the end of the section.
            const std::size_t stop = end == std::u16string_view::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\' && i + 1 < s.size()) {
            // Passes on the character after the backslash. A backslash that ends the section fails
            // the test above and is visited like any other character.
            literal(s.substr(++i, 1));
        } else {
            i = visit(i);
        }
    }
}

// The length of an exponent part starting at s[i] ('E' or 'e'), 0 when the
// letter is a plain literal.
std::size_t exponentLength(std::u16string_view s, std::size_t i) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    // At least one '0' is required, so the E of "E+" prints as a letter, while "E+00" has length
    // 4.
    if (j >= s.size() || s[j] != u'0') return 0;
    while (j < s.size() && s[j] == u'0') ++j;
    return j - i;
}

Layout layoutOf(std::u16string_view s) {
    Layout l;
    bool afterPoint = false;
    bool pendingComma = false;
    walkSection(
        s,
        [&](std::size_t i) {
            const char16_t c = s[i];
            if (c == u'0' || c == u'#') {
                // A comma with digit places on both sides asks for grouping, as in "#,##0".
                if (pendingComma && !afterPoint && l.intPlaces > 0) l.grouping = true;
                pendingComma = false;
                if (afterPoint) {
                    ++l.fracPlaces;
                    if (c == u'0') l.lastFracZero = l.fracPlaces;
                } else {
                    if (c == u'0' && l.firstZero < 0) l.firstZero = l.intPlaces;
                    ++l.intPlaces;
                }
            } else if (c == u'.' && !afterPoint) {
                // A comma directly before the point divides by a thousand, as in "0,.0".
                if (pendingComma) l.scale -= 3;
                pendingComma = false;
                afterPoint = true;
            } else if (c == u',' && !afterPoint) {
                // Each further comma in a row scales as well. "0,," loses 3 here and 3 after the
                // walk, so 12000000 shows as 12.
                if (pendingComma) l.scale -= 3;
                pendingComma = true;
            } else if (c == u'%') {
                l.scale += 2;
            } else if (c == 0x2030) {
                l.scale += 3;
            } else if ((c == u'E' || c == u'e') && exponentLength(s, i) > 0) {
                l.exponent = true;
                // Skips the exponent's own zeros, which would otherwise count as digit places.
                return i + exponentLength(s, i) - 1;
            }
            return i;
        },
        [](std::u16string_view) {});
    if (pendingComma && !afterPoint) l.scale -= 3;
    return l;
}

// What a custom section shows of a number: the integer digits padded to
// its "0" places, the fraction digits less the trailing zeros that its "#"
// places drop, and the exponent when it has one.
struct SectionDigits {
    std::u16string whole;
    std::u16string frac;
    int exponent = 0;
};

SectionDigits sectionDigits(Digits d, const Layout& l) {
    SectionDigits out;
    if (!d.isZero()) d.point += l.scale;
    if (l.exponent && !d.isZero()) {
        const int intPlaces = l.intPlaces > 0 ? l.intPlaces : 1;
        roundTo(d, intPlaces + l.fracPlaces);
        // Taken after rounding, so a carry is included. 1234 in "00.0E+0" is cut to "123" with
        // point 4, giving exponent 2 and the text 12.3E+2.
        out.exponent = d.point - intPlaces;
        d.point = intPlaces;
    } else {
        roundTo(d, d.point + l.fracPlaces);
    }
    out.whole = integerDigits(d);
    const int minInt = l.firstZero < 0 ? 0 : l.intPlaces - l.firstZero;
    while (static_cast<int>(out.whole.size()) < minInt) out.whole.insert(0, 1, u'0');
    out.frac = fractionDigits(d, l.fracPlaces);
    // 1.5 in "0.0##" has the fraction "500" and is cut back to "5"; lastFracZero stops the loop.
    while (static_cast<int>(out.frac.size()) > l.lastFracZero && out.frac.back() == u'0')
        out.frac.pop_back();
    return out;
}

// The text of one custom section for a number whose sign is handled by the caller.
std::u16string customText(std::u16string_view s, const Digits& d, const Layout& l) {
    const SectionDigits shown = sectionDigits(d, l);
    const std::u16string& whole = shown.whole;
    const std::u16string& frac = shown.frac;
    std::u16string out;
    int place = 0;
    std::size_t fracAt = 0;
    bool afterPoint = false;
    // Above zero when the number has more integer digits than the format has places, below zero
    // when it has fewer.
    const int lead = static_cast<int>(whole.size()) - l.intPlaces;
    auto emitDigit = [&](int index) {
        // Negative for a '#' place that the number does not reach: 5 in "###" has lead -2, so the
        // first two places print nothing.
        if (index < 0) return;
        out += whole[static_cast<std::size_t>(index)];
        const int left = static_cast<int>(whole.size()) - 1 - index;
        if (l.grouping && left > 0 && left % 3 == 0) out += u',';
    };
    walkSection(
        s,
        [&](std::size_t i) {
            const char16_t c = s[i];
            if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    if (fracAt < frac.size()) out += frac[fracAt++];
                    return i;
                }
                // The first place also prints the surplus digits: 1234 in "00" prints 1, 2 and 3
                // there and 4 at the second.
                if (place == 0)
                    for (int k = 0; k < lead; ++k) emitDigit(k);
                emitDigit(lead + place++);
            } else if (c == u'.' && !afterPoint) {
                // A format without integer places still shows the integer digits.
                if (l.intPlaces == 0)
                    for (int k = 0; k < static_cast<int>(whole.size()); ++k) emitDigit(k);
                afterPoint = true;
                // Without fraction digits the point goes too, so 3 in "0.##" prints 3.
                if (!frac.empty()) out += u'.';
            } else if (c == u',' && !afterPoint) {
                // Grouping and scaling commas print nothing themselves.
            } else if ((c == u'E' || c == u'e') && exponentLength(s, i) > 0) {
                const std::size_t n = exponentLength(s, i);
                const bool plus = s[i + 1] == u'+';
                // Takes off the letter and, if there is one, the sign: both "E+00" and "E00" ask
                // for two digits.
                const int minDigits = static_cast<int>(n) - (s[i + 1] == u'0' ? 1 : 2);
                out += exponentText(shown.exponent, c, plus, minDigits);
                return i + n - 1;
            } else {
                out += c;
            }
            return i;
        },
        [&](std::u16string_view lit) { out += lit; });
    return out;
}

// Splits at semicolons outside quotes and escapes, into at most three sections; later semicolons
// stay in the third. The results are views into `format`, which has to outlive them.
std::vector<std::u16string_view> sectionsOf(std::u16string_view format) {
    std::vector<std::u16string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (isQuote(c)) {
            const std::size_t end = format.find(c, i + 1);
            i = end == std::u16string_view::npos ? format.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

bool roundsToZero(Digits d, const Layout& l) {
    if (d.isZero()) return true;
    // The exponent form keeps leading digits of any size, so a number other than zero does not
    // vanish in it.
    if (l.exponent) return false;
    d.point += l.scale;
    roundTo(d, d.point + l.fracPlaces);
    return d.isZero();
}

std::u16string customFormat(const Var& v, std::u16string_view format) {
    if (isFloating(v.kind())) {
        const double d = v.kind() == Kind::Single ? v.asSingle() : v.asDouble();
        if (!std::isfinite(d)) return symbolText(v);
    }
    const Digits d = digitsOf(v);
    const std::vector<std::u16string_view> sections = sectionsOf(format);
    std::u16string_view section = sections[0];
    bool autoSign = true;
    // A section for negatives writes the sign its own way: -5 in "0;(0)" prints (5). If it is
    // empty, the first section is used with a minus.
    if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        autoSign = false;
    }
    const Layout layout = layoutOf(section);
    // The test uses the layout of the section chosen by sign, so -0.3 in "0;(0);zero" rounds away
    // under the second and prints `zero`.
    if (sections.size() == 3 && roundsToZero(d, layout))
        return customText(sections[2], Digits{}, layoutOf(sections[2]));
    std::u16string text = customText(section, d, layout);
    // The minus precedes the section's literal text as well, and is dropped when no digit
    // survives, so -0.3 in "0" prints 0.
    return (autoSign && d.negative && !roundsToZero(d, layout) ? u"-" : u"") + text;
}

// A standard format: a letter and at most two digits.
bool isStandard(std::u16string_view f, char16_t& letter, int& precision) {
    if (f.empty() || f.size() > 3) return false;
    const char16_t c = f[0];
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    // Marks a missing precision, which standardText tells apart from the 0 of "F0".
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (char16_t digit : f.substr(1)) {
            if (digit < u'0' || digit > u'9') return false;
            precision = precision * 10 + (digit - u'0');
        }
    }
    letter = c;
    return true;
}

}  // namespace

std::u16string formatNumber(const Var& value, std::u16string_view format) {
    if (format.empty()) return formatScalar(value);
    char16_t letter = 0;
    int precision = -1;
    if (isStandard(format, letter, precision)) {
        // A lone letter outside this set is an error, not literal text: "q" throws, while "qq" is
        // not standard and goes to customFormat.
        if (std::u16string_view(u"CcDdEeFfGgNnPpRrXx").find(letter) == std::u16string_view::npos)
            throwBadSpecifier();
        return standardText(value, letter, precision);
    }
    return customFormat(value, format);
}

}  // namespace zoka
