#include "script/runtime/nodes_assign_value.h"

#include <algorithm>
#include <vector>

#include "core/exception.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {
namespace {

template <class N>
Ref<N> sameRange(const IZLS_Expression& e) {
    return make<N>(e.tokenBegin(), e.tokenEnd(), e.lineBegin(), e.lineEnd());
}

[[noreturn]] void refuseShape() {
    throwArgumentError(ErrorKind::Argument, msg::kAssignValueShape, u"assignment");
}

template <class N>
bool is(const IZLS_Expression& e) {
    return dynamic_cast<const N*>(&e) != nullptr;
}

// The place an assignment writes: a fresh read of it without its object and
// key (the wrapper's read after the write), and how many parts (object, key)
// it has.
struct Place {
    Ref<ZLS_Expression> read;
    std::size_t parts = 0;
};

// `write` must be the plain assignment of that target kind, or a compound
// one (checked by the caller).
Place placeOf(const IZLS_Expression& target, const IZLS_Expression& write, bool compound) {
    if (auto* v = dynamic_cast<const ZLS_Expression_GetValue*>(&target)) {
        if (!compound && !is<ZLS_Expression_SetValue>(write)) refuseShape();
        auto n = sameRange<ZLS_Expression_GetValue>(target);
        n->value_name = v->value_name;
        return {n, 0};
    }
    if (auto* s = dynamic_cast<const ZLS_Expression_StaticFind*>(&target)) {
        if (!compound && !is<ZLS_Expression_StaticSetValue>(write)) refuseShape();
        auto n = sameRange<ZLS_Expression_StaticFind>(target);
        n->type = s->type;
        n->staticmembername = s->staticmembername;
        return {n, 0};
    }
    if (auto* m = dynamic_cast<const ZLS_Expression_MemberFind*>(&target)) {
        if (!compound && !is<ZLS_Expression_MemberSetValue>(write)) refuseShape();
        auto n = sameRange<ZLS_Expression_MemberFind>(target);
        n->membername = m->membername;
        return {n, 1};
    }
    if (is<ZLS_Expression_IndexFind>(target)) {
        if (!compound && !is<ZLS_Expression_IndexSetValue>(write)) refuseShape();
        return {sameRange<ZLS_Expression_IndexFind>(target), 2};
    }
    refuseShape();
}

// What a wrapper evaluated for one assignment in progress: the target's
// object record and its key record (none where the target has no such part).
struct Frame {
    const ZLS_Expression_AssignValue* owner;
    ValueRef object;
    ValueRef key;
};

// The assignments in progress on this thread, innermost last.
thread_local std::vector<Frame> frames;

// Keeps a frame for as long as its assignment and its read run.
class FrameScope {
public:
    explicit FrameScope(Frame frame) { frames.push_back(std::move(frame)); }
    ~FrameScope() { frames.pop_back(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

}  // namespace

Ref<ZLS_Expression_AssignValue> ZLS_Expression_AssignValue::Wrap(const ExprRef& assignment,
                                                                 const ExprRef& target) {
    auto* write = dynamic_cast<ZLS_Expression*>(assignment.get());
    auto* read = dynamic_cast<ZLS_Expression*>(target.get());
    if (!write || !read) refuseShape();
    // A compound assignment evaluates its target read for the parts; a plain
    // one has them as its own first children.
    const bool compound = is<ZLS_Expression_SelfOpWithValue>(*write);
    if (compound && write->child(0) != read) refuseShape();
    const auto [readBack, parts] = placeOf(*read, *write, compound);
    ExprList& slots = compound ? read->children() : write->children();
    if (slots.size() < parts) refuseShape();
    for (std::size_t i = 0; i < parts; ++i)
        if (!slots[i]) refuseShape();

    auto wrapper = sameRange<ZLS_Expression_AssignValue>(*write);
    ExprList& own = wrapper->children();
    own = {nullptr, nullptr, assignment, readBack};
    for (std::size_t i = 0; i < parts; ++i) {
        own[i] = slots[i];
        slots[i] = make<ZLS_Expression_AssignPart>(*wrapper, i, own[i]);
        readBack->children().push_back(make<ZLS_Expression_AssignPart>(*wrapper, i, own[i]));
    }
    return wrapper;
}

ValueRef ZLS_Expression_AssignValue::ComputeValue(ZLS_Content& content) try {
    // The object first, then the key, as the assignment itself would; an
    // object that yields nothing stops there and fails in the assignment,
    // with the text the statement form has.
    Frame frame{this, nullptr, nullptr};
    if (IZLS_Expression* object = child(0)) {
        frame.object = object->ComputeValue(content);
        if (IZLS_Expression* key = child(1); key && frame.object)
            frame.key = key->ComputeValue(content);
    }
    ValueRef stored;
    {
        FrameScope scope(std::move(frame));
        requiredChild(*this, 2).ComputeValue(content);
        stored = requiredChild(*this, 3).ComputeValue(content);
    }
    // A record of its own: the value, not the variable or member itself.
    return stored ? Value::make(stored->type, stored->value) : nullptr;
} catch (...) {
    unwound(content);
    throw;
}

ZLS_Expression_AssignPart::ZLS_Expression_AssignPart(const ZLS_Expression_AssignValue& owner,
                                                     std::size_t index, ExprRef original)
    : ZLS_Expression(original->tokenBegin(), original->tokenEnd(), original->lineBegin(),
                     original->lineEnd(), false),
      owner_(&owner),
      index_(index),
      original_(std::move(original)) {}

ValueRef ZLS_Expression_AssignPart::ComputeValue(ZLS_Content& content) try {
    // The innermost frame of the owner: the assigned value may have run the
    // same wrapper again, but that has ended before the owner reads again.
    auto frame = std::find_if(frames.rbegin(), frames.rend(),
                              [this](const Frame& f) { return f.owner == owner_; });
    // Only a tree taken apart evaluates a part outside its wrapper.
    if (frame == frames.rend()) throwError(ErrorKind::InvalidOperation, msg::kAssignPartOutside);
    return index_ == 0 ? frame->object : frame->key;
} catch (...) {
    unwound(content);
    throw;
}

void ZLS_Expression_AssignPart::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(original_));
}

}  // namespace zoka
