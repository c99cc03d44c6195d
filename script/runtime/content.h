#pragma once
// ZLS_Content: the run-time context of one script call.
//
// Variables live in one flat table (no shadowing between blocks); each open
// block remembers the variables defined while it was innermost and their
// slots, and closing it frees those slots. The table keeps the platform
// dictionary's slot order (a freed slot is reused first), which is the order
// dumps print.
//
// With debugging on, two stacks record which nodes and which nested call
// contents a failure passed, so the dump shows its path, and the try node
// unwinds them. Nodes are put there only by a failure leaving them (see
// Unwound).

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/sanitizers.h"
#include "script/runtime/detail/held_ref.h"
#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/lookup_hint.h"

namespace zoka {

class SInstance;
struct LambdaNames;

// Whether `type` is the handle of the var marker type.
bool isVarType(const ZLType* type) noexcept;

// Where a site found an instance member last time: the slot of the records
// of instances whose names index is the one the calling class gives its new
// instances. It holds while the class (its handle, never another class's)
// has the same members version: the class then still holds that index,
// which no table changes while it is shared.
struct MemberPlace {
    const ZLType* classHandle;
    std::uint64_t classVersion;
    const void* index;
    std::size_t slot;
};
using InstanceSlot = KeptPlaces<MemberPlace>;

// Where a node found a member of the calling class last time: in the class's
// member declarations, and in the static storage or the instance's table.
struct MemberHints {
    LookupHint declared;
    LookupHint stored;
    InstanceSlot slot;
};

// Where a node found its variable in the slot table last time. The guess is
// checked against that slot's name and record before use, and a live name
// has one slot, so a stale guess (another content, a slot freed or reused
// since) costs the scan and nothing worse. Threads sharing a node share its
// guess.
using SlotHint = GuessedIndex;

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
    bool useDebug() const noexcept { return useDebug_; }

