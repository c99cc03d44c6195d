/*
 * Binds the script-visible members of each scalar kind to a type builder. bindScalarMembers picks
 * the binder by kind; Bool and Char are handled here on top of bindCommon, while the number kinds
 * go to the shared blocks. The two parse functions get a null check from required, then throw a
 * format error for text they do not accept.
 */
#include "core/detail/scalar_members.h"

#include "core/char_info.h"
#include "core/detail/scalar_member_blocks.h"
#include "core/messages.h"
#include "core/text_compare.h"

namespace zoka {
namespace {

using namespace scalars;

// bool.Parse: "True" or "False" in any case, with white space and NULs around.
bool parseBool(Text s) {
    // A view into the string that s keeps alive, so trimming moves only the ends of the view and
    // copies nothing.
    std::u16string_view t = required(s, u"value");
    auto trimmed = [](char16_t c) { return chars::isWhiteSpace(c) || c == 0; };
    while (!t.empty() && trimmed(t.front())) t.remove_prefix(1);
    while (!t.empty() && trimmed(t.back())) t.remove_suffix(1);
    // The whole trimmed text must match: " tRuE " gives true, while "1" or a text of blanks only,
    // empty by now, falls through to the format error.
    if (text::equalsIgnoreCase(t, u"True")) return true;
    if (text::equalsIgnoreCase(t, u"False")) return false;
    throwError(ErrorKind::Format, core::msg::kBadBoolean);
}

void bindBool(TypeBuilder<Object>& b) {
    bindCommon<bool>(b);
    // Static because the builder is given their addresses, which must stay valid after this
    // function returns.
    static const Text trueString = String::make(u"True");
    static const Text falseString = String::make(u"False");
    b.staticField(u"TrueString", &trueString)
        .staticField(u"FalseString", &falseString)
        .staticMethod(u"Parse", &parseBool)
        .arg(u"value");
}

char16_t parseChar(Text s) {
    const std::u16string& t = required(s, u"s");
    // Counts UTF-16 units, so a character stored as a surrogate pair fails just as empty text
    // does. Nothing is trimmed: " " parses to a space, " a" fails.
    if (t.size() != 1) throwError(ErrorKind::Format, core::msg::kNotOneChar);
    return t[0];
}

void bindChar(TypeBuilder<Object>& b) {
    bindCommon<char16_t>(b);
    // This static ToString stands beside the instance one from bindCommon. Each arg names the
    // parameter of the method bound just before it, so the pairs must stay together.
    b.staticMethod(u"ToString", [](char16_t c) { return std::u16string(1, c); })
        .arg(u"c")
        .staticMethod(u"Parse", &parseChar)
        .arg(u"s")
        .staticMethod(u"IsDigit", &chars::isDigit)
        .arg(u"c")
        .staticMethod(u"IsNumber", &chars::isDigit)
        .arg(u"c")
        .staticMethod(u"IsLetter", &chars::isLetter)
        .arg(u"c")
        .staticMethod(u"IsLetterOrDigit", &chars::isLetterOrDigit)
        .arg(u"c")
        .staticMethod(u"IsWhiteSpace", &chars::isWhiteSpace)
        .arg(u"c")
        .staticMethod(u"IsUpper", &chars::isUpper)
        .arg(u"c")
        .staticMethod(u"IsLower", &chars::isLower)
        .arg(u"c")
        .staticMethod(u"IsPunctuation", &chars::isPunctuation)
        .arg(u"c")
        .staticMethod(u"IsSymbol", &chars::isSymbol)
        .arg(u"c")
        .staticMethod(u"IsControl", &chars::isControl)
        .arg(u"c")
        .staticMethod(u"IsSurrogate", &chars::isSurrogate)
        .arg(u"c")
        .staticMethod(u"ToUpper", &chars::toUpper)
        .arg(u"c")
        .staticMethod(u"ToLower", &chars::toLower)
        .arg(u"c")
        .staticMethod(u"ToUpperInvariant", &chars::toUpper)
        .arg(u"c")
        .staticMethod(u"ToLowerInvariant", &chars::toLower)
        .arg(u"c")
        .staticMethod(u"GetNumericValue",
                      [](char16_t c) { return static_cast<double>(chars::digitValue(c)); })
        .arg(u"c");
}

}  // namespace

// Called with the kind of the type being described; each case must name the C++ type that carries
// that kind, since the template argument decides how values are compared, formatted and parsed.
void bindScalarMembers(Kind kind, TypeBuilder<Object>& b) {
    switch (kind) {
        case Kind::Bool:
            return bindBool(b);
        case Kind::Char:
            return bindChar(b);
        case Kind::SByte:
            return bindNumber<std::int8_t>(b);
        case Kind::Byte:
            return bindNumber<std::uint8_t>(b);
        case Kind::Int16:
            return bindNumber<std::int16_t>(b);
        case Kind::UInt16:
            return bindNumber<std::uint16_t>(b);
        case Kind::Int32:
            return bindNumber<std::int32_t>(b);
        case Kind::UInt32:
            return bindNumber<std::uint32_t>(b);
        case Kind::Int64:
            return bindNumber<std::int64_t>(b);
        case Kind::UInt64:
            return bindNumber<std::uint64_t>(b);
        // bindFloating runs bindNumber first, then adds NaN, the infinities, Epsilon and their
        // tests.
        case Kind::Single:
            return bindFloating<float>(b);
        case Kind::Double:
            return bindFloating<double>(b);
        case Kind::Decimal:
            return bindDecimal(b);
        // Other kinds have no scalar members, so the builder is left untouched and no error is
        // raised.
        default:
            return;
    }
}

}  // namespace zoka
