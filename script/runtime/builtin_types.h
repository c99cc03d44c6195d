#pragma once
// Six of the types every environment registers are plain classes rather
// than host-type bindings: truth values ("bool"), text ("string"), the
// placeholder of untyped definitions ("var"), values without a type
// ("null"), and the values of script functions ("(){}") and lambdas
// ("()=>").
//
// Most of their operations are refused with the not-implemented error: the
// operator nodes compare, join and negate truth values themselves, and these
// types supply keyword, handle and default value, plus text concatenation
// and equality for strings, concatenation onto "null", and the conversion of
// script functions and lambdas into host delegates.

#include <memory>
#include <string>
#include <vector>

#include "script/runtime/interfaces.h"

namespace zoka {

class RegHelper_TypeFunction;

// What the six share: a keyword, an empty namespace, a handle, no default
// value, and every operation refused unless a class answers it.
class ZLS_Type_Builtin : public IZLS_Type {
public:
    ZLS_Type_Builtin(std::u16string keyword, const ZLType* type)
        : keyword_(std::move(keyword)), type_(type) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return namespace_; }
    const ZLType* type() const override { return type_; }
    Var DefValue() override { return {}; }
    Ref<IZLS_Value> MakeValue(const Var& value) override;
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) override;
    IZLS_TypeFunction* function() override;

private:
    std::u16string keyword_;
    std::u16string namespace_;
    const ZLType* type_;
};

class ZLS_Type_Bool final : public ZLS_Type_Builtin {
public:
    ZLS_Type_Bool();
    Var DefValue() override { return Var(false); }
};

// Text: concatenation with anything, ordinal equality, and conversion to the
// types that accept a string (never parsed into a number). Its callable
// surface is the host string type's.
class ZLS_Type_String final : public ZLS_Type_Builtin {
public:
    ZLS_Type_String();
    ~ZLS_Type_String() override;

    Ref<IZLS_Value> MakeValue(const Var& value) override;
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) override;
    IZLS_TypeFunction* function() override;
    // left + right written into the text `left` holds when `left` holds the
    // only reference to it (nothing else can see the change), so a loop of
    // `s = s + x` grows one buffer; false, nothing changed, otherwise.
    static bool AppendInPlace(Var& left, const Var& right);

private:
    std::unique_ptr<RegHelper_TypeFunction> function_;
};

// The placeholder type of untyped definitions. Its handle is the var marker,
// a type that no value ever has: definitions and assignments test a declared
// type against it.
class ZLS_Type_Var final : public ZLS_Type_Builtin {
public:
    ZLS_Type_Var();
    static const HostType& varMarker();
};

// The type of records without a type: the null literal and every typeless
// result.
class ZLS_Type_NULL final : public ZLS_Type_Builtin {
public:
    ZLS_Type_NULL() : ZLS_Type_Builtin(u"null", nullptr) {}

    Ref<IZLS_Value> MakeValue(const Var& value) override;
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) override;
};

// The types of script function and lambda values: they convert to a host
// delegate of a registered delegate type, and refuse everything else.
class ZLS_Type_CallableValue : public ZLS_Type_Builtin {
public:
    using ZLS_Type_Builtin::ZLS_Type_Builtin;

    Ref<IZLS_Value> MakeValue(const Var& value) override;
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    // No callable surface: member access on these values finds none.
    IZLS_TypeFunction* function() override { return nullptr; }

protected:
    // A host delegate of `binding`'s type over the value `src`.
    virtual Var CreateDelegate(IZLS_Environment& env, IZLS_Type_Dele& binding, const Var& src) = 0;
};

class ZLS_Type_Delegate final : public ZLS_Type_CallableValue {
public:
    ZLS_Type_Delegate();

protected:
    Var CreateDelegate(IZLS_Environment& env, IZLS_Type_Dele& binding, const Var& src) override;
};

class ZLS_Type_Lambda final : public ZLS_Type_CallableValue {
public:
    ZLS_Type_Lambda();

protected:
    Var CreateDelegate(IZLS_Environment& env, IZLS_Type_Dele& binding, const Var& src) override;
};

// The six, as an environment registers them: bool, string, var, null,
// (){}, ()=>.
std::vector<TypeRef> makeBuiltinTypes();

}  // namespace zoka
