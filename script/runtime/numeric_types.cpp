/*
 * Carries out arithmetic, comparison and conversion for eleven numeric types, each known by a code
 * from 0 to 10 that indexes the keyword, descriptor and handle tables. An operation first turns
 * the other operand's or the target's handle into a code, then tries the fast path if it is
 * enabled, and otherwise calls an out-of-line helper that turns a HostError into a cleared success
 * flag. The NumericTypeUtils operations pass that flag to their caller, while the registered types
 * react to it by calling RegHelper_Type's own operation. The descriptor and handle tables are
 * shared, built on first use, the handles from the descriptors.
 */
#include "script/runtime/numeric_types.h"

#include "core/exception.h"
#include "script/runtime/messages.h"
#include "script/runtime/numeric_paths.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;

// Indexed by type code, so the order must agree with kKinds: the constructor takes descriptor and
// keyword by the same code, and two swapped entries would register each type under the other's
// keyword.
constexpr std::array<std::u16string_view, U::kTypeCount> kKeywords = {
    u"double", u"float",  u"long",  u"ulong", u"int",  u"uint",
    u"short",  u"ushort", u"sbyte", u"byte",  u"char",
};

using Handles = NumericHandles;

// The decimal path of the generic operations once the codes are known (-1
// for a right operand or target of no numeric type, which fails without
// anything being read, as every outcome of that read would): the answer, or
// `success` cleared, which is all any error of its own does. Kept out of
// line, so that the fast paths before it stay short.

[[gnu::noinline]] Var decimalMath2Value(const Handles& h, int code, char16_t op, const Var& left,
                                        int rightCode, const Var& right, const ZLType*& returntype,
                                        bool& success) {
    success = true;
    if (rightCode >= 0) {
        // Only HostError counts as "no answer"; any other exception passes through to the caller.
        // For example, int 2147483647 + int 1 has the result code int, narrowing 2147483648
        // overflows, and control falls out of the empty handler to the failure exit below.
        try {
            Var out = numeric::decimalMath(code, op, left, rightCode, right);
            // Set only once the computation has succeeded. The type comes from the promotion, not
            // from either operand: short with byte gives int, int with uint gives long.
            returntype = h[static_cast<std::size_t>(numeric::resultCode(code, rightCode))];
            return out;
        } catch (const HostError&) {
        }
    }
    success = false;
    // The reset matters because the fast path writes the handle before it knows whether it can
    // answer, so a stale type may be in place here.
    returntype = nullptr;
    return {};
}

[[gnu::noinline]] bool decimalMathLogic(int code, logictoken op, const Var& left, int rightCode,
                                        const Var& right, bool& success) {
    success = true;
    if (rightCode >= 0) {
        try {
            return numeric::decimalLogic(code, op, left, rightCode, right);
        } catch (const HostError&) {
        }
    }
    // The false returned here is no comparison result; only `success` tells it from a genuine
    // false.
    success = false;
    return false;
}

[[gnu::noinline]] Var decimalConvertTo(int code, const Var& src, int targetCode, bool& success) {
    success = true;
    if (targetCode >= 0) {
        try {
            return numeric::decimalConvert(code, src, targetCode);
        } catch (const HostError&) {
        }
    }
    success = false;
    return {};
}

}  // namespace

// ---- NumericTypeUtils ------------------------------------------------------------

