#pragma once
// ZLS_Content: the run-time context of one script call.
//
// Variables live in one flat table (no shadowing between blocks); each open
// block remembers the names defined while it was innermost, and closing it
// removes them. The table keeps the platform dictionary's slot order (a
// freed slot is reused first), which is the order dumps print.
//
// With debugging on, two stacks record which nodes and which nested call
// contents are running; a failure leaves them in place so the dump shows its
// path, and the try node unwinds them.

#include <cstdint>
#include <string>
#include <vector>

#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"

namespace zoka {

class SInstance;

class ZLS_Content final : public Object {
    ZOKA_HOST_CLASS(ZLS_Content)

  public:
    using Value = zoka::Value;

    // Where a try began: open blocks and nested calls at that moment.
    struct BlockPoint {
        std::size_t blocks;
        std::size_t contents;
    };

    explicit ZLS_Content(Ref<IZLS_Environment> environment, bool useDebug = false);

    IZLS_Environment& environment() const noexcept { return *environment_; }
    void setEnvironment(Ref<IZLS_Environment> env) { environment_ = std::move(env); }
    bool useDebug() const noexcept { return useDebug_; }

    // ---- Variables. ----
    void Define(Ident name, const ZLType* type);
    void DefineAndSet(Ident name, const ZLType* type, Var value);
    void Set(Ident name, Var value);
    ValueRef Get(Ident name);
    ValueRef GetQuiet(Ident name);
    // The variable's own record, or none (members are not looked at).
    Value* FindVariable(Ident name) const;
    // The record of a member of the calling class, or none.
    Value* FindMember(Ident name) const;

    // ---- Blocks. ----
    void DepthAdd() { blockStarts_.push_back(blockNames_.size()); }
    void DepthRemove();
    BlockPoint Record() const;
    // Unwinds blocks and nested calls to `point`, and the expression stack
    // until `expr` is on top again.
    void Restore(const BlockPoint& point, const IZLS_Expression* expr);

    // ---- Debug stacks (no-ops with debugging off). ----
    void InStack(const IZLS_Expression& expr) {
        if (useDebug_) pushExpr(expr);
    }
    void OutStack(const IZLS_Expression& expr) {
        if (useDebug_) popExpr(expr);
    }
    void InStack(ZLS_Content& nested);
    void OutStack(ZLS_Content& nested);
    const std::vector<const IZLS_Expression*>& stackExpr() const noexcept { return stackExpr_; }
    const std::vector<Ref<ZLS_Content>>& stackContent() const noexcept { return stackContent_; }

    // ---- Other operations. ----
    Ref<ZLS_Content> Clone() const;
    std::u16string CallName() const;
    std::u16string DumpValue() const;
    std::u16string DumpStack(const TokenList* tokenlist) const;
    std::u16string Dump(const TokenList* tokenlist = nullptr) const;

    // The names and records of the variables, in the table's order.
    template <class F>
    void forEachVariable(F&& f) const {
        for (const Slot& s : slots_)
            if (s.record) f(s.name, *s.record);
    }

    void visitRefs(RefVisitor& v) const override;

    Ident function;  // the running script function, or empty
    Ref<SType> CallType;
    Ref<SInstance> CallThis;

  private:
    struct Slot {
        Ident name;
        ValueRef record;  // none for a free slot
        std::int32_t nextFree = -1;
    };

    std::int32_t slotOf(Ident name) const;
    Value& addVariable(Ident name, ValueRef record);
    void removeVariable(Ident name);
    void pushExpr(const IZLS_Expression& expr);
    void popExpr(const IZLS_Expression& expr);

    Ref<IZLS_Environment> environment_;
    bool useDebug_;
    std::vector<Slot> slots_;
    std::int32_t freeSlot_ = -1;
    // The names of open blocks, innermost last, and where each block's begin.
    std::vector<Ident> blockNames_;
    std::vector<std::size_t> blockStarts_;
    std::vector<const IZLS_Expression*> stackExpr_;
    std::vector<Ref<ZLS_Content>> stackContent_;
};

}  // namespace zoka