    // ---- Variables. ----
    // "this", which reads the calling instance, never a variable.
    static Ident thisName() noexcept { return Ident::thisIdent(); }
    void Define(Ident name, const ZLType* type);
    void DefineAndSet(Ident name, const ZLType* type, Var value);
    // DefineAndSet with the value of `record`, a result the caller evaluated:
    // when nothing else holds it, it becomes the variable's own record (typed
    // `type`, code 0) instead of being copied into a new one. Inline, with
    // the slot's filling: a definition in a loop's body runs on every pass.
    [[gnu::always_inline]] void DefineAndTake(Ident name, const ZLType* type, ValueRef&& record);
    void Set(Ident name, Var value);
    // A new call content's parameters, filled while its arguments run, in
    // the caller: each argument's record is pushed as it comes, and all are
    // named and typed once the last one ran, as DefineAndTake would define
    // them then (the names are distinct). Nothing else is in the content.
    void PushArgument(ValueRef record) { slots_.push_back(Slot{Ident(), std::move(record), -1}); }
    // PushArgument of an int or a long (`wide`) under its parameter's name:
    // a record of `type` holding it, the one this content kept from its
    // last call when it has one (clearForReuse).
    void PushInteger(Ident name, const ZLType* type, std::int64_t value, bool wide) {
        ValueRef record = keptRecord_ ? std::move(keptRecord_) : Value::make();
        record->type = type;
        // A kept record's value holds no object, nor does a new one's:
        // nothing to release.
        if (wide)
            ::new (&record->value) Var(value);
        else
            ::new (&record->value) Var(static_cast<std::int32_t>(value));
        record->breakBlock = kBlockNormal;
        slots_.push_back(Slot{name, std::move(record), -1});
    }
    void NameArguments(std::span<const Ident> names, std::span<const ZLType* const> types) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            Slot& s = slots_[i];
            s.name = names[i];
            if (s.record->useCount() != 1) {
                copyArgument(s.record, types[i]);
            } else {
                s.record->type = types[i];
                s.record->breakBlock = kBlockNormal;
            }
            ownBox(s.record->value);
        }
    }
    // Moves the pushed records out, in order, leaving no variable.
    void TakeArguments(std::vector<ValueRef>& out);
    // Set's step for a variable found already: its record takes the value.
    static void SetVariable(Value& variable, Var value);
    // `hints`, a node's own, remember where a member was found last time.
    ValueRef Get(Ident name, MemberHints* hints = nullptr) {
        if (ValueRef v = GetQuiet(name, hints)) return v;
        throwNotDefined(name);
    }
    // Get with the node's guess of the variable's slot (stype.h: it tries
    // the member slot the node kept inline).
    inline ValueRef Get(Ident name, SlotHint& slot, MemberHints& hints);
    // Reads run on every variable use, so the variable case is inline.
    ValueRef GetQuiet(Ident name, MemberHints* hints = nullptr) {
        if (name == thisName()) return thisRecord();
        if (Value* v = FindVariable(name)) return ValueRef(v);
        return findInClass(name, hints);
    }
    // The variable's own record, or none (members are not looked at).
    Value* FindVariable(Ident name) const {
        const std::int32_t i = slotOf(name);
        return i < 0 ? nullptr : slots_[static_cast<std::size_t>(i)].record.get();
    }
    // FindVariable with the guess of the node asking, which it updates.
    // The guess is tried inline everywhere; the look-up by name may not be.
    [[gnu::always_inline]] Value* FindVariable(Ident name, SlotHint& hint) const {
        if (Value* v = guessedVariable(name, hint)) return v;
        return findAndGuess(name, hint);
    }
    // The record of a member of the calling class, or none. The slot the
    // site kept is tried inline (stype.h, with the class records).
    inline Value* FindMember(Ident name, MemberHints* hints = nullptr) const;
    // FindMember for a read that may give up: none, with nothing thrown, when
    // there is no calling instance (stype.h).
    inline Value* FindMemberQuiet(Ident name, MemberHints& hints) const;

    // ---- Blocks. ----
    void DepthAdd() {
        tablesUsed_ = true;
        blockStarts_.push_back(blockNames_.size());
    }
    void DepthRemove() {
        // Most blocks define nothing; closing one is then only the pop.
        if (!blockStarts_.empty() && blockStarts_.back() == blockNames_.size())
            return blockStarts_.pop_back();
        closeBlock();
    }
    // Where the content stands now. No block need be open: a function or
    // lambda body that is a single statement (a try) runs in none.
    BlockPoint Record() const;
    // Unwinds blocks and nested calls to `point`, and the expression stack
    // until `expr` is on top again; a point with more blocks than are open
    // is an error.
    void Restore(const BlockPoint& point, const IZLS_Expression* expr);

    // ---- Flow codes. ----
    // A break, continue or return leaves its block code here (value.h) as it
    // runs. The blocks and loops around it pass it up or take it, and whatever
    // runs a body takes what is left; it is kBlockNormal between statements.
    std::int32_t flow() const noexcept { return flow_; }
    void setFlow(std::int32_t code) noexcept { flow_ = code; }
    // Takes the code a tree run here left, for code outside the script, which
    // sees it on the tree's result: `result` (a copy when something else holds
    // it, a new record for none) carrying the code.
    ValueRef takeFlow(ValueRef result);
    // Lets the variables go: only for a finished call's content that nothing
    // else holds.
    void dropVariables() noexcept {
        slots_.clear();
        freeSlot_ = -1;
    }

    // ---- Debug stacks (no-ops with debugging off). ----
    // The checks are inline and only the failures are not.
    void InStack(const IZLS_Expression& expr) {
        if (!useDebug_) return;
        if (!stackExpr_.empty() && stackExpr_.back() == &expr) throwInStack();
        tablesUsed_ = true;
        placed_ = stackExpr_.size();
        stackExpr_.push_back(&expr);
    }
    void OutStack(const IZLS_Expression& expr) {
        if (!useDebug_) return;
        if (stackExpr_.empty() || stackExpr_.back() != &expr) throwOutStack(expr);
        stackExpr_.pop_back();
    }
    void InStack(ZLS_Content& nested) {
        if (!useDebug_) return;
        if (!stackContent_.empty() && stackContent_.back().get() == &nested) throwInStackContent();
        tablesUsed_ = true;
        stackContent_.emplace_back(&nested);
    }
    void OutStack(ZLS_Content& nested) {
        if (!useDebug_) return;
        if (stackContent_.empty() || stackContent_.back().get() != &nested)
            throwOutStackContent(nested);
        stackContent_.pop_back();
    }
    // Puts `expr`, which a failure is leaving, on the expression stack: in
    // front of the entry placed last when that is one of `children` (the
    // failure left it first), else on top. Nodes run it as the failure
    // passes, instead of a push and a pop on every evaluation.
    void Unwound(const IZLS_Expression& expr, const ExprList* children);
    const std::vector<const IZLS_Expression*>& stackExpr() const noexcept { return stackExpr_; }
    const std::vector<Ref<ZLS_Content>>& stackContent() const noexcept { return stackContent_; }

    // ---- Other operations. ----
    Ref<ZLS_Content> Clone() const;
    // What a lambda made here keeps: the variables its body names, and the
    // calling instance only when a name it uses is none of those, of its
    // parameters `params` or of its own definitions (a member, a function of
    // the class, "this").
    Ref<ZLS_Content> CloneFor(const LambdaNames& names, std::span<const Ident> params) const;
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
    void clearRefs() override;

    // A content's class and instance are set before its body runs and stay
    // while it runs, so the calls it makes may borrow them (see CallContent).
    Ident function;  // the running script function, or empty
    HeldRef<SType> CallType;
    HeldRef<SInstance> CallThis;

