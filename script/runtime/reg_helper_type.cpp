#include "script/runtime/reg_helper_type.h"

#include <array>
#include <limits>

#include "core/exception.h"
#include "core/reflection.h"
#include "core/widening.h"
#include "script/runtime/constants.h"
#include "script/runtime/delegate_types.h"
#include "script/runtime/messages.h"
#include "script/runtime/reg_helper_type_function.h"

namespace zoka {
namespace {

// The host operator methods of the arithmetic operators.
struct ArithmeticOperator {
    char16_t code;
    std::u16string_view method;
};
constexpr std::array<ArithmeticOperator, 5> kArithmetic{{
    {u'+', u"op_Addition"},
    {u'-', u"op_Subtraction"},
    {u'*', u"op_Multiply"},
    {u'/', u"op_Division"},
    {u'%', u"op_Modulus"},
}};

// The host operator methods of the comparisons, indexed by logictoken.
constexpr std::array<std::u16string_view, 6> kComparison{
    u"op_LessThan",            // less
    u"op_LessThanOrEqual",     // less_equal
    u"op_GreaterThan",         // more
    u"op_GreaterThanOrEqual",  // more_equal
    u"op_Equality",            // equal
    u"op_Inequality",          // not_equal
};
static_assert(kComparison.size() == static_cast<std::size_t>(logictoken::not_equal) + 1);

std::u16string withoutBlanks(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ') out += c;
    return out;
}

const HostType& refuseDelegate(const HostType& type) {
    if (derivesFromDelegate(type)) throwError(ErrorKind::Exception, msg::kDelegateNeedsOwnBinding);
    return type;
}

// Identity as the platform's reference equality sees boxed values: objects
// by address, none equals none, and two boxes of a scalar are two objects.
bool sameObject(const Var& a, const Var& b) {
    return a.isObject() ? a.object() == b.object() : a.isNone() && b.isNone();
}

// An operator method's result read as a truth value: an unboxing cast.
bool truthOf(const Var& result) {
    if (result.kind() == Kind::Bool) return result.asBool();
    if (result.isNone()) throwError(ErrorKind::NullReference);
    throwError(ErrorKind::InvalidCast);
}

// An integer read off a boxed value, with its sign kept apart so that both
// 64-bit ranges are exact.
struct Integer {
    bool isUnsigned = false;
    std::int64_t s = 0;
    std::uint64_t u = 0;

