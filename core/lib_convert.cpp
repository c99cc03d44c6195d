/*
 * Gives scripts the platform's System.Convert. The ToX overloads that take no base run through
 * convertThunk, which learns its target from the bound method's return type and hands scalar
 * targets to convertScalar. There an integer result is first held as an __int128, so that
 * integerOf can check the range before narrowing. Conversions in a given base and the Base64 pair
 * have functions of their own, and bindConvert registers the whole set.
 */
#include "core/lib_convert.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/array.h"
#include "core/binder.h"
#include "core/culture_info.h"
#include "core/detail/number_errors.h"
#include "core/lib_math.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/text_compare.h"

namespace zoka::lib {
namespace {

[[noreturn]] void invalidCast(Kind from, Kind to) {
    throwError(ErrorKind::InvalidCast,
               core::msg::invalidCast(types::scalar(from)->name(), types::scalar(to)->name()));
}

// The range of an integer kind, as wide values.
struct Range {
    __int128 min;
    __int128 max;
};

Range rangeOf(Kind k) {
    switch (k) {
        case Kind::Char:
            return {0, 0xFFFF};
        case Kind::SByte:
            return {INT8_MIN, INT8_MAX};
        case Kind::Byte:
            return {0, UINT8_MAX};
        case Kind::Int16:
            return {INT16_MIN, INT16_MAX};
        case Kind::UInt16:
            return {0, UINT16_MAX};
        case Kind::Int32:
            return {INT32_MIN, INT32_MAX};
        case Kind::UInt32:
            return {0, UINT32_MAX};
        case Kind::Int64:
            return {INT64_MIN, INT64_MAX};
        default:
            return {0, UINT64_MAX};
    }
}

// The check precedes the casts, which therefore keep the value: for Byte, 255 passes and 256 or -1
// throws.
Var integerOf(Kind k, __int128 v) {
    const Range r = rangeOf(k);
    if (v < r.min || v > r.max) throwNumberOverflow(k);
    switch (k) {
        case Kind::Char:
            return Var(static_cast<char16_t>(v));
        case Kind::SByte:
            return Var(static_cast<std::int8_t>(v));
        case Kind::Byte:
            return Var(static_cast<std::uint8_t>(v));
        case Kind::Int16:
            return Var(static_cast<std::int16_t>(v));
        case Kind::UInt16:
            return Var(static_cast<std::uint16_t>(v));
        case Kind::Int32:
            return Var(static_cast<std::int32_t>(v));
        case Kind::UInt32:
            return Var(static_cast<std::uint32_t>(v));
        case Kind::Int64:
            return Var(static_cast<std::int64_t>(v));
        default:
            return Var(static_cast<std::uint64_t>(v));
    }
}

// A floating value as an integer: rounded half to even, then range-checked.
Var integerOfFloating(Kind k, double d) {
    // NaN has to go first: it would pass the magnitude test below, since an ordered comparison
    // with it is false, and its cast to an integer is undefined.
    if (std::isnan(d)) throwNumberOverflow(k);
    // nearbyint follows the current rounding mode, which is half to even unless changed: 2.5 gives
    // 2 and 3.5 gives 4. Rounding comes before the range check, so for Byte 255.4 gives 255, 255.5
    // overflows as 256, and -0.5 gives 0.
    const double r = std::nearbyint(d);
    // Beyond +-2^64 the value fits no integer kind; inside, the cast is exact.
    if (std::fabs(r) >= 18446744073709551616.0) throwNumberOverflow(k);
    return integerOf(k, static_cast<__int128>(r));
}

// Char, Bool and Enum have accessors of their own and are taken first; the rest widen by their own
// signedness, so a large UInt64 stays positive.
__int128 integerValue(const Var& v) {
    if (v.kind() == Kind::Char) return v.asChar();
    if (v.kind() == Kind::Bool) return v.asBool() ? 1 : 0;
    if (v.kind() == Kind::Enum) return v.enumValue();
    return isSignedKind(v.kind()) ? static_cast<__int128>(v.asSigned())
                                  : static_cast<__int128>(v.asUnsigned());
}

double doubleValue(const Var& v) {
    switch (v.kind()) {
        case Kind::Single:
            return v.asSingle();
        case Kind::Double:
            return v.asDouble();
        case Kind::Decimal:
            return v.asDecimal().toDouble();
        default:
            return static_cast<double>(integerValue(v));
    }
}

Decimal decimalValue(const Var& v) {
    switch (v.kind()) {
        case Kind::Single:
            return Decimal::fromSingle(v.asSingle());
        case Kind::Double:
            return Decimal::fromDouble(v.asDouble());
        case Kind::Decimal:
            return v.asDecimal();
        default: {
            // Split by sign because neither 64-bit type covers both ends: a negative value fits
            // Int64, and a non-negative one may need the full UInt64 range.
            const __int128 i = integerValue(v);
            return i < 0 ? Decimal::fromInt64(static_cast<std::int64_t>(i))
                         : Decimal::fromUInt64(static_cast<std::uint64_t>(i));
        }
    }
}

bool parseBoolean(std::u16string_view t) {
    auto trimmed = [](char16_t c) { return c == 0 || c == u' ' || (c >= 9 && c <= 13); };
    while (!t.empty() && trimmed(t.front())) t.remove_prefix(1);
    while (!t.empty() && trimmed(t.back())) t.remove_suffix(1);
    if (text::equalsIgnoreCase(t, u"True")) return true;
    if (text::equalsIgnoreCase(t, u"False")) return false;
    throwError(ErrorKind::Format, core::msg::kBadBoolean);
}

Var parseAs(std::u16string_view t, Kind target) {
    switch (target) {
        case Kind::Bool:
            return Var(parseBoolean(t));
        case Kind::Char:
            if (t.size() != 1) throwError(ErrorKind::Format, core::msg::kNotOneChar);
            return Var(t[0]);
        case Kind::SByte:
            return Var(parseNumber<std::int8_t>(t));
        case Kind::Byte:
            return Var(parseNumber<std::uint8_t>(t));
        case Kind::Int16:
            return Var(parseNumber<std::int16_t>(t));
        case Kind::UInt16:
            return Var(parseNumber<std::uint16_t>(t));
        case Kind::Int32:
            return Var(parseNumber<std::int32_t>(t));
        case Kind::UInt32:
            return Var(parseNumber<std::uint32_t>(t));
        case Kind::Int64:
            return Var(parseNumber<std::int64_t>(t));
        case Kind::UInt64:
            return Var(parseNumber<std::uint64_t>(t));
        case Kind::Single:
            return Var(parseNumber<float>(t));
        case Kind::Double:
            return Var(parseNumber<double>(t));
        default:
            return Var(parseNumber<Decimal>(t));
    }
}

Var fromText(const String& s, Kind target) {
    return parseAs(s.view(), target);
}

Var fromObject(const Var& v, Kind target) {
    if (const auto* s = v.as<String>()) return fromText(*s, target);
    throwError(ErrorKind::InvalidCast);
}

Kind sourceKind(const Var& v) {
    // An enumeration counts as its underlying kind in convertScalar's checks, while integerValue
    // still reads it through enumValue.
    return v.kind() == Kind::Enum ? v.enumType().scalarKind() : v.kind();
}

}  // namespace

Var convertScalar(const Var& v, Kind target) {
    if (v.isNone()) {
        if (target == Kind::Char) return Var(char16_t{0});
        return types::scalar(target)->zeroValue();
    }
    if (v.isObject()) return fromObject(v, target);
    const Kind from = sourceKind(v);
    const bool floating = from == Kind::Single || from == Kind::Double;
    // Relies on the order of Kind, where Single, Double and Decimal follow the integer kinds. Once
    // these three tests have passed, a Char source has only integer kinds or Char as target, and a
    // Char target only integer or Char sources.
    if (from == Kind::Char && (target == Kind::Bool || target >= Kind::Single))
        invalidCast(from, target);
    if (from == Kind::Bool && target == Kind::Char) invalidCast(from, target);
    if ((floating || from == Kind::Decimal) && target == Kind::Char) invalidCast(from, target);
    switch (target) {
        case Kind::Bool:
            // Tested on the Decimal itself, without a detour through double. On the next line NaN
            // compares unequal to zero and so converts to true.
            if (from == Kind::Decimal) return Var(!v.asDecimal().isZero());
            return Var(floating ? doubleValue(v) != 0 : integerValue(v) != 0);
        case Kind::Single:
            return Var(static_cast<float>(doubleValue(v)));
        case Kind::Double:
            return Var(doubleValue(v));
        case Kind::Decimal:
            return Var(decimalValue(v));
        default:
            break;
    }
    if (floating) return integerOfFloating(target, doubleValue(v));
    if (from == Kind::Decimal) {
        // Rounding to zero decimals leaves the 96-bit coefficient as the integer itself. hi, mid
        // and lo are joined into a magnitude and the sign is applied after: -2.5 rounds to -2, so
        // magnitude 2 becomes -2, which SByte takes and Byte refuses.
        const Decimal r = roundDecimal(v.asDecimal(), 0, DecimalRounding::HalfEven);
        const __int128 magnitude =
            (static_cast<__int128>(r.hi) << 64) | (static_cast<__int128>(r.mid) << 32) | r.lo;
        return integerOf(target, r.isNegative() ? -magnitude : magnitude);
    }
    return integerOf(target, integerValue(v));
}

namespace {

Ref<String> textOfValue(const Var& v) {
    return reflect::textOf(v);
}

// The 15 source types of the platform's Convert overloads.
std::array<const HostType*, 15> sourceTypes() {
    std::array<const HostType*, 15> t{};
    std::size_t i = 0;
    // Fills 13 places, Bool to Decimal, which with string and object makes 15. The array's size
    // leans on these kinds being consecutive in Kind; one more between them would overrun it.
    for (int k = static_cast<int>(Kind::Bool); k <= static_cast<int>(Kind::Decimal); ++k)
        t[i++] = types::scalar(static_cast<Kind>(k));
    t[i++] = &types::string();
    t[i] = &types::object();
    return t;
}

struct Target {
    const char16_t* name;
    Kind kind;  // None: text
};

constexpr std::array<Target, 14> kTargets{{
    {u"ToBoolean", Kind::Bool},
    {u"ToChar", Kind::Char},
    {u"ToSByte", Kind::SByte},
    {u"ToByte", Kind::Byte},
    {u"ToInt16", Kind::Int16},
    {u"ToUInt16", Kind::UInt16},
    {u"ToInt32", Kind::Int32},
    {u"ToUInt32", Kind::UInt32},
    {u"ToInt64", Kind::Int64},
    {u"ToUInt64", Kind::UInt64},
    {u"ToSingle", Kind::Single},
    {u"ToDouble", Kind::Double},
    {u"ToDecimal", Kind::Decimal},
    {u"ToString", Kind::None},
}};

// Every ToX(source) overload calls this; the declared result says which X.
Var convertThunk(const MethodInfo& m, const Var& v) {
    const Kind target = m.returnType->scalarKind();
    // ToString(string) gives the very string, none included.
    if (target == Kind::None && m.params[0].type == &types::string()) return v;
    if (target == Kind::None) return Var(textOfValue(v));
    if (target == Kind::Char && v.isObject() && !v.as<String>()) throwError(ErrorKind::InvalidCast);
    // Only the string overload refuses none; ToChar(object) given none goes on to convertScalar
    // and gives character 0.
    if (target == Kind::Char && v.isNone() && m.params[0].type == &types::string())
        throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    return convertScalar(v, target);
}

Var convertWithProvider(const MethodInfo& m, const Var& v, const Var&) {
    return convertThunk(m, v);
}

// ---- Bases 2, 8, 10 and 16 --------------------------------------------------------------

void checkBase(std::int32_t base) {
    if (base != 2 && base != 8 && base != 10 && base != 16)
        throwError(ErrorKind::Argument, core::msg::kInvalidBase);
}

// The value of a digit of base 16 or below; 99 for a character that is none.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // 99 lies above every allowed base, so one test of digit >= base refuses both a character that
    // is no digit and a digit too high for the base.
    return 99;
}

// Text in base 2, 8 or 16 is the bit pattern of the `bits`-wide integer. A
// plus sign may lead, then "0x" in base 16; a minus sign is refused.
Var parseInBase(const MethodInfo& m, Ref<String> text, std::int32_t base) {
    checkBase(base);
    const Kind target = m.returnType->scalarKind();
    if (!text) return types::scalar(target)->zeroValue();
    if (base == 10) return parseAs(text->view(), target);
    std::u16string_view t = text->view();
    if (t.starts_with(u'-')) throwError(ErrorKind::Argument, core::msg::kMinusSignNotBase10);
    if (t.starts_with(u'+')) t.remove_prefix(1);
    if (base == 16 && (t.starts_with(u"0x") || t.starts_with(u"0X"))) t.remove_prefix(2);
    // Catches empty text, a bare sign or "0x", and a first character that is no digit; a bad
    // character further on gets a different message from the loop.
    if (t.empty() || hexDigit(t[0]) >= base) throwError(ErrorKind::Format, core::msg::kNoDigits);
    // The platform reads the digits as an unsigned 64-bit integer for Int64
    // and a 32-bit one for the others, and names that type when they do not
    // fit; then the value must fit the target's bits.
    const Kind read = target == Kind::Int64 ? Kind::UInt64 : Kind::UInt32;
    const __int128 readLimit = rangeOf(read).max;
    __int128 value = 0;
    for (char16_t c : t) {
        const int digit = hexDigit(c);
        if (digit >= base) throwError(ErrorKind::Format, core::msg::kTrailingCharacters);
        value = value * base + digit;
        // Checked after each digit, so however long the text, value never grows past 16 times the
        // limit plus 15 and __int128 cannot overflow.
        if (value > readLimit) throwNumberOverflow(read);
    }
    const Range range = rangeOf(target);
    // For a signed kind this is the largest pattern of its width: Int16 gives 32767 + 32768 =
    // 65535. In base 16, "FFFF" passes as 65535, is above 32767, loses 65536 and becomes -1;
    // "8000" becomes -32768; "10000" is 65536 and overflows.
    const __int128 limit = range.min < 0 ? (range.max - range.min) : range.max;
    if (value > limit) throwNumberOverflow(target);
    // The top bit of a signed kind is its sign.
    if (range.min < 0 && value > range.max) value -= limit + 1;
    return integerOf(target, value);
}

Ref<String> textInBase(const Var& v, std::int32_t base) {
    checkBase(base);
    if (base == 10) return textOfValue(v);
    // The width of a negative number's pattern comes from the value's own kind: in base 16, -1
    // becomes 65535 or "ffff" as Int16, but "ffffffff" as Int32.
    const Range range = rangeOf(v.kind());
    __int128 value = integerValue(v);
    if (value < 0) value += (range.max - range.min) + 1;
    std::u16string s;
    // A do loop, so that zero still yields "0"; digits come out lowest first and are therefore put
    // in at the front.
    do {
        const int digit = static_cast<int>(value % base);
        s.insert(0, 1, static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10));
        value /= base;
    } while (value > 0);
    return String::make(std::move(s));
}