const std::array<const HostType*, U::kTypeCount>& NumericTypeUtils::_TypeList() {
    static const std::array<const HostType*, kTypeCount> list = [] {
        std::array<const HostType*, kTypeCount> t{};
        // Position i holds the descriptor of code i, and codeOf finds it again by address, so a
        // descriptor at another address gets -1 even if it describes the same type.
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
    return codeIn(handles(), handle);
}

int NumericTypeUtils::sameOrCodeOf(int code, const ZLType* handle) noexcept {
    const Handles& h = handles();
    // Operands of the same type are settled by one comparison, without the search in codeIn.
    // `code` is used as an index unchecked and so must be a valid code; only the result may be -1.
    return h[static_cast<std::size_t>(code)] == handle ? code : codeIn(h, handle);
}

const std::array<const ZLType*, U::kTypeCount>& NumericTypeUtils::handles() {
    static const Handles h = [] {
        Handles t{};
        for (int i = 0; i < kTypeCount; ++i) t[i] = ZLType::From(*_TypeList()[i]);
        return t;
    }();
    return h;
}

const ZLType* NumericTypeUtils::handleOf(int code) noexcept {
    // The caller must rule out -1 beforehand: the cast would turn it into a huge index.
    return handles()[static_cast<std::size_t>(code)];
}

Decimal NumericTypeUtils::GetDecimalValue(const HostType* type, const Var& value) {
    const int code = codeOf(type);
    // Here an unknown type throws, and errors from widen reach the caller too, unlike in the
    // operations below that report through `success`.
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
    // An unknown type does not throw here. Its -1 joins the promotion, which yields a valid code
    // in every case: unknown with double gives double, two unknown types give int.
    return *_TypeList()[static_cast<std::size_t>(
        numeric::resultCode(codeOf(&leftType), codeOf(&rightType)))];
}

Var NumericTypeUtils::math2Value(int code, char16_t opCode, const Var& left, const Value& right,
                                 const ZLType*& returntype, bool& success, bool fastPaths) {
    const int rightCode = sameOrCodeOf(code, right.type);
    Var out;
    // With `fastPaths` false every call takes the decimal path, which makes the two paths
    // comparable on the same operands. `out` holds an answer only if fastMath returns true.
    if (fastPaths &&
        numeric::fastMath(code, handles(), opCode, left, rightCode, right.value, out, returntype)) {
        success = true;
        return out;
    }
    return decimalMath2Value(handles(), code, opCode, left, rightCode, right.value, returntype,
                             success);
}

bool NumericTypeUtils::mathLogic(int code, logictoken logicCode, const Var& left,
                                 const Value& right, bool& success, bool fastPaths) {
    const int rightCode = sameOrCodeOf(code, right.type);
    // Left uninitialized because fastLogicOf writes it only along with an answer; it must not be
    // read after a false return.
    bool out;
    if (fastPaths && numeric::fastLogicOf(code, logicCode, left, rightCode, right.value, out)) {
        success = true;
        return out;
    }
    return decimalMathLogic(code, logicCode, left, rightCode, right.value, success);
}

Var NumericTypeUtils::tryConvertTo(int code, const Var& src, const ZLType* targetType,
                                   bool& success, bool fastPaths) {
    const int targetCode = sameOrCodeOf(code, targetType);
    Var out;
    if (fastPaths && numeric::fastConvertOf(code, src, targetCode, out)) {
        success = true;
        return out;
    }
    // A target that is not numeric arrives as -1 and comes back as an empty Var with `success`
    // cleared, `src` never having been read.
    return decimalConvertTo(code, src, targetCode, success);
}

// ---- The eleven types ---------------------------------------------------------------

ZLS_Type_Numeric::ZLS_Type_Numeric(int code, bool fastPaths)
    : RegHelper_Type(*U::_TypeList()[static_cast<std::size_t>(code)],
                     kKeywords[static_cast<std::size_t>(code)], false),
      code_(code),
      fastPaths_(fastPaths),
      handles_(U::handles()) {}

// The type's operations take the same steps with the codes the type knows,
// and the binding's fall-back last; what the fast path leaves goes out of
// line, so that the fast path itself stays short.

Var ZLS_Type_Numeric::ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) {
    const int targetCode = codeOf(targetType);
    Var out;
    if (fastPaths_ && numeric::fastConvertOf(code_, src, targetCode, out)) return out;
    return slowConvertTo(env, src, targetCode, targetType);
}

[[gnu::noinline]] Var ZLS_Type_Numeric::slowConvertTo(ZLS_Content& env, const Var& src,
                                                      int targetCode, const ZLType* targetType) {
    // `ok` is false for a non-numeric target and for a failed numeric conversion alike, so the
    // base class has the last word on both, and its errors are the ones a script sees.
    bool ok;
    Var v = decimalConvertTo(code_, src, targetCode, ok);
    if (ok) return v;
    return RegHelper_Type::ConvertTo(env, src, targetType);
}

Var ZLS_Type_Numeric::Math2Value(ZLS_Content& env, char16_t code, const Var& left,
                                 const Value& right, const ZLType*& returntype) {
    const int rightCode = codeOf(right.type);
    Var out;
    if (fastPaths_ &&
        numeric::fastMath(code_, handles_, code, left, rightCode, right.value, out, returntype))
        return out;
    return slowMath2Value(env, code, left, rightCode, right, returntype);
}

[[gnu::noinline]] Var ZLS_Type_Numeric::slowMath2Value(ZLS_Content& env, char16_t code,
                                                       const Var& left, int rightCode,
                                                       const Value& right,
                                                       const ZLType*& returntype) {
    bool ok;
    // On failure this also nulls `returntype`, so the base operation below does not start with the
    // handle left by a fast path that declined.
    Var v = decimalMath2Value(handles_, code_, code, left, rightCode, right.value, returntype, ok);
    if (ok) return v;
    // The whole `right` is passed on, not just its value: a code of -1 says only that the type is
    // not numeric, and the base needs to know which type it is.
    return RegHelper_Type::Math2Value(env, code, left, right, returntype);
}

bool ZLS_Type_Numeric::MathLogic(ZLS_Content& env, logictoken code, const Var& left,
                                 const Value& right) {
    const int rightCode = codeOf(right.type);
    bool out;
    if (fastPaths_ && numeric::fastLogicOf(code_, code, left, rightCode, right.value, out))
        return out;
    return slowMathLogic(env, code, left, rightCode, right);
}

[[gnu::noinline]] bool ZLS_Type_Numeric::slowMathLogic(ZLS_Content& env, logictoken code,
                                                       const Var& left, int rightCode,
                                                       const Value& right) {
    bool ok;
    const bool v = decimalMathLogic(code_, code, left, rightCode, right.value, ok);
    // `v` means something only when `ok` is set; otherwise the base class compares the operands
    // itself.
    return ok ? v : RegHelper_Type::MathLogic(env, code, left, right);
}

std::u16string_view logictokenName(logictoken code) noexcept {
    static constexpr std::array<std::u16string_view, 6> kNames = {
        u"less", u"less_equal", u"more", u"more_equal", u"equal", u"not_equal"};
    // The names follow the numeric values of the tokens, so 2 gives "more". A negative value
    // becomes a huge index in the cast, so the single upper bound test covers both ends and yields
    // an empty view.
    const auto i = static_cast<std::size_t>(code);
    return i < kNames.size() ? kNames[i] : std::u16string_view();
}

std::vector<TypeRef> makeNumericTypes(bool fastPaths) {
    // Listed in type code order, as in kKeywords. The one flag goes to all eleven, so types made
    // by the same call agree on whether fast paths are tried.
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
