#pragma once
// Constant leaves: literals, folded results, and what type objects make from
// a value. Every evaluation gives a record of its own.

#include "core/binder.h"
#include "script/runtime/interfaces.h"

namespace zoka {

// The common part of the constant leaves: a settable source range (0 until
// the maker writes it) and no children. Evaluating one only makes a record
// of its type and value, for every leaf alike, so that operators may read a
// constant operand in place instead.
class ZLS_Leaf : public IZLS_Value {
public:
    const ExprList* listParam() const override { return nullptr; }
    ValueRef ComputeValue(ZLS_Content& content) final;

    std::int32_t tokenBegin() const override { return tokenBegin_; }
    std::int32_t tokenEnd() const override { return tokenEnd_; }
    std::int32_t lineBegin() const override { return lineBegin_; }
    std::int32_t lineEnd() const override { return lineEnd_; }
    void setTokenBegin(std::int32_t v) override { tokenBegin_ = v; }
    void setTokenEnd(std::int32_t v) override { tokenEnd_ = v; }
    void setLineBegin(std::int32_t v) override { lineBegin_ = v; }
    void setLineEnd(std::int32_t v) override { lineEnd_ = v; }

private:
    std::int32_t tokenBegin_ = 0;
    std::int32_t tokenEnd_ = 0;
    std::int32_t lineBegin_ = 0;
    std::int32_t lineEnd_ = 0;
};

// ZLS_Value_Value<T>: a scalar or text constant of a built-in host type
// (bool, char, int, long, float, double, string ...). One class serves every
// T: the handle is T's, the value is held boxed.
class ZLS_Value_Value final : public ZLS_Leaf {
public:
    // `type` is T's host type; a text constant may hold none.
    ZLS_Value_Value(const HostType& type, Var value)
        : type_(ZLType::From(type)), value_(std::move(value)) {}
    template <class T>
    static Ref<ZLS_Value_Value> of(T v);
    static Ref<ZLS_Value_Value> ofString(Ref<String> text);

    const ZLType* type() const override { return type_; }
    const Var& value() const override { return value_; }
    // Name of the type + "|" + the value's default text.
    std::u16string ToString() const override;
    void visitRefs(RefVisitor& v) const override;

private:
    const ZLType* type_;
    Var value_;
};

// The typeless null.
class ZLS_Value_Null final : public ZLS_Leaf {
public:
    const ZLType* type() const override { return nullptr; }
    const Var& value() const override;
    std::u16string ToString() const override { return u"<unknown> null"; }
    std::u16string Dump() const { return ToString(); }
};

// A host object with the handle of its host type.
class ZLS_Value_Object final : public ZLS_Leaf {
public:
    explicit ZLS_Value_Object(const HostType& type) : type_(ZLType::From(type)) {}

    const ZLType* type() const override { return type_; }
    void setType(const ZLType* t) { type_ = t; }
    const Var& value() const override { return value_value; }
    std::u16string ToString() const override { return u"ZOKA.ZLS_Value_Object"; }
    void visitRefs(RefVisitor& v) const override;

    Var value_value;

private:
    const ZLType* type_;
};

template <class T>
Ref<ZLS_Value_Value> ZLS_Value_Value::of(T v) {
    return make<ZLS_Value_Value>(hostTypeFor<T>(), Var(v));
}

}  // namespace zoka
