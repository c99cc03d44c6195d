#include "script/runtime/numeric_types.h"

#include "core/binder.h"
#include "core/exception.h"
#include "script/runtime/messages.h"
#include "script/runtime/numeric_paths.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;

constexpr std::array<std::u16string_view, U::kTypeCount> kKeywords = {
    u"double", u"float",  u"long",  u"ulong", u"int",  u"uint",
    u"short",  u"ushort", u"sbyte", u"byte",  u"char",
};

const std::array<const ZLType*, U::kTypeCount>& handles() {
    static const std::array<const ZLType*, U::kTypeCount> h = [] {
        std::array<const ZLType*, U::kTypeCount> t{};
        for (int i = 0; i < U::kTypeCount; ++i) t[i] = ZLType::From(*U::_TypeList()[i]);
        return t;
    }();
    return h;
}

// The code of `handle`, tested first against `code`: most operands and
// targets are of the calling type itself.
int sameOrCodeOf(int code, const ZLType* handle) noexcept {
    return handles()[static_cast<std::size_t>(code)] == handle ? code : U::codeOf(handle);
}

}  // namespace

// ---- NumericTypeUtils ------------------------------------------------------------

const std::array<const HostType*, U::kTypeCount>& NumericTypeUtils::_TypeList() {
    static const std::array<const HostType*, kTypeCount> list = [] {
        std::array<const HostType*, kTypeCount> t{};
        for (int i = 0; i < kTypeCount; ++i) t[i] = types::scalar(numeric::kindOfCode(i));
        return t;
    }();
    return list;
}

int NumericTypeUtils::codeOf(const HostType* type) noexcept {
    const auto& list = _TypeList();
    for (int i = 0; i < kTypeCount; ++i)
        if (list[i] == type) return i;
    return -1;
}

int NumericTypeUtils::codeOf(const ZLType* handle) noexcept {
    const auto& h = handles();
    for (int i = 0; i < kTypeCount; ++i)
        if (h[i] == handle) return i;
    return -1;
}

const ZLType* NumericTypeUtils::handleOf(int code) noexcept {
    return handles()[static_cast<std::size_t>(code)];
}

Decimal NumericTypeUtils::GetDecimalValue(const HostType* type, const Var& value) {
    const int code = codeOf(type);
    if (code < 0) throwError(ErrorKind::Exception, msg::kUnknownDecimalType);
    return numeric::widen(code, value);
}

Var NumericTypeUtils::Decimal2TargetType(const HostType* type, const Decimal& value) {
    const int code = codeOf(type);
    if (code < 0) throwError(ErrorKind::Exception, msg::kUnknownTargetType);
    return numeric::narrow(code, value);
}

const HostType& NumericTypeUtils::GetReturnType_Math2Value(const HostType& leftType,
                                                           const HostType& rightType) {
    return *_TypeList()[static_cast<std::size_t>(
        numeric::resultCode(codeOf(&leftType), codeOf(&rightType)))];
}

// Each operation tries the fast path, then the decimal path; any error of the
// decimal path only clears the success flag. A right operand or target that
// is no numeric type fails without reading anything, as every outcome of
// that read would.
Var NumericTypeUtils::math2Value(int code, char16_t opCode, const Var& left, const Value& right,
                                 const ZLType*& returntype, bool& success, bool fastPaths) {
    success = true;
    const int rightCode = sameOrCodeOf(code, right.type);
    if (rightCode >= 0) {
        Var out;
        if (fastPaths && numeric::fastMath(code, opCode, left, rightCode, right.value, out)) {
            returntype = handleOf(numeric::resultCode(code, rightCode));
            return out;
        }
        try {
            out = numeric::decimalMath(code, opCode, left, rightCode, right.value);
            returntype = handleOf(numeric::resultCode(code, rightCode));
            return out;
        } catch (const HostError&) {
        }
    }
    success = false;
    returntype = nullptr;
    return {};
}

