#pragma once
// RegHelper_Type: the script type of a registered host type. It names the
// type, makes constants of it, converts its values and computes its
// operators through the operator methods the host type declares; its
// callable surface reaches constructors, methods, fields, properties, events
// and indexers by name. The numeric types and the delegate bindings derive
// from it and override its virtual operations.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script/runtime/interfaces.h"

namespace zoka {

class RegHelper_TypeFunction;

// A keyword given to a binding, or none for "the host type's name".
using OptionalKeyword = std::optional<std::u16string_view>;

class RegHelper_Type : public IZLS_Type {
public:
    // The keyword is the host type's name without namespace.
    explicit RegHelper_Type(const HostType& type);
    // Refuses a delegate type; the keyword is `setkeyword` without blanks,
    // or the type's name when none is given.
    RegHelper_Type(const HostType& type, OptionalKeyword setkeyword);
    // As above without the delegate test (the flag is not read).
    RegHelper_Type(const HostType& type, OptionalKeyword setkeyword, bool dele);
    ~RegHelper_Type() override;

    // The one factory of host-type bindings: a plain binding, or for a
    // delegate type the delegate binding of its signature. The other three
    // names are the same factory under the names hosts have used for it.
    static Ref<RegHelper_Type> MakeType(const HostType& type, OptionalKeyword keyword);
    static Ref<RegHelper_Type> Make(const HostType& type, OptionalKeyword keyword) {
        return MakeType(type, keyword);
    }
    static Ref<RegHelper_Type> MakeClass(const HostType& type, OptionalKeyword keyword) {
        return MakeType(type, keyword);
    }
    static Ref<RegHelper_Type> MakeDelegate(const HostType& type, OptionalKeyword keyword) {
        return MakeType(type, keyword);
    }

    const std::u16string& keyword() const override { return keyword_; }
    void setKeyword(std::u16string k) { keyword_ = std::move(k); }
    const std::u16string& _namespace() const override { return namespace_; }
    const ZLType* type() const override { return type_; }
    const HostType& hostTypeBound() const noexcept { return *_type_; }
    IZLS_TypeFunction* function() override;

    Ref<IZLS_Value> MakeValue(const Var& value) override;
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) override;
    Var DefValue() override { return {}; }

protected:
    std::u16string keyword_;
    std::u16string namespace_;
    const ZLType* type_;
    const HostType* _type_;
    std::unique_ptr<RegHelper_TypeFunction> function_;
};

}  // namespace zoka
