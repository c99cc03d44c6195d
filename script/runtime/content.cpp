/*
 * Holds the state of a running script call: variables in reusable slots, the blocks that end their
 * lives, the calling class and instance, and the stacks that describe a failure. Names resolve to
 * variables first, then to class members, then to class functions. A block notes the slot of each
 * variable it defines, so closing it can put those slots on a free chain. While an exception
 * passes, Unwound rebuilds the path of expressions that Dump prints, and Restore cuts everything
 * back to a recorded point. Call contents can be pooled per thread and can borrow what their
 * caller holds.
 */
#include "script/runtime/content.h"

#include <algorithm>
#include <utility>

#include "core/binder.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "script/runtime/lambda_captures.h"
#include "script/runtime/messages.h"
#include "script/runtime/stype.h"

namespace zoka {

const HostType& ZLS_Content::staticType() {
    static const HostType type =
        describe<ZLS_Content>(u"ZOKA", u"ZLS_Content", [](TypeBuilder<ZLS_Content>& b) {
            // Dump goes through a lambda so that it is offered without its token list parameter.
            b.method(u"DumpValue", &ZLS_Content::DumpValue)
                .method(u"Dump", [](const ZLS_Content& c) { return c.Dump(); })
                .method(u"Clone", &ZLS_Content::Clone);
        });
    return type;
}

ZLS_Content::ZLS_Content(Ref<IZLS_Environment> environment, bool useDebug)
    : environment_(std::move(environment)), useDebug_(useDebug) {}

bool isVarType(const ZLType* type) noexcept {
    // Handles are interned, so the marker's one handle is the only match.
    static const ZLType* const marker = ZLType::From(ZLS_Type_Var::varMarker());
    return type == marker;
}

// ---- Variables -----------------------------------------------------------------

void ZLS_Content::freeSlot(std::int32_t i) {
    // Dropping the record ends the variable, but the slot stays in the table so that the indexes
    // of the others remain valid. Freed slots are chained through `nextFree`: freeing 2 and then 5
    // leaves freeSlot_ at 5, whose nextFree is 2.
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.record = nullptr;
    s.nextFree = freeSlot_;
    freeSlot_ = i;
}

void ZLS_Content::removeByName(Ident name) {
    // A name that has no slot is ignored.
    if (const std::int32_t i = slotOf(name); i >= 0) freeSlot(i);
}

void ZLS_Content::Define(Ident name, const ZLType* type) {
    // A second definition is refused before anything is added. The new variable holds none until
    // it is set.
    if (isDefined(name)) throwError(ErrorKind::Exception, msg::kAlreadyDefined);
    addVariable(name, Value::make(type, Var()));
}

void ZLS_Content::throwDefinedWithValue(Ident name, const ZLType* type) {
    // The type's text, then ":" + name, even for a definition without type.
    std::u16string prefix = type ? type->ToString() : std::u16string();
    throwError(ErrorKind::Exception,
               prefix + u":" + name.text() + std::u16string(msg::kAlreadyDefined));
}

// A variable holds a host value type's box of its own (ownBox), as a C#
// struct variable holds its own value.
void ZLS_Content::DefineAndSet(Ident name, const ZLType* type, Var value) {
    // The name is tested first, so a refused definition does not touch the value or the table.
    if (isDefined(name)) throwDefinedWithValue(name, type);
    ownBox(value);
    addVariable(name, Value::make(type, std::move(value)));
}

ValueRef ZLS_Content::takeFlow(ValueRef result) {
    // Reads and resets the pending code in one step, so that one break or return is handed on only
    // once.
    const std::int32_t code = std::exchange(flow_, kBlockNormal);
    if (code == kBlockNormal) return result;
    // The code is written into the record, so nobody else may hold that record: a missing one is
    // made and a shared one is copied. Without the copy, a variable whose record is the result
    // would carry the break code from then on.
    if (!result)
        result = Value::make();
    else if (result->useCount() != 1)
        result = Value::make(result->type, result->value);
    result->breakBlock = code;
    return result;
}

void ZLS_Content::copyArgument(ValueRef& record, const ZLType* type) {
    // Replaces the record instead of retyping it in place, because the caller may still hold the
    // old one. A later assignment to the parameter then leaves the caller's record alone.
    record = Value::make(type, record->value);
}

void ZLS_Content::TakeArguments(std::vector<ValueRef>& out) {
    // Records leave in slot order and a freed slot would leave as a null record, so call this
    // while every slot still holds its argument.
    for (Slot& s : slots_) out.push_back(std::move(s.record));
    slots_.clear();
}

// Finds the record that stores a member. The declaration in CallType tells whether it is static,
// and the record then comes from the class's storage or from the instance. Hints take part in the
// same lookups and also learn the slot for later. Null means that the class declares no such
// member or that no record is stored for it.
Value* ZLS_Content::findMember(Ident name, MemberHints* hints) const {
    if (!CallType) return nullptr;
    const std::u16string_view key = name.view();
    const SType::Member* m = hints ? hints->declared.find(std::as_const(CallType->members), key)
                                   : CallType->members.find(key);
    if (!m) return nullptr;
    if (m->bStatic) {
        // A class without static storage counts as not having the member.
        if (!CallType->staticMemberInstance) return nullptr;
        const OrderedMap<ValueRef>& storage = *CallType->staticMemberInstance;
        const ValueRef* r = hints ? hints->stored.find(storage, key) : storage.find(key);
        return r ? r->get() : nullptr;
    }
    // The member is declared but lives in an instance, so a call without one gets this error
    // rather than one about an unknown name.
    if (!CallThis) throwError(ErrorKind::NullReference, msg::kNoCallingInstance);
    if (!hints) {
        const ValueRef* r = CallThis->member.find(key);
        return r ? r->get() : nullptr;
    }
    std::size_t slot = 0;
    const ValueRef* r = CallThis->member.find(key, hints->stored, slot);
    if (!r) return nullptr;
    // The position is learned only when this instance uses the same index as the class's new
    // instances, since only then does it hold for them too. Class handle, member table version and
    // index are stored beside it, so that a later use can be checked against them.
    if (const void* index = CallType->newInstanceIndex();
        index && index == CallThis->member.index())
        hints->slot.learn({CallType->handle(), CallType->members.version(), index, slot});
    return r->get();
}

void ZLS_Content::SetVariable(Value& variable, Var value) {
    // A var variable takes its type from the first value that is not none: set to none it stays
    // var, set to 5 it becomes an int, and a text set after that leaves the type as it is.
    if (!value.isNone() && isVarType(variable.type))
        variable.type = ZLType::From(value.runtimeType());
    ownBox(value);
    variable.value = std::move(value);
}

void ZLS_Content::Set(Ident name, Var value) {
    // Variables are tried before members, so a local hides a member of the same name.
    if (Value* v = FindVariable(name)) return SetVariable(*v, std::move(value));
    if (!CallType) throwError(ErrorKind::InvalidOperation, msg::kNoCallingClass);
    // Only the value of a member is replaced. Its record keeps its type, without the var rule of
    // SetVariable.
    if (Value* m = FindMember(name)) {
        ownBox(value);
        m->value = std::move(value);
        return;
    }
    // Lists the declared members after the name, which makes a misspelt name easy to spot.
    std::u16string text(msg::kValueNotDefinedSet);
    text += name.text() + u"," + CallType->Name + u"\n";
    for (const auto& [member, _] : CallType->members) text += member + u",";
    throwError(ErrorKind::Exception, text);
}

void ZLS_Content::throwNotDefined(Ident name) {
    throwError(ErrorKind::Exception,
               std::u16string(msg::kValuePrefix) + name.text() + std::u16string(msg::kNotDefined));
}

ValueRef ZLS_Content::thisRecord() const {
    // A class is required but an instance is not: without one, the record has the class's handle
    // over an empty reference.
    if (!CallType) throwError(ErrorKind::Argument, msg::kNoCallingClass);
    return Value::make(CallType->handle(), Var(CallThis.ref()));
}

ValueRef ZLS_Content::getMissed(Ident name, SlotHint& slot, MemberHints& hints) {
    // `this` is tested before the variables, so none of them can hide it here. The member kept in
    // the hints is tried before the full search of the class.
    if (name == thisName()) return thisRecord();
    if (Value* v = findAndGuess(name, slot)) return ValueRef(v);
    if (Value* m = keptMember(hints)) return ValueRef(m);
    if (ValueRef m = findInClass(name, &hints)) return m;
    throwNotDefined(name);
}

ValueRef ZLS_Content::findInClass(Ident name, MemberHints* hints) const {
    if (!CallType) return nullptr;
    if (Value* m = FindMember(name, hints)) return ValueRef(m);
    // A function name used as a value becomes a new DeleFunction tied to the current class and
    // instance. Members were tried first, so a member hides a function of the same name.
    if (CallType->functions.contains(name.view()))
        return Value::make(ZLType::From(DeleFunction::staticType()),
                           Var(make<DeleFunction>(CallType.ref(), CallThis.ref(), name.text())));
    return nullptr;
}

// ---- Blocks ----------------------------------------------------------------------

void ZLS_Content::closeBlock() {
    if (blockStarts_.empty()) throwError(ErrorKind::InvalidOperation, msg::kNoBlock);
    // Each entry of blockStarts_ is the count of names when its block opened. With starts {0, 2}
    // and names {a, b, c}, this close frees c and leaves {a, b}.
    const std::size_t start = blockStarts_.back();
    blockStarts_.pop_back();
    for (std::size_t i = start; i < blockNames_.size(); ++i) {
        // The slot the variable was given; the name is looked up only when
        // the table was emptied since (clearRefs) and the slot holds
        // something else.
        const BlockName& defined = blockNames_[i];
        const auto at = static_cast<std::size_t>(defined.slot);
        // The record is tested too, because freeing an empty slot again would put it on the free
        // chain twice.
        if (at < slots_.size() && slots_[at].name == defined.name && slots_[at].record)
            freeSlot(defined.slot);
        else
            removeByName(defined.name);
    }
    // The block's last name has just lost its variable, so it can be noted as absent. A block
    // without names leaves the earlier note.
    if (start < blockNames_.size()) absentName_ = blockNames_.back().name;
    blockNames_.resize(start);
}

ZLS_Content::BlockPoint ZLS_Content::Record() const {
    // Notes only two depths; the expression stack needs no mark because Restore cuts it by
    // expression.
    return {blockStarts_.size(), stackContent_.size()};
}

void ZLS_Content::Restore(const BlockPoint& point, const IZLS_Expression* expr) {
    // Restoring can close blocks but not reopen them, so a point deeper than the current nesting
    // throws.
    if (point.blocks > blockStarts_.size()) throwError(ErrorKind::InvalidOperation, msg::kNoBlock);
    while (blockStarts_.size() > point.blocks) DepthRemove();
    // The size is tested first because resize could otherwise lengthen the stack with null
    // entries.
    if (stackContent_.size() > point.contents) stackContent_.resize(point.contents);
    // With debugging on, expressions are popped until `expr` is on top; if it is not on the stack,
    // the stack ends empty.
    if (!useDebug_) return;
    while (!stackExpr_.empty() && stackExpr_.back() != expr) stackExpr_.pop_back();
}

// ---- Debug stacks ------------------------------------------------------------------

void ZLS_Content::Unwound(const IZLS_Expression& expr, const ExprList* children) {
    // Inner expressions report before outer ones, so a parent has to go below the child placed
    // last. With [A, C] and placed_ at C, its parent B is inserted there: the stack becomes [A, B,
    // C] and placed_ now marks B, ready for B's own parent.
    if (!useDebug_) return;
    tablesUsed_ = true;
    if (children && placed_ < stackExpr_.size()) {
        const IZLS_Expression* last = stackExpr_[placed_];
        for (const ExprRef& c : *children)
            if (c.get() == last) {
                stackExpr_.insert(stackExpr_.begin() + static_cast<std::ptrdiff_t>(placed_), &expr);
                return;
            }
    }
    // The expression placed last is not a child of this one, so this one starts a new chain on
    // top.
    placed_ = stackExpr_.size();
    stackExpr_.push_back(&expr);
}

void ZLS_Content::throwInStack() const {
    throwError(ErrorKind::Exception, msg::kInStack);
}

void ZLS_Content::throwOutStack(const IZLS_Expression& expr) const {
    // The stack may be empty, and the message then ends without a top expression.
    std::u16string top = stackExpr_.empty() ? std::u16string() : stackExpr_.back()->ToString();
    throwError(ErrorKind::Exception, std::u16string(msg::kOutStack) + expr.ToString() +
                                         std::u16string(msg::kStackErr) + top);
}

void ZLS_Content::throwInStackContent() const {
    throwError(ErrorKind::Exception, msg::kInStackContent);
}

void ZLS_Content::throwOutStackContent(const ZLS_Content& nested) const {
    std::u16string top =
        stackContent_.empty() ? std::u16string() : stackContent_.back()->CallName();
    throwError(ErrorKind::Exception, std::u16string(msg::kOutStackContent) + nested.CallName() +
                                         std::u16string(msg::kStackErr) + top);
}

// ---- Call contents ---------------------------------------------------------------------

void ZLS_Content::clearTables() noexcept {
    // Empties only the block and debug tables; variables, class and instance are left alone.
    blockNames_.clear();
    blockStarts_.clear();
    stackExpr_.clear();
    stackContent_.clear();
    tablesUsed_ = false;
}

void ZLS_Content::keepBorrowed() noexcept {
    // Turns what was borrowed into references of the content's own, so that it may outlive the
    // call. This must run while the lender still holds the objects.
    environment_.keep();
    CallType.keep();
    CallThis.keep();
}

namespace {

// Frees the thread's spare contents as it ends; contents released after that
// (by other thread-local destructors) are freed as usual.
struct SpareCleanup {
    ~SpareCleanup() {
        detail::SpareContents& spare = detail::spareContents;
        // The pool is closed before it is emptied: should a release end another call content,
        // leave finds kGone instead of kUnused and does not pool it.
        spare.state = detail::SpareContents::kGone;
        spare.room = 0;
        while (spare.size != 0) spare.spare[--spare.size]->release();
    }
};

}  // namespace

ZLS_Content* CallContent::newContent() {
    // Made without an environment, which the CallContent constructor sets. detach passes the
    // reference on, and release has to end it later.
    return make<ZLS_Content>(nullptr, true).detach();
}

CallContent::CallContent(IZLS_Environment& environment) : content_(takeSpare()) {
    content_->environment_ = Ref<IZLS_Environment>(&environment);
}

// Parts with the content in one of three ways: left to its other holders, put in the thread's
// pool, or freed.
void CallContent::leave() noexcept {
    // Someone still holds the content (a failure's dump): it keeps what it
    // borrowed, while the caller still holds that.
    if (content_->useCount() != 1) {
        content_->keepBorrowed();
        return content_->release();
    }
    // The thread's first content given back puts its clean-up in place.
    detail::SpareContents& spare = detail::spareContents;
    // The state is kUnused only until the first content is pooled, so this branch runs at most
    // once per thread.
    if (detail::kPooledContents && spare.state == detail::SpareContents::kUnused &&
        content_->worthReusing()) {
        thread_local SpareCleanup cleanup;
        spare.state = detail::SpareContents::kOpen;
        spare.room = detail::SpareContents::kCapacity;
        // Cleared before it is stored, so that the next call does not start from this one's state.
        content_->clearForReuse();
        spare.spare[spare.size++] = content_;
        return;
    }
    content_->release();
}

// ---- Other operations ----------------------------------------------------------------

Ref<ZLS_Content> ZLS_Content::Clone() const {
    // Copies the slot table but shares the records: an assignment made through the clone shows in
    // the original, while a variable defined later in one is unknown to the other. Blocks and
    // debug stacks are not copied.
    auto c = make<ZLS_Content>(environment_.ref(), useDebug_);
    // Freed slots are skipped, so numbers can shift: with slot 1 of three free, the variable in
    // slot 2 lands in slot 1.
    for (const Slot& s : slots_)
        if (s.record) c->slots_.push_back(Slot{s.name, s.record, -1});
    c->CallType = CallType.ref();
    c->CallThis = CallThis.ref();
    return c;
}

Ref<ZLS_Content> ZLS_Content::CloneFor(const LambdaNames& names,
                                       std::span<const Ident> params) const {
    auto c = make<ZLS_Content>(environment_.ref(), useDebug_);
    // Only variables that the lambda's names use are taken, so the clone does not keep the others
    // alive.
    for (const Slot& s : slots_)
        if (s.record && names.uses(s.name)) c->slots_.push_back(Slot{s.name, s.record, -1});
    c->CallType = CallType.ref();
    // A used name may reach the instance when it is not a variable here, not defined in the lambda
    // and not a parameter. For `x => x + a`, a local `a` leaves the instance out, while a member
    // `a` brings it in.
    const auto reachesInstance = [&](Ident name) {
        return slotOf(name) < 0 && !names.defines(name) &&
               std::find(params.begin(), params.end(), name) == params.end();
    };
    if (std::any_of(names.used.begin(), names.used.end(), reachesInstance))
        c->CallThis = CallThis.ref();
    return c;
}

std::u16string ZLS_Content::CallName() const {
    std::u16string name;
    // Class Foo from file main with function Run gives "(main)Foo:Run"; without a class only the
    // function's name is left.
    if (CallType) {
        if (!CallType->filename.empty()) name += u"(" + CallType->filename + u")";
        name += CallType->Name + u":";
    }
    return name + function.text();
}

std::u16string ZLS_Content::DumpValue() const {
    std::u16string text;
    // Nested contents come first, the newest at the top, so the text runs from the innermost call
    // outwards.
    for (auto it = stackContent_.rbegin(); it != stackContent_.rend(); ++it)
        text += (*it)->DumpValue();
    text += std::u16string(msg::kDumpValue) + CallName() + u"\n";
    forEachVariable([&](Ident name, const Value& v) {
        text += u"V:" + name.text() + u"=" + v.ToString() + u"\n";
    });
    return text;
}

namespace {

void appendTokens(std::u16string& text, const TokenList& tokens, std::int32_t from,
                  std::int32_t to) {
    // Both ends are included, and positions outside the list are skipped.
    for (std::int32_t i = from; i <= to; ++i)
        if (i >= 0 && static_cast<std::size_t>(i) < tokens.size())
            text += tokens[static_cast<std::size_t>(i)].text + u" ";
}

}  // namespace

std::u16string ZLS_Content::DumpStack(const TokenList* tokenlist) const {
    if (!useDebug_) return {};
    // A class with tokens of its own replaces the list passed in, and its nested contents receive
    // that list in turn.
    if (CallType && !CallType->tokenlist.empty()) tokenlist = &CallType->tokenlist;
    std::u16string text;
    for (auto it = stackContent_.rbegin(); it != stackContent_.rend(); ++it)
        text += (*it)->DumpStack(tokenlist);
    text += std::u16string(msg::kDumpStack) + CallName() + u"\n";
    for (auto it = stackExpr_.rbegin(); it != stackExpr_.rend(); ++it) {
        const IZLS_Expression& e = **it;
        text += std::u16string(msg::kDumpLine) + formatInteger(e.lineBegin()) + u"-" +
                formatInteger(e.lineEnd());
        const std::int32_t b = e.tokenBegin();
        const std::int32_t end = e.tokenEnd();
        // A range of 0 to 0 is what a constant has until its maker sets it, so only the line
        // numbers are printed.
        if (!tokenlist || (b == 0 && end == 0)) {
            text += u")\n";
            continue;
        }
        text += u")";
        // A long range is cut to its first and last eight tokens: 100 to 130 prints 100 to 107,
        // dots, then 123 to 130. A range of 100 to 119 is still printed whole.
        if (end - b >= 20) {
            appendTokens(text, *tokenlist, b, b + 7);
            text += u"...";
            appendTokens(text, *tokenlist, end - 7, end);
        } else {
            appendTokens(text, *tokenlist, b, end);
        }
        text += u"\n";
    }
    return text;
}

std::u16string ZLS_Content::Dump(const TokenList* tokenlist) const {
    return DumpValue() + DumpStack(tokenlist);
}

void ZLS_Content::visitRefs(RefVisitor& v) const {
    for (const Slot& s : slots_)
        if (s.record) visitRecord(v, *s.record);
    // What a running call borrowed is its caller's, and reported there.
    if (CallType.owned()) v.visit(Ref<Object>(CallType.ref()));
    if (CallThis.owned()) v.visit(Ref<Object>(CallThis.ref()));
    // The nested call contents a failure left, and the environment, are
    // held too (a class's member content and its environment form a cycle).
    for (const Ref<ZLS_Content>& nested : stackContent_) v.visit(Ref<Object>(nested));
    if (environment_.owned()) v.visit(Ref<Object>(environment_.ref()));
}

void ZLS_Content::clearRefs() {
    // The tables are moved into locals so that their records are released only on return. If a
    // release leads back to this content, it is already empty.
    const auto slots = std::exchange(slots_, {});
    const auto nested = std::exchange(stackContent_, {});
    // The table is empty now, so an old free index would point past its end.
    freeSlot_ = -1;
    CallType = nullptr;
    CallThis = nullptr;
    environment_ = nullptr;
}

}  // namespace zoka
