#pragma once
// The nodes for access through a dot: on an object (a.x, a.f(), a.x++,
// a.x = v) and on a type named in the source (T.x, T.f(), T.x++, T.x = v),
// always through the callable surface of a type: the class's SType for a
// script class, the host binding for a host type.
//
// Reads, calls and writes on an object reach the object's own class when it
// is a script instance, so a value held under an interface or base class
// finds its real class's members; the steps go through the record's type.
//
// The call nodes keep one MethodCache per site, together with what it was
// resolved for; a site that meets another receiver type, another argument
// type or another environment resolves again instead of invoking a method
// it does not hold. A call of a script class's function finds it by name
// (with a guess of where it sits) and hands the argument records over, as a
// call by bare name does.

#include <atomic>
#include <cstdint>

#include "script/runtime/host_shortcut.h"
#include "script/runtime/lookup_hint.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/update_target.h"

namespace zoka {

// a.membername, children: [0] the object.
class ZLS_Expression_MemberFind final : public ZLS_Expression, public ZLS_UpdateTarget {
public:
    ZLS_Expression_MemberFind(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"MemberFind|a." + membername.text(); }

    ValueRef ReadForUpdate(ZLS_Content& content, UpdatePlace& place) override;
    // Writes through the object record's type, as the steps do.
    void WriteBack(ZLS_Content& content, const UpdatePlace& place, const Var& value) override;

    Ident membername;

private:
    // The read through the site's shortcut, with the object a variable read
    // in place; none where it is not or the shortcut does not answer.
    ValueRef readInPlace(ZLS_Content& content);

    TypeCache objectType_;
    HostShortcut property_;  // a host property's getter
    OperandSlot object_;     // the object when it is a variable read
};

// a.functionName(...), children: [0] the object, [1..] the arguments.
class ZLS_Expression_MemberFunction final : public ZLS_Expression {
public:
    ZLS_Expression_MemberFunction(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                  std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    // Evaluates the call as a statement that another follows, whose value is
    // dropped unless the flow leaves the block there. A call answered through
    // its shortcut gives no record: it ran no script code, so the flow stays
    // where it was.
    ValueRef RunFollowed(ZLS_Content& content);
    std::u16string ToString() const override { return u"MemberCall|a." + functionName.text(); }

    // The call without arguments on a script instance in a variable read
    // in place, where the site is linked to its class's function and that
    // is answered without a call (SType::ArithmeticInPlace): the handle and
    // value its record would hold in `type` and `out`. False where it is
    // not (nothing has run then).
    bool ReadInPlace(ZLS_Content& content, const ZLType*& type, Var& out);

    // The site's cache, none until the first evaluation.
    const MethodCache* cache() const noexcept { return site_.cache(); }
    // The host method with a shortcut the site learnt last, for a call in
    // `content`'s environment with as many arguments as this one; else none.
    const HostFast* Learnt(const ZLS_Content& content) const noexcept {
        const HostFast* fast = site_.shortcut();
        return fast && fast->env == &content.environment() &&
                       fast->params.arity == children_.size() - 1
                   ? fast
                   : nullptr;
    }

    Ident functionName;

private:
    // The call with the argument records evaluated already.
    ValueRef callWith(ZLS_Content& content, IZLS_TypeFunction& surface, const Value& object,
                      std::span<ValueRef> handed);
    // The call on a script instance whose class is `cls`.
    ValueRef callScript(ZLS_Content& content, SType& cls, const Value& object,
                        std::span<ValueRef> handed);
    // A host method's call through the shortcut `fast` the site learnt,
    // with the object and the arguments read in place, giving the result's
    // handle and value; false where one is not read so, is not what the site
    // learnt or the shortcut does not answer (nothing has run then).
    bool callInPlace(ZLS_Content& content, const HostFast& fast, const ZLType*& resultType,
                     Var& result);
    // Whether an argument may assign a variable or member while it runs;
    // settled at the first call (the tree does not change).
    bool argumentsMayAssign();

    CallLink link_;  // an instance function of the receiver's class, while it stays
    CallSite site_;
    OperandSlot object_;  // the object when it is a variable read
    // The first arguments, read in place for a host method's shortcut.
    static constexpr std::size_t kInPlaceArguments = 2;
    OperandSlot arguments_[kInPlaceArguments];
    TypeCache objectType_;
    LookupHint function_;  // where the receiver's class keeps the function
    static constexpr std::uint8_t kArgumentsUnknown = 0, kArgumentsRead = 1,
                                  kArgumentsMayAssign = 2;
    std::atomic<std::uint8_t> argumentsKind_{kArgumentsUnknown};
};

// a.membername++ / a.membername--, children: [0] the object, optional [1]
// the right operand. A step by one yields the value before the step, as a
// postfix operator does; a step by a right operand yields the value after.
class ZLS_Expression_MemberMath final : public ZLS_Expression {
public:
    ZLS_Expression_MemberMath(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    Ident membername;
    char16_t mathop = u'+';

private:
    TypeCache objectType_;
    TypeCache memberType_;
};

// a.membername = v, children: [0] the object, [1] the value. It yields no
// record.
class ZLS_Expression_MemberSetValue final : public ZLS_Expression {
public:
    ZLS_Expression_MemberSetValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                  std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"MemberSetvalue|a." + membername.text(); }

    Ident membername;

private:
    TypeCache objectType_;
};

// T.staticmembername; no child list.
class ZLS_Expression_StaticFind final : public ZLS_Expression, public ZLS_UpdateTarget {
public:
    ZLS_Expression_StaticFind(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, false) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    ValueRef ReadForUpdate(ZLS_Content& content, UpdatePlace& place) override;
    void WriteBack(ZLS_Content& content, const UpdatePlace& place, const Var& value) override;

    TypeRef type;
    Ident staticmembername;
};

// T.functionName(...), children: the arguments.
class ZLS_Expression_StaticFunction final : public ZLS_Expression {
public:
    ZLS_Expression_StaticFunction(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                  std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    const MethodCache* cache() const noexcept { return site_.cache(); }

    TypeRef type;
    Ident functionName;

private:
    // The call with the argument records evaluated already.
    ValueRef callWith(ZLS_Content& content, std::span<ValueRef> handed);
    // The call of a function of the script class `cls`.
    ValueRef callScript(ZLS_Content& content, SType& cls, std::span<ValueRef> handed);

    CallLink link_;  // a static function of the script class, while it stays
    CallSite site_;
    LookupHint function_;  // where the class keeps the function
};

// T.staticmembername++ / --, children: optional [0] the right operand; the
// value it yields is as for the member step.
class ZLS_Expression_StaticMath final : public ZLS_Expression {
public:
    ZLS_Expression_StaticMath(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    TypeRef type;
    Ident staticmembername;
    char16_t mathop = u'+';

private:
    TypeCache memberType_;
};

// T.staticmembername = v, children: [0] the value. It yields no record.
class ZLS_Expression_StaticSetValue final : public ZLS_Expression {
public:
    ZLS_Expression_StaticSetValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                  std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    TypeRef type;
    Ident staticmembername;
};

}  // namespace zoka