bool NumericTypeUtils::mathLogic(int code, logictoken logicCode, const Var& left,
                                 const Value& right, bool& success, bool fastPaths) {
    success = true;
    const int rightCode = sameOrCodeOf(code, right.type);
    if (rightCode >= 0) {
        bool out;
        if (fastPaths && numeric::fastLogic(code, logicCode, left, rightCode, right.value, out))
            return out;
        try {
            return numeric::decimalLogic(code, logicCode, left, rightCode, right.value);
        } catch (const HostError&) {
        }
    }
    success = false;
    return false;
}

Var NumericTypeUtils::tryConvertTo(int code, const Var& src, const ZLType* targetType,
                                   bool& success, bool fastPaths) {
    success = true;
    const int targetCode = sameOrCodeOf(code, targetType);
    if (targetCode >= 0) {
        Var out;
        if (fastPaths && numeric::fastConvert(code, src, targetCode, out)) return out;
        try {
            return numeric::decimalConvert(code, src, targetCode);
        } catch (const HostError&) {
        }
    }
    success = false;
    return {};
}

// ---- The eleven types ---------------------------------------------------------------

template <class T>
ZLS_Type_Number<T>::ZLS_Type_Number(bool fastPaths)
    : RegHelper_Type(hostTypeFor<T>(), kKeywords[U::codeFor<T>()], false), fastPaths_(fastPaths) {}

template <class T>
Var ZLS_Type_Number<T>::ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) {
    bool ok;
    Var v = U::TryConvertTo<T>(src, targetType, ok, fastPaths_);
    return ok ? v : RegHelper_Type::ConvertTo(env, src, targetType);
}

template <class T>
Var ZLS_Type_Number<T>::Math2Value(ZLS_Content& env, char16_t code, const Var& left,
                                   const Value& right, const ZLType*& returntype) {
    bool ok;
    Var v = U::Math2Value<T>(code, left, right, returntype, ok, fastPaths_);
    return ok ? v : RegHelper_Type::Math2Value(env, code, left, right, returntype);
}

template <class T>
bool ZLS_Type_Number<T>::MathLogic(ZLS_Content& env, logictoken code, const Var& left,
                                   const Value& right) {
    bool ok;
    const bool v = U::MathLogic<T>(code, left, right, ok, fastPaths_);
    return ok ? v : RegHelper_Type::MathLogic(env, code, left, right);
}

template class ZLS_Type_Number<double>;
template class ZLS_Type_Number<float>;
template class ZLS_Type_Number<std::int64_t>;
template class ZLS_Type_Number<std::uint64_t>;
template class ZLS_Type_Number<std::int32_t>;
template class ZLS_Type_Number<std::uint32_t>;
template class ZLS_Type_Number<std::int16_t>;
template class ZLS_Type_Number<std::uint16_t>;
template class ZLS_Type_Number<std::int8_t>;
template class ZLS_Type_Number<std::uint8_t>;
template class ZLS_Type_Number<char16_t>;

std::u16string_view logictokenName(logictoken code) noexcept {
    static constexpr std::array<std::u16string_view, 6> kNames = {
        u"less", u"less_equal", u"more", u"more_equal", u"equal", u"not_equal"};
    const auto i = static_cast<std::size_t>(code);
    return i < kNames.size() ? kNames[i] : std::u16string_view();
}

std::vector<TypeRef> makeNumericTypes(bool fastPaths) {
    return {
        make<ZLS_Type_Double>(fastPaths), make<ZLS_Type_Float>(fastPaths),
        make<ZLS_Type_Long>(fastPaths),   make<ZLS_Type_ULong>(fastPaths),
        make<ZLS_Type_Int>(fastPaths),    make<ZLS_Type_UInt>(fastPaths),
        make<ZLS_Type_Short>(fastPaths),  make<ZLS_Type_UShort>(fastPaths),
        make<ZLS_Type_Sbyte>(fastPaths),  make<ZLS_Type_Byte>(fastPaths),
        make<ZLS_Type_Char>(fastPaths),
    };
}

}  // namespace zoka
