#pragma once
// The eleven numeric types of scripts and the arithmetic they share.
//
// Every operation reads both operands as numbers of their declared types,
// widens them to the 96-bit Decimal, computes there and writes the result as
// the promoted type. So integer results are the exact result or an error,
// never a wrapped value, and floating results are computed on the 15-digit
// (double) or 7-digit (float) decimal forms of the operands. Whatever the
// decimal path cannot do (an operand that is no number, an overflow, a zero
// divisor, an unknown operator, a target that is no numeric type) falls back
// to the host-type binding's own operations.
//
// Fast paths answer the common cases without Decimal, and only where they
// give exactly what the decimal path gives (numeric_paths.h).

#include <array>
#include <vector>

#include "core/decimal.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka {

namespace numeric {

// The value kind of each type code's values: a code is its kind's position.
inline constexpr std::array<Kind, 11> kKinds = {
    Kind::Double, Kind::Single, Kind::Int64, Kind::UInt64, Kind::Int32, Kind::UInt32,
    Kind::Int16,  Kind::UInt16, Kind::SByte, Kind::Byte,   Kind::Char,
};

// The code of a kind; -1 for a kind that is none of the eleven.
constexpr int codeOfKind(Kind kind) noexcept {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == kind) return static_cast<int>(i);
    return -1;
}

}  // namespace numeric

class NumericTypeUtils {
public:
    // The type codes, which are also the positions in _TypeList.
    static constexpr int T_Double = numeric::codeOfKind(Kind::Double);
    static constexpr int T_Float = numeric::codeOfKind(Kind::Single);
    static constexpr int T_Long = numeric::codeOfKind(Kind::Int64);
    static constexpr int T_ULong = numeric::codeOfKind(Kind::UInt64);
    static constexpr int T_Int = numeric::codeOfKind(Kind::Int32);
    static constexpr int T_UInt = numeric::codeOfKind(Kind::UInt32);
    static constexpr int T_Short = numeric::codeOfKind(Kind::Int16);
    static constexpr int T_UShort = numeric::codeOfKind(Kind::UInt16);
    static constexpr int T_SByte = numeric::codeOfKind(Kind::SByte);
    static constexpr int T_Byte = numeric::codeOfKind(Kind::Byte);
    static constexpr int T_Char = numeric::codeOfKind(Kind::Char);
    static constexpr int kTypeCount = static_cast<int>(numeric::kKinds.size());

    // The eleven host types, in code order.
    static const std::array<const HostType*, kTypeCount>& _TypeList();
    // The code of a host type or handle; -1 for every other type and for none.
    static int codeOf(const HostType* type) noexcept;
    static int codeOf(const ZLType* handle) noexcept;
    // The interned handle of a code, and the eleven in code order.
    static const ZLType* handleOf(int code) noexcept;
    static const std::array<const ZLType*, kTypeCount>& handles();
    // The code of a handle among `handles()`, tested first against `code`:
    // most operands and targets are of the calling type itself.
    static int sameOrCodeOf(int code, const ZLType* handle) noexcept;
    // The code of a C++ scalar type.
    template <class T>
    static constexpr int codeFor() noexcept;

    // `value` read as the numeric host type `type` and widened; fails with
    // "unknown decimal type..." for any other type.
    static Decimal GetDecimalValue(const HostType* type, const Var& value);
    // `value` written as the numeric host type `type`; fails with "unknown
    // target type..." for any other type.
    static Var Decimal2TargetType(const HostType* type, const Decimal& value);
    // The host type of a two-operand result.
    static const HostType& GetReturnType_Math2Value(const HostType& leftType,
                                                    const HostType& rightType);

    // The generic operations for the host type of T. They never throw: a
    // failure clears the success flag and the caller takes the fall-back.
    // `fastPaths` false sends everything down the decimal path.
    template <class T>
    static Var Math2Value(char16_t opCode, const Var& left, const Value& right,
                          const ZLType*& returntype, bool& math2ValueSuccess,
                          bool fastPaths = true);
    template <class T>
    static bool MathLogic(logictoken logicCode, const Var& left, const Value& right,
                          bool& mathLogicSuccess, bool fastPaths = true);
    template <class T>
    static Var TryConvertTo(const Var& src, const ZLType* targetType, bool& convertSuccess,
                            bool fastPaths = true);

    // The same by code.
    static Var math2Value(int code, char16_t opCode, const Var& left, const Value& right,
                          const ZLType*& returntype, bool& success, bool fastPaths);
    static bool mathLogic(int code, logictoken logicCode, const Var& left, const Value& right,
                          bool& success, bool fastPaths);
    static Var tryConvertTo(int code, const Var& src, const ZLType* targetType, bool& success,
                            bool fastPaths);
};