private:
    struct Slot {
        Ident name;
        ValueRef record;  // none for a free slot
        std::int32_t nextFree = -1;
    };

    friend class CallContent;

    // NameArguments' copy of a record something else holds, out of line:
    // most arguments are records of their own.
    [[gnu::noinline]] static void copyArgument(ValueRef& record, const ZLType* type);
    // The variable in the slot `hint` guesses, when it holds `name`.
    [[gnu::always_inline]] Value* guessedVariable(Ident name, const SlotHint& hint) const {
        // The guess's address is checked against the table's end: no
        // division by the slot's size. (A guess is a slot a table had.)
        const auto at = [](const Slot* p) { return reinterpret_cast<std::uintptr_t>(p); };
        const std::uintptr_t guess = at(slots_.data()) + hint.get() * sizeof(Slot);
        if (guess < at(std::to_address(slots_.end()))) {
            const Slot& s = *reinterpret_cast<const Slot*>(guess);
            if (s.name == name && s.record) return s.record.get();
        }
        return nullptr;
    }
    // Get once the guess missed, out of line: most reads are of a variable
    // in the slot its node guessed.
    [[gnu::noinline]] ValueRef getMissed(Ident name, SlotHint& slot, MemberHints& hints);
    // FindVariable's look-up once the guess missed; it sets the guess.
    Value* findAndGuess(Ident name, SlotHint& hint) const {
        const std::int32_t found = slotOf(name);
        if (found < 0) return nullptr;
        hint.set(static_cast<std::size_t>(found));
        return slots_[static_cast<std::size_t>(found)].record.get();
    }
    // Whether a live variable is called `name`; the search is skipped for
    // the name known absent.
    [[gnu::always_inline]] bool isDefined(Ident name) const noexcept {
        return !(name == absentName_) && slotOf(name) >= 0;
    }
    std::int32_t slotOf(Ident name) const noexcept {
        // Walked to the table's end: a miss divides nothing by the slot's size.
        const Slot* const first = slots_.data();
        for (const Slot* s = first; s != std::to_address(slots_.end()); ++s)
            if (s->name == name && s->record) return static_cast<std::int32_t>(s - first);
        return -1;
    }
    ValueRef thisRecord() const;
    // The calling instance's record in the slot `hints` kept, while its
    // guards hold; else none (stype.h).
    inline Value* keptMember(const MemberHints& hints) const;
    // FindMember's look-up by name, which also learns the slot.
    Value* findMember(Ident name, MemberHints* hints) const;
    // GetQuiet's steps after the variables: members and functions.
    ValueRef findInClass(Ident name, MemberHints* hints) const;
    [[noreturn]] static void throwNotDefined(Ident name);
    [[noreturn]] static void throwDefinedWithValue(Ident name, const ZLType* type);
    // DepthRemove of a block that defined names, or of none.
    void closeBlock();
    [[gnu::always_inline]] Value& addVariable(Ident name, ValueRef&& record);
    // A block's variable: its name and the slot it was given.
    struct BlockName {
        Ident name;
        std::int32_t slot;
    };
    void freeSlot(std::int32_t slot);
    [[gnu::noinline]] void removeByName(Ident name);
    [[noreturn]] void throwInStack() const;
    [[noreturn]] void throwOutStack(const IZLS_Expression& expr) const;
    [[noreturn]] void throwInStackContent() const;
    [[noreturn]] void throwOutStackContent(const ZLS_Content& nested) const;
    // Back to the state of a new call content, without environment, keeping
    // the tables' storage.
    // (Inline with the class records, stype.h: it may release them.)
    inline void clearForReuse() noexcept;
    // Whether its tables are small enough to be worth keeping for reuse.
    bool worthReusing() const noexcept {
        // A content whose tables grew past this is freed rather than kept.
        constexpr std::size_t kLargest = 1024;
        return slots_.capacity() <= kLargest &&
               (!tablesUsed_ ||
                (blockNames_.capacity() <= kLargest && stackExpr_.capacity() <= kLargest));
    }
    // clearForReuse's part for the block and debug tables, once any was used.
    void clearTables() noexcept;
    // Counts what it borrowed from its caller, so that it outlives the call.
    void keepBorrowed() noexcept;

    HeldRef<IZLS_Environment> environment_;
    bool useDebug_;
    std::int32_t flow_ = kBlockNormal;
    // Whether a block or debug table below was pushed since the content was
    // made or cleared for reuse: most calls use only the variables.
    bool tablesUsed_ = false;
    std::vector<Slot> slots_;
    std::int32_t freeSlot_ = -1;
    // A name no slot holds, or none: the last variable a block's close let
    // go (a live name has one slot), until a variable of that name is added.
    // A loop body's definition then finds its name free with no search.
    Ident absentName_ = Ident::none();
    // The variables of open blocks, innermost last, and where each block's
    // begin: a block's close frees their slots with no search by name.
    std::vector<BlockName> blockNames_;
    std::vector<std::size_t> blockStarts_;
    std::vector<const IZLS_Expression*> stackExpr_;
    // Where in stackExpr_ the entry placed last (pushed, or put by Unwound)
    // stands; it may have gone since.
    std::size_t placed_ = 0;
    std::vector<Ref<ZLS_Content>> stackContent_;
    // A spare content's record for PushParameter: its first variable's from
    // its last call, when nothing else held it and it held no object.
    ValueRef keptRecord_;
};

