#pragma once
// The nodes for a call by bare name, object and array creation, indexer
// reads and writes, and lambda literals.
//
// The nodes never convert arguments: conversion to parameter types is the
// callee's business (script class functions, host members, global
// functions).

#include <mutex>

#include "script/runtime/detail/integer_function.h"
#include "script/runtime/host_shortcut.h"
#include "script/runtime/lambda_captures.h"
#include "script/runtime/lookup_hint.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/update_target.h"

namespace zoka {

// A call by bare name, children: the arguments. A function of the calling
// class wins, then a variable holding a host delegate, then the global
// function of that name.
class ZLS_Expression_Function final : public ZLS_Expression {
public:
    ZLS_Expression_Function(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                            std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    // "Call|" + name + "(params[" + the number of children + ")".
    std::u16string ToString() const override;

    Ident funcname;

private:
    // The call of `f`, linked in `cls`, with its arguments evaluated
    // straight into the call's content.
    ValueRef callLinked(ZLS_Content& content, SType& cls, const SType::Function& f);
    // The same through `form`, the integer form of `f` the link keeps, where
    // it answers.
    ValueRef callByForm(ZLS_Content& content, SType& cls, const SType::Function& f,
                        const IntegerFunction& form);
    // The call with the argument records evaluated already, found by name.
    ValueRef callByName(ZLS_Content& content, std::span<ValueRef> handed);
    // Steps 2 and 3 of the lookup: no function of the calling class.
    ValueRef callOutsideTheClass(ZLS_Content& content, Params args);

    CallLink link_;              // the calling class's function, while it stays
    IntegerFunctions integers_;  // the integer forms its links keep
    LookupHint function_;        // where the calling class keeps the function
    MemberHints member_;         // where it keeps a member of that name
};

// Object creation, children: the constructor arguments.
class ZLS_Expression_FunctionNew final : public ZLS_Expression {
public:
    ZLS_Expression_FunctionNew(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                               std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    // "new|" + the type's keyword + "(params[" + the number of children + ")".
    std::u16string ToString() const override;

    TypeRef type;
    // The most arguments a constructor that only stores reads in place.
    static constexpr std::size_t kStoredArguments = 4;

private:
    // The creation with the argument records evaluated already.
    ValueRef create(ZLS_Content& content, std::span<ValueRef> handed);

    CallLink link_;  // a script class's constructor, while it stays
    // The arguments of a constructor that only stores, read in place.
    OperandSlot arguments_[kStoredArguments];
};

// Array creation, children: [0] the length or an empty slot, [1..] the
// initialiser elements. Without a length the array is as long as the
// initialiser; a length of 0 fails with "不能创建0长度数组".
class ZLS_Expression_FunctionNewArray final : public ZLS_Expression {
public:
    ZLS_Expression_FunctionNewArray(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                    std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    // As the object creation's, with the array type's keyword.
    std::u16string ToString() const override;

    TypeRef type;  // the array type

private:
    std::int32_t length(ZLS_Content& content) const;
};

// An indexer read, children: [0] the object, [1] the key.
class ZLS_Expression_IndexFind final : public ZLS_Expression, public ZLS_UpdateTarget {
public:
    ZLS_Expression_IndexFind(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                             std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"IndexFind[]|"; }

    ValueRef ReadForUpdate(ZLS_Content& content, UpdatePlace& place) override;
    void WriteBack(ZLS_Content& content, const UpdatePlace& place, const Var& value) override;

    // The read through the site's shortcut, with the object and the key read
    // in place: the handle and value its record would hold in `type` and
    // `out`. False where either is not read so or the shortcut does not
    // answer (nothing has run then); the shortcut's failure is the read's.
    bool ReadInPlace(ZLS_Content& content, const ZLType*& type, Var& out);
    // ReadInPlace for a read that answers an int or a long of its own handle:
    // the number and whether it is a long. A key the member's integer form
    // takes goes to it straight; else the shortcut answers as for
    // ReadInPlace. False where neither answers so (nothing has run then).
    bool ReadInteger(ZLS_Content& content, std::int64_t& value, bool& wide);
    // ReadInteger with the receiver and the key those records hold.
    bool ReadIntegerOf(ZLS_Content& content, const Value& object, const Value& key,
                       std::int64_t& value, bool& wide);
    // The member the site reads through its integer form in `content`'s
    // environment (HostShortcut::Armed::integerMember), or none.
    const HostFast* IntegerReader(const ZLS_Content& content) const noexcept;

private:
    // answer(armed, objectType, object, key) with the object and the key read
    // in place, where the site keeps a member with a shortcut; false where
    // either is not read so.
    template <class Answer>
    bool readArmed(ZLS_Content& content, Answer&& answer);

    TypeCache objectType_;
    HostShortcut get_;  // the host indexer's read
    HostShortcut set_;  // its write, for compound assignments
    OperandSlot object_, key_;
};

// An indexer write, children: [0] the object, [1] the key, [2] the value.
// It yields no record.
class ZLS_Expression_IndexSetValue final : public ZLS_Expression {
public:
    ZLS_Expression_IndexSetValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                 std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"IndexSet[]=|"; }

    // The member the site's write keeps, read once.
    HostShortcut::Armed Writer() const noexcept { return set_.arm(); }

private:
    // The write through the site's shortcut, with the object, the key and
    // the value read in place; false where one is not read so or the
    // shortcut does not answer (nothing has run then).
    bool writeInPlace(ZLS_Content& content);
    bool writePeeked(ZLS_Content& content, const HostShortcut::Armed& armed,
                     IZLS_Expression& objectChild, IZLS_Expression& keyChild,
                     IZLS_Expression& valueChild);
    // The write with the children evaluated.
    void writeGeneral(ZLS_Content& content);
    // The value child read in place and written through `armed` to `key`
    // of `object` (held under `objectType`): integer arithmetic is asked of
    // its integer pass straight, and its number goes to the member's
    // integer form where that takes it; anything else is peeked.
    bool writeValue(IZLS_Expression& child, ZLS_Content& content, const HostShortcut::Armed& armed,
                    const ZLType* objectType, const Var& object, const Var& key);

    TypeCache objectType_;
    HostShortcut set_;  // the host indexer's write
    OperandSlot object_, key_, value_;
};

// A lambda literal, children: [0] a block of the parameter expressions,
// [1] the body. Its value is a DeleLambda over what the body needs of the
// content (lambda_captures.h); nothing is evaluated until the lambda is
// invoked.
class ZLS_Expression_Lambda final : public ZLS_Expression {
public:
    ZLS_Expression_Lambda(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                          std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"()=>{}|"; }

private:
    // The body's names, found at the first evaluation (the tree is complete
    // by then) by whichever thread gets there first.
    std::once_flag namesFound_;
    LambdaNames names_;
};

}  // namespace zoka