// ---- Base 64 ------------------------------------------------------------------------------

constexpr std::u16string_view kBase64 =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

Ref<String> toBase64(const Array* bytes) {
    if (!bytes) throwArgumentError(ErrorKind::ArgumentNull, {}, u"inArray");
    std::u16string out;
    const auto& items = bytes->items();
    for (std::size_t i = 0; i < items.size(); i += 3) {
        std::uint32_t chunk = 0;
        const std::size_t n = std::min<std::size_t>(3, items.size() - i);
        // Missing bytes count as zero, so chunk holds 24 bits even for a short last group and the
        // shifts below need no special case.
        for (std::size_t k = 0; k < 3; ++k)
            chunk =
                chunk << 8 | (k < n ? static_cast<std::uint32_t>(items[i + k].asUnsigned()) : 0);
        // n bytes fill n + 1 digits and the rest is padding. The single byte 77 gives chunk
        // 0x4D0000, whose first six-bit groups, 19 and 16, are T and Q, hence "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 63] : u'=';
    }
    return String::make(std::move(out));
}

Ref<Array> fromBase64(Ref<String> text) {
    if (!text) throwArgumentError(ErrorKind::ArgumentNull, {}, u"s");
    std::u16string clean;
    for (char16_t c : text->view())
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') clean += c;
    // At most two equals signs count as padding; a third stays among the digits, where the
    // alphabet lookup refuses it.
    std::size_t pad = 0;
    while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == u'=') ++pad;
    if (clean.size() % 4 != 0) throwError(ErrorKind::Format, core::msg::kBadBase64);
    std::vector<std::uint8_t> out;
    std::uint32_t chunk = 0;
    for (std::size_t i = 0; i < clean.size() - pad; ++i) {
        const std::size_t d = kBase64.find(clean[i]);
        if (d == std::u16string_view::npos) throwError(ErrorKind::Format, core::msg::kBadBase64);
        chunk = chunk << 6 | static_cast<std::uint32_t>(d);
        if (i % 4 == 3) {
            for (int k = 2; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(chunk >> (8 * k)));
            chunk = 0;
        }
    }
    // A short last group leaves its bits in chunk. Three digits are 18 bits, of which the low 2
    // are dropped to give two bytes; two digits are 12 bits, of which the low 4 are dropped.
    // "TQ==" holds 19 * 64 + 16 = 1232, and 1232 >> 4 is 77.
    if (pad == 1) {
        out.push_back(static_cast<std::uint8_t>(chunk >> 10));
        out.push_back(static_cast<std::uint8_t>(chunk >> 2));
    } else if (pad == 2) {
        out.push_back(static_cast<std::uint8_t>(chunk >> 4));
    }
    Ref<Array> a = Array::make(*types::scalar(Kind::Byte), out.size());
    for (std::size_t i = 0; i < out.size(); ++i) a->set(static_cast<std::int64_t>(i), Var(out[i]));
    return a;
}