namespace detail {

// A thread's spare call contents, emptied and holding no environment, each
// holding one count: enough for the usual call depths; deeper calls make
// and free the rest. Plain data, so the inline paths reach it with no
// initialisation test; `state` says whether the thread's clean-up, which
// frees them as the thread ends, is in place, or has run, and `room` how
// many they may hold: kCapacity only while it is in place, so that giving a
// content back tests one bound.
struct SpareContents {
    static constexpr std::size_t kCapacity = 128;
    enum State : std::uint8_t { kUnused, kOpen, kGone };

    ZLS_Content* spare[kCapacity] = {};
    std::size_t size = 0;
    std::size_t room = 0;
    State state = kUnused;
};
inline thread_local constinit SpareContents spareContents;

// The sanitizer builds make a new content for every call, so that they still
// see every use of one after its call.
#if ZOKA_UNDER_ASAN
inline constexpr bool kPooledContents = false;
#else
inline constexpr bool kPooledContents = true;
#endif

}  // namespace detail

// The content of one script function call (debugging on, as for every
// call). Every call makes one, so it comes from the calling thread's spare
// contents and goes back there when the call is over, unless something else
// still holds it: after a failure the caller's nested-call stack keeps it for
// the dump, and it is then freed as usual once dropped. Taking and giving
// back are inline: every call does both.
//
// A call made from a content borrows that content's environment, and its
// class and instance where the caller holds them anyway: they are the
// caller's own, or the caller keeps the instance (which keeps its class)
// until the call returns. This is sound because the caller is running the
// call, a content's environment, class and instance do not change while it
// runs, and a content that something still holds when the call ends counts
// what it borrowed before the end (nothing can reach it later without such a
// holder: lambdas copy it).
class CallContent {
public:
    explicit CallContent(IZLS_Environment& environment);
    // A call of `type`'s function on `self` (none for a static one) made by
    // `caller`; `callerHoldsSelf`: the caller keeps `self` until it returns.
    CallContent(const ZLS_Content& caller, SType& type, SInstance* self, bool callerHoldsSelf);
    // A call made by `caller` that gets its class and instance later (bind).
    explicit CallContent(const ZLS_Content& caller) : content_(takeSpare()) {
        content_->environment_.lendToEmpty(caller.environment_.get());
    }
    // Gives the call of `type`'s function on `self` its class and instance
    // (defined with the class records, which it reads); only once, to a
    // content made by the constructor above.
    inline void bind(const ZLS_Content& caller, SType& type, SInstance* self, bool callerHoldsSelf);
    // Gives the content back (inline with the class records, stype.h: it
    // may release them).
    inline ~CallContent();
    CallContent(const CallContent&) = delete;
    CallContent& operator=(const CallContent&) = delete;