    std::uint64_t bits() const noexcept { return isUnsigned ? u : static_cast<std::uint64_t>(s); }
    template <class T>
    bool fits() const noexcept {
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (isUnsigned) return u <= max;
        return s >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               (s < 0 || static_cast<std::uint64_t>(s) <= max);
    }
};

// The number of an enumeration value or an integer; none for anything else.
std::optional<Integer> integerOf(const Var& v) {
    Kind k = v.kind();
    std::uint64_t raw = v.asUnsigned();
    if (k == Kind::Enum) {
        k = v.enumType().scalarKind();
        raw = static_cast<std::uint64_t>(v.enumValue());
    } else if (!isIntegralKind(k)) {
        return std::nullopt;
    }
    Integer n;
    n.isUnsigned = !isSignedKind(k);
    n.u = raw;
    n.s = static_cast<std::int64_t>(raw);
    return n;
}

template <class T>
Var checkedAs(const Integer& n) {
    if (!n.fits<T>()) throwError(ErrorKind::Overflow);
    return Var(static_cast<T>(n.bits()));
}

// Conversion step 2: an enumeration value as a number. The 32- and 16-bit
// integer types give their own type; every other target a 32-bit int.
Var enumNumber(const Var& src, const HostType* target) {
    Integer n;
    if (!src.isNone()) {
        std::optional<Integer> read = integerOf(src);
        if (!read) throwError(ErrorKind::InvalidCast);
        n = *read;
    }
    const Kind k = target && !target->isEnum() ? target->scalarKind() : Kind::None;
    switch (k) {
        case Kind::UInt32:
            return checkedAs<std::uint32_t>(n);
        case Kind::Int16:
            return checkedAs<std::int16_t>(n);
        case Kind::UInt16:
            return checkedAs<std::uint16_t>(n);
        default:
            return checkedAs<std::int32_t>(n);
    }
}

// The bits of an integer as the underlying kind `k` of an enumeration holds
// them (the platform's conversion is unchecked here).
std::int64_t wrapTo(Kind k, std::uint64_t bits) {
    switch (k) {
        case Kind::SByte:
            return static_cast<std::int8_t>(bits);
        case Kind::Byte:
            return static_cast<std::uint8_t>(bits);
        case Kind::Int16:
            return static_cast<std::int16_t>(bits);
        case Kind::UInt16:
            return static_cast<std::uint16_t>(bits);
        case Kind::Int32:
            return static_cast<std::int32_t>(bits);
        case Kind::UInt32:
            return static_cast<std::uint32_t>(bits);
        default:
            return static_cast<std::int64_t>(bits);
    }
}

// Conversion step 3: the member of `target` with the number of `src`.
Var enumOf(const HostType& target, const Var& src) {
    if (src.isNone()) throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    std::optional<Integer> n = integerOf(src);
    if (!n) throwArgumentError(ErrorKind::Argument, {}, u"value");
    return Var::enumValue(target, wrapTo(target.scalarKind(), n->bits()));
}

bool isConversionOperator(const MethodInfo& m) {
    return m.name == u"op_Implicit" || m.name == u"op_Explicit";
}

// Whether a conversion operator's parameter takes a value of `source`: as
// it is, or a number widened to it.
bool takesSource(const HostType& param, const HostType& source) {
    if (reflect::isAssignableFrom(param, source)) return true;
    return !param.isEnum() && !source.isEnum() && source.scalarKind() != Kind::None &&
           param.scalarKind() != Kind::None && widens(source.scalarKind(), param.scalarKind());
}

// The first conversion operator of `owner` that takes `source` and gives `target`.
const MethodInfo* conversionIn(const HostType& owner, const HostType& source,
                               const HostType* target) {
    for (const MethodInfo* m : owner.methods())
        if (isConversionOperator(*m) && m->returnType == target && m->params.size() == 1 &&
            takesSource(*m->params[0].type, source))
            return m;
    return nullptr;
}

Var convertThrough(const MethodInfo& m, const Var& src) {
    const Kind to = m.params[0].type->scalarKind();
    const Var args[] = {to != Kind::None && src.kind() != to ? widen(src, to) : src};
    return reflect::invoke(m, Var(), args);
}

Var invokeOperator(const MethodInfo& m, const Var& a, const Var& b) {
    const Var args[] = {a, b};
    return reflect::invoke(m, Var(), args);
}

}  // namespace

RegHelper_Type::RegHelper_Type(const HostType& type) : RegHelper_Type(type, std::nullopt, true) {}

RegHelper_Type::RegHelper_Type(const HostType& type, OptionalKeyword setkeyword)
    : RegHelper_Type(refuseDelegate(type), setkeyword, true) {}

RegHelper_Type::RegHelper_Type(const HostType& type, OptionalKeyword setkeyword, bool)
    : keyword_(setkeyword ? withoutBlanks(*setkeyword) : type.name()),
      namespace_(type.nameSpace()),
      type_(ZLType::From(type)),
      _type_(&type),
      function_(std::make_unique<RegHelper_TypeFunction>(type)) {}

RegHelper_Type::~RegHelper_Type() = default;

Ref<RegHelper_Type> RegHelper_Type::MakeType(const HostType& type, OptionalKeyword keyword) {
    if (derivesFromDelegate(type)) return makeDelegateBinding(type, keyword);
    return make<RegHelper_Type>(type, keyword, true);
}

IZLS_TypeFunction* RegHelper_Type::function() {
    return function_.get();
}

Ref<IZLS_Value> RegHelper_Type::MakeValue(const Var& value) {
    auto leaf = make<ZLS_Value_Object>(*_type_);
    leaf->value_value = value;
    return leaf;
}

Var RegHelper_Type::ConvertTo(ZLS_Content&, const Var& src, const ZLType* targetType) {
    const HostType* target = hostTypeOf(targetType);
    // 1. The binding's own type.
    if (target == _type_) return src;
    // 2. An enumeration value becomes a number.
    if (_type_->isEnum()) return enumNumber(src, target);
    // 3. A number becomes an enumeration value.
    if (target && target->isEnum()) return enumOf(*target, src);
    // 4. The source type's own conversion operators, the first that gives T.
    if (const MethodInfo* m = conversionIn(*_type_, *_type_, target))
        return convertThrough(*m, src);
    // 5. Unchanged where T can hold it.
    if (!target || reflect::isAssignableFrom(*target, *_type_) ||
        (!src.isNone() && reflect::isInstanceOf(*target, src)))
        return src;
    // 6. The target type's conversion operators, the first that takes S; otherwise no value.
    if (const MethodInfo* m = conversionIn(*target, *_type_, target))
        return convertThrough(*m, src);
    return {};
}

Var RegHelper_Type::Math2Value(ZLS_Content&, char16_t code, const Var& left, const Value& right,
                               const ZLType*& returntype) {
    returntype = type_;
    if (code == u'+' && hostTypeOf(right.type) == &types::string()) {
        returntype = ZLType::From(types::string());
        if (left.isNone()) throwError(ErrorKind::NullReference);
        std::u16string text(reflect::textOf(left)->view());
        if (!right.value.isNone()) text += reflect::textOf(right.value)->view();
        return Var(String::make(std::move(text)));
    }
    const ArithmeticOperator* op = nullptr;
    for (const ArithmeticOperator& row : kArithmetic)
        if (row.code == code) op = &row;
    // Neither an unknown operator nor a missing method has a method to call.
    if (!op) throwError(ErrorKind::NullReference);
    // A right record without host type is refused by the lookup itself.
    const HostType* operands[] = {_type_, hostTypeOf(right.type)};
    const MethodInfo* m = reflect::findMethod(*_type_, op->method, operands);
    if (!m) throwError(ErrorKind::NullReference);
    return invokeOperator(*m, left, right.value);
}

bool RegHelper_Type::MathLogic(ZLS_Content&, logictoken code, const Var& left, const Value& right) {
    const auto index = static_cast<std::size_t>(code);
    if (index >= kComparison.size()) throwError(ErrorKind::NullReference);
    const bool equality = code == logictoken::equal || code == logictoken::not_equal;
    const bool negate = code == logictoken::not_equal;
    if (equality && (left.isNone() || !right.type)) return sameObject(left, right.value) != negate;
    const MethodInfo* m = reflect::findMethod(*_type_, kComparison[index]);
    if (!m) {
        if (!equality) throwError(ErrorKind::NullReference);
        return reflect::valueEquals(left, right.value) != negate;
    }
    return truthOf(invokeOperator(*m, left, right.value));
}

}  // namespace zoka