void bindBases(TypeBuilder<Object>& b) {
    const HostType* int32 = types::scalar(Kind::Int32);
    // These are integer kinds, as rangeOf needs in both functions. One parseInBase serves all
    // four: returns records the target that it reads back at the call.
    for (Kind k : {Kind::Byte, Kind::Int16, Kind::Int32, Kind::Int64}) {
        const HostType* t = types::scalar(k);
        const std::u16string name = u"To" + t->name();
        b.staticMethod(name, &parseInBase)
            .args(u"value", u"fromBase")
            .returns(*t)
            .staticMethod(u"ToString", &textInBase)
            .args(u"value", u"toBase")
            .params({t, int32});
    }
    const HostType* bytes = &HostType::arrayOf(*types::scalar(Kind::Byte));
    b.staticMethod(u"ToBase64String", &toBase64)
        .arg(u"inArray")
        .params({bytes})
        .staticMethod(u"FromBase64String", &fromBase64)
        .arg(u"s")
        .returns(*bytes);
}

void bindConvert(TypeBuilder<Object>& b) {
    const HostType* provider = &CultureInfo::formatProviderInterface();
    const auto sources = sourceTypes();
    // Each name gets 15 one-argument overloads from the inner loop and one with a provider after
    // it, so the 14 targets make 224 methods.
    for (const Target& target : kTargets) {
        const HostType& result =
            target.kind == Kind::None ? types::string() : *types::scalar(target.kind);
        for (const HostType* source : sources)
            b.staticMethod(target.name, &convertThunk)
                .arg(u"value")
                .params({source})
                .returns(result);
        b.staticMethod(target.name, &convertWithProvider)
            .args(u"value", u"provider")
            .params({target.kind == Kind::None ? &types::object() : &types::string(), provider})
            .returns(result);
    }
    bindBases(b);
}

}  // namespace

const HostType& convertType() {
    // HostType cannot be copied, so the descriptor is built directly in this static, and the
    // address it registers is the one returned here.
    static const HostType type =
        describe<Object>(u"System", u"Convert", &bindConvert, TypeFlags::Abstract);
    return type;
}

}  // namespace zoka::lib