// The eleven handles in code order.
using NumericHandles = std::array<const ZLType*, NumericTypeUtils::kTypeCount>;

// The code of `handle` among `handles`, or -1.
inline int codeIn(const NumericHandles& handles, const ZLType* handle) noexcept {
    for (int i = 0; i < NumericTypeUtils::kTypeCount; ++i)
        if (handles[static_cast<std::size_t>(i)] == handle) return i;
    return -1;
}

template <class T>
constexpr int NumericTypeUtils::codeFor() noexcept {
    constexpr int code = numeric::codeOfKind(scalarKindOf<T>());
    static_assert(code >= 0, "not one of the eleven numeric types");
    return code;
}

template <class T>
Var NumericTypeUtils::Math2Value(char16_t opCode, const Var& left, const Value& right,
                                 const ZLType*& returntype, bool& math2ValueSuccess,
                                 bool fastPaths) {
    return math2Value(codeFor<T>(), opCode, left, right, returntype, math2ValueSuccess, fastPaths);
}

template <class T>
bool NumericTypeUtils::MathLogic(logictoken logicCode, const Var& left, const Value& right,
                                 bool& mathLogicSuccess, bool fastPaths) {
    return mathLogic(codeFor<T>(), logicCode, left, right, mathLogicSuccess, fastPaths);
}

template <class T>
Var NumericTypeUtils::TryConvertTo(const Var& src, const ZLType* targetType, bool& convertSuccess,
                                   bool fastPaths) {
    return tryConvertTo(codeFor<T>(), src, targetType, convertSuccess, fastPaths);
}

// What the eleven numeric types share: the generic operations of their code
// first, the host-type binding's when they fail. The operations are final,
// so an operator node that holds a numeric type calls them directly.
class ZLS_Type_Numeric : public RegHelper_Type {
public:
    int code() const noexcept { return code_; }
    bool fastPaths() const noexcept { return fastPaths_; }
    const NumericHandles& handles() const noexcept { return handles_; }
    // The code of a handle, tested first against the type's own; -1 for every
    // other type and for none.
    int codeOf(const ZLType* handle) const noexcept {
        return handle == type_ ? code_ : codeIn(handles_, handle);
    }

    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) final;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) final;
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) final;

protected:
    // `fastPaths` false makes a type that computes everything in decimal
    // (for holding the fast paths to the decimal path).
    ZLS_Type_Numeric(int code, bool fastPaths);

private:
    // The decimal path, then the binding's fall-back: what the fast path left.
    Var slowConvertTo(ZLS_Content& env, const Var& src, int targetCode, const ZLType* targetType);
    Var slowMath2Value(ZLS_Content& env, char16_t code, const Var& left, int rightCode,
                       const Value& right, const ZLType*& returntype);
    bool slowMathLogic(ZLS_Content& env, logictoken code, const Var& left, int rightCode,
                       const Value& right);

    int code_;
    bool fastPaths_;
    const NumericHandles& handles_;
};

// The script type of one numeric host type.
template <class T>
class ZLS_Type_Number final : public ZLS_Type_Numeric {
public:
    explicit ZLS_Type_Number(bool fastPaths = true)
        : ZLS_Type_Numeric(NumericTypeUtils::codeFor<T>(), fastPaths) {}

    Var DefValue() override { return Var(T{}); }
};

using ZLS_Type_Double = ZLS_Type_Number<double>;
using ZLS_Type_Float = ZLS_Type_Number<float>;
using ZLS_Type_Long = ZLS_Type_Number<std::int64_t>;
using ZLS_Type_ULong = ZLS_Type_Number<std::uint64_t>;
using ZLS_Type_Int = ZLS_Type_Number<std::int32_t>;
using ZLS_Type_UInt = ZLS_Type_Number<std::uint32_t>;
using ZLS_Type_Short = ZLS_Type_Number<std::int16_t>;
using ZLS_Type_UShort = ZLS_Type_Number<std::uint16_t>;
using ZLS_Type_Sbyte = ZLS_Type_Number<std::int8_t>;
using ZLS_Type_Byte = ZLS_Type_Number<std::uint8_t>;
using ZLS_Type_Char = ZLS_Type_Number<char16_t>;

// The name of a comparison code ("less_equal"); empty for a code outside the
// six.
std::u16string_view logictokenName(logictoken code) noexcept;

// The eleven numeric types, in code order, as an environment registers them.
std::vector<TypeRef> makeNumericTypes(bool fastPaths = true);

}  // namespace zoka
