#pragma once
// The nodes that carry statement sequences and variables: a block with its
// own scope, a local definition, and reads and writes by name.
//
// Names are interned when the tree is built, so the content compares them by
// address.

#include <atomic>
#include <cstdint>
#include <typeinfo>

#include "script/runtime/expression.h"

namespace zoka {

class IntegerPass;
class NumericForm;

class ZLS_Expression_Math2Value;

// Child `i` of `node`, failing as the child list's indexer does when the slot
// is missing or empty (only a malformed tree lacks a required child).
[[noreturn]] void throwMissingChild();
inline IZLS_Expression& requiredChild(const ZLS_Expression& node, std::size_t i) {
    IZLS_Expression* c = node.child(i);
    if (!c) throwMissingChild();
    return *c;
}

// `value` (of the record type `from`) converted to `to` by the script type of
// `from`, the source type being the one asked.
Var convertValue(ZLS_Content& content, const ZLType* from, const Var& value, const ZLType* to);

// A sequence of statements in its own scope; it stops at the first
// statement that leaves a block code and passes its result upward. It runs
// with the flow nodes (nodes_flow.cpp), so that an if or a return among its
// statements runs inline.
class ZLS_Expression_Block final : public ZLS_Expression {
public:
    ZLS_Expression_Block(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                         std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"Block|"; }

    // Whether no if, return or definition is among the statements: a loop
    // runs such a body itself (RunPlain), without the block's call.
    bool Plain() { return shape() == kRead; }
    // The statements of a plain block, run and failing as ComputeValue runs
    // them; defined with the loops, its only callers.
    inline ValueRef RunPlain(ZLS_Content& content);
    // RunPlain, where `answered(i)` says whether the statement in slot `i`
    // was run by the caller instead (leaving the flow as it was).
    template <class Answered>
    inline ValueRef RunPlain(ZLS_Content& content, Answered&& answered);

private:
    // What the statements are, read at the first run (the tree does not
    // change once it has run): whether an if or a return is among them,
    // which the block runs inline, and whether a definition is, so that a
    // block without one tests no statement's type for it.
    enum Shape : std::uint8_t { kUnread = 0, kRead = 1, kFlow = 2, kDefines = 4 };
    std::uint8_t shape() {
        const std::uint8_t shape = shape_.load(std::memory_order_relaxed);
        return shape != kUnread ? shape : readShape();
    }
    std::uint8_t readShape();
    template <bool withFlow, bool defines, class Answered>
    ValueRef runStatements(ZLS_Content& content, Answered&& answered);

    std::atomic<std::uint8_t> shape_{kUnread};
};

// A local variable definition, children: none or [0] the initialiser. It is
// the only statement that puts a name in the scope it runs in.
class ZLS_Expression_Define final : public ZLS_Expression {
public:
    ZLS_Expression_Define(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                          std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    // "Define|" + the type's name + " " + the name, then "=" with an initialiser.
    std::u16string ToString() const override;

    Ident value_name;
    // The declared type. A var definition takes the type of the first typed
    // value it is given and keeps it for every later evaluation.
    const ZLType* value_type = nullptr;
};

// Whether `statement` is a definition. The class is final and has a key
// function, so the exact type's descriptor is one object, compared by address.
inline bool isDefinition(const IZLS_Expression& statement) {
    return &typeid(statement) == &typeid(ZLS_Expression_Define);
}

// A read by name: the variable's own record, a member's, "this", or a
// function of the calling class.
class ZLS_Expression_GetValue final : public ZLS_Expression {
public:
    ZLS_Expression_GetValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                            std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, false) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"GetValue|" + value_name.text(); }

    Ident value_name;

private:
    SlotHint slot_;
    MemberHints member_;
};

// An assignment by name, children: [0] the value. It yields no record.
class ZLS_Expression_SetValue final : public ZLS_Expression {
public:
    ZLS_Expression_SetValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                            std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}
    ~ZLS_Expression_SetValue() override;

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"SetValue|" + value_name.text() + u"="; }
    // The integer pass of a value that is integer arithmetic, once read;
    // else none. Where it answers and the variable has its result's handle,
    // the assignment stores the result there.
    IntegerPass* IntegerUpdate();
    // The numeric form of a value that is arithmetic, once read; else none.
    // Asked where the integer pass does not answer. Where it answers and the
    // variable has its result's handle, the assignment stores the result
    // there.
    NumericForm* NumericUpdate();

    Ident value_name;

private:
    // What is settled of one value child, once: it as arithmetic, or none;
    // whether it is `name + x`; the name it reads, when it is a read by name
    // (not "this"). Published whole and never changed, so that threads
    // first running one tree together all read a finished one.
    struct Reading {
        ExprRef child;  // held, so that no other node can take its address
        ZLS_Expression_Math2Value* arithmetic = nullptr;
        bool concatenation = false;
        bool readsName = false;
        Ident source;
        // The reading of an earlier child, kept for threads still reading it.
        const Reading* earlier = nullptr;
    };
    const Reading& reading(IZLS_Expression& value) {
        const Reading* r = reading_.load(std::memory_order_acquire);
        return r && r->child.get() == &value ? *r : classify(value);
    }
    const Reading& classify(IZLS_Expression& value);
    // A numeric value (NumericForm) of arithmetic: written straight into a
    // variable of its own type (true), else made a record in `r` for the
    // general assignment.
    bool assignNumeric(ZLS_Content& content, ZLS_Expression_Math2Value& math, ValueRef& r);
    // The assignment past a numeric value, `value` read as `k` (`r` holds
    // the value when it was a number for a target of another type); not
    // inlined, so that a numeric assignment does not pay for its frame.
    [[gnu::noinline]] ValueRef assign(ZLS_Content& content, IZLS_Expression& value,
                                      const Reading& k, ValueRef& r);
    // The same for an integer value (IntegerPass), asked first.
    bool assignInteger(ZLS_Content& content, ZLS_Expression_Math2Value& math, ValueRef& r);
    // `x = v` for a member x of the calling class and a variable v (named
    // `source`) of the member's own type: v's value stored straight into
    // the member's record (true); false, nothing done, for anything else.
    bool storeIntoMember(ZLS_Content& content, Ident source);

    SlotHint slot_;
    MemberHints member_;
    std::atomic<const Reading*> reading_{nullptr};
    SlotHint sourceSlot_;
};

}  // namespace zoka