    ZLS_Content& operator*() const noexcept { return *content_; }
    ZLS_Content* operator->() const noexcept { return content_; }

private:
    // A spare content, or a new one, without environment; the caller gets
    // its count.
    static ZLS_Content* takeSpare() {
        detail::SpareContents& spare = detail::spareContents;
        if (detail::kPooledContents && spare.size != 0) return spare.spare[--spare.size];
        return newContent();
    }
    static ZLS_Content* newContent();
    // The destructor's other cases: someone still holds the content, or the
    // spares cannot take it.
    void leave() noexcept;

    ZLS_Content* content_;  // holds one count
};

inline Value& ZLS_Content::addVariable(Ident name, ValueRef&& record) {
    Value& v = *record;
    std::int32_t slot = freeSlot_;
    if (slot >= 0) {
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        freeSlot_ = s.nextFree;
        s = Slot{name, std::move(record), -1};
    } else {
        slot = static_cast<std::int32_t>(slots_.size());
        slots_.push_back(Slot{name, std::move(record), -1});
    }
    if (name == absentName_) absentName_ = Ident::none();
    if (!blockStarts_.empty()) blockNames_.push_back(BlockName{name, slot});
    return v;
}

inline void ZLS_Content::DefineAndTake(Ident name, const ZLType* type, ValueRef&& record) {
    // The record is let go on every way out, as a parameter of its own would be.
    if (record->useCount() != 1) {
        const ValueRef held = std::move(record);
        return DefineAndSet(name, type, held->value);
    }
    if (isDefined(name)) {
        record = nullptr;
        throwDefinedWithValue(name, type);
    }
    ownBox(record->value);
    record->type = type;
    record->breakBlock = kBlockNormal;
    addVariable(name, std::move(record));
}

}  // namespace zoka
