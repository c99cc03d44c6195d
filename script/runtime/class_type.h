#pragma once
// Script classes as types: ZLS_Type_Class is the type registered under the
// class name, SType its callable surface, and ZLS_Value_ScriptValue the
// constant leaf that carries an instance.

#include "script/runtime/constants.h"
#include "script/runtime/stype.h"

namespace zoka {

class ZLS_Type_Class final : public IZLS_Type_WithBase {
public:
    ZLS_Type_Class(std::u16string keyword, bool bInterface, std::u16string filename);

    void SetBaseType(std::vector<TypeRef> types) override { types_ = std::move(types); }
    void EmbDebugToken(TokenList tokens) { stype_->EmbDebugToken(std::move(tokens)); }

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return namespace_; }
    const ZLType* type() const override { return stype_->handle(); }
    Var DefValue() override { return {}; }
    Ref<IZLS_Value> MakeValue(const Var& value) override;
    // The same instance for this class, object or a declared base; anything
    // else is not supported.
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override;
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    // Only equal and not_equal, by identity.
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left, const Value& right) override;
    IZLS_TypeFunction* function() override { return stype_.get(); }

    SType& stype() const noexcept { return *stype_; }
    const std::vector<TypeRef>& baseTypes() const noexcept { return types_; }
    void visitRefs(RefVisitor& v) const override;

    bool compiled = false;

private:
    std::vector<TypeRef> types_;
    std::u16string keyword_;
    std::u16string namespace_;
    Ref<SType> stype_;
};

class ZLS_Value_ScriptValue final : public ZLS_Leaf {
public:
    ZLS_Value_ScriptValue(Ref<SType> type, Ref<SInstance> instance)
        : value_type(std::move(type)), value_value(std::move(instance)) {}

    const ZLType* type() const override { return value_type->handle(); }
    const Var& value() const override { return value_value; }
    std::u16string ToString() const override;
    void visitRefs(RefVisitor& v) const override;

    Ref<SType> value_type;
    Var value_value;  // the SInstance, or none
};

}  // namespace zoka
