/*
 * Forwards type operations to one held original and answers only the keyword from its own string.
 * Since type() returns the original's handle, code that compares handles sees one type under both
 * keywords, and values come from the original's MakeValue.
 */
#pragma once
// A second keyword for a type the environment already has: every operation
// is the original's, only the keyword differs.

#include <string>
#include <utility>

#include "script/runtime/interfaces.h"

namespace zoka {

class KeywordAlias final : public IZLS_Type {
public:
    // `original` must not be null: the forwarding methods dereference it without a check.
    KeywordAlias(std::u16string keyword, TypeRef original)
        : keyword_(std::move(keyword)), original_(std::move(original)) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return original_->_namespace(); }
    const ZLType* type() const override { return original_->type(); }
    Var DefValue() override { return original_->DefValue(); }
    Ref<IZLS_Value> MakeValue(const Var& value) override { return original_->MakeValue(value); }
    Var ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) override {
        return original_->ConvertTo(env, src, targetType);
    }
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override {
        return original_->Math2Value(env, code, left, right, returntype);
    }
    bool MathLogic(ZLS_Content& env, logictoken code, const Var& left,
                   const Value& right) override {
        return original_->MathLogic(env, code, left, right);
    }
    IZLS_TypeFunction* function() override { return original_->function(); }
    // Reports the held original, so a walk over references reaches it through the alias. Without
    // this the walk would miss an object the alias keeps alive.
    void visitRefs(RefVisitor& v) const override { v.visit(Ref<Object>(original_)); }

private:
    std::u16string keyword_;
    TypeRef original_;
};

}  // namespace zoka
