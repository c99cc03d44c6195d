#include "core/number_text.h"

#include <charconv>
#include <cstdio>

#include "core/host_type.h"
#include "core/utf.h"

namespace zoka {

std::u16string formatInteger(std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return utf8ToUtf16(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

std::u16string formatUnsigned(std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return utf8ToUtf16(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

std::u16string formatDouble(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return utf8ToUtf16(buf);
}

std::u16string formatSingle(float v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return utf8ToUtf16(buf);
}

std::u16string formatDecimal(const Decimal& v) {
    return formatUnsigned((std::uint64_t{v.mid} << 32) | v.lo);
}

std::u16string formatScalar(const Var& v) {
    switch (v.kind()) {
        case Kind::Bool: return v.asBool() ? u"True" : u"False";
        case Kind::Char: return std::u16string(1, v.asChar());
        case Kind::SByte:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64: return formatInteger(v.asSigned());
        case Kind::Byte:
        case Kind::UInt16:
        case Kind::UInt32:
        case Kind::UInt64: return formatUnsigned(v.asUnsigned());
        case Kind::Single: return formatSingle(v.asSingle());
        case Kind::Double: return formatDouble(v.asDouble());
        case Kind::Decimal: return formatDecimal(v.asDecimal());
        case Kind::Enum: {
            for (const EnumMember& m : v.enumType().enumMembers())
                if (m.value == v.enumValue()) return m.name;
            return formatInteger(v.enumValue());
        }
        default: return {};
    }
}

}  // namespace zoka
