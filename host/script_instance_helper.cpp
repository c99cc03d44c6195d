/*
 * Creates a script class instance for a behaviour and runs its functions by name. Creation finds
 * the class, makes the instance and fills its members; from then on the forwarding methods take
 * the script lock, check that there is something to call, wrap the values in typed records and
 * meet in one private call. That call picks a parent content by thread and guards its stack
 * against failures. Without an instance these calls do nothing.
 */
#include "host/script_instance_helper.h"

#include "core/binder.h"
#include "core/exception.h"
#include "engine/engine.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "host/messages.h"
#include "script/runtime/class_type.h"
#include "script/runtime/script_lock.h"
#include "shell/logger.h"

namespace zoka {
namespace {

const ZLType* objectHandle() {
    static const ZLType* handle = ZLType::From(types::object());
    return handle;
}

// Puts a parent content's stack back where a call found it when the call
// fails; the failed call's content would otherwise stay pushed on it.
class TrimOnFailure {
public:
    // Notes the stack's size before the depth is raised and the block point recorded, so the
    // destructor can return to this state.
    explicit TrimOnFailure(ZLS_Content& parent)
        : parent_(parent), expressions_(parent.stackExpr().size()) {
        parent_.DepthAdd();
        point_ = parent_.Record();
    }
    ~TrimOnFailure() {
        // Compares counts instead of testing for any exception: a guard made while another
        // exception is already unwinding reacts only to a new one.
        if (std::uncaught_exceptions() > exceptions_) {
            // Pops down to the noted size first, then restores the block point with the expression
            // now on top, or null if none is left. With 2 entries at the start and 4 at the
            // failure, two are popped.
            while (parent_.stackExpr().size() > expressions_)
                parent_.OutStack(*parent_.stackExpr().back());
            parent_.Restore(point_,
                            parent_.stackExpr().empty() ? nullptr : parent_.stackExpr().back());
        }
        // Runs on success and failure alike, to balance the DepthAdd of the constructor.
        parent_.DepthRemove();
    }
    TrimOnFailure(const TrimOnFailure&) = delete;
    TrimOnFailure& operator=(const TrimOnFailure&) = delete;

private:
    ZLS_Content& parent_;
    std::size_t expressions_;
    ZLS_Content::BlockPoint point_{};
    int exceptions_ = std::uncaught_exceptions();
};

// A null list is left undefined, so its name does not exist in the content.
void defineList(ZLS_Content& content, std::u16string_view name, const Ref<List>& list) {
    if (list) content.DefineAndSet(Ident::of(name), ZLType::From(list->hostType()), Var(list));
}

}  // namespace

Ref<ScriptInstanceHelper> ScriptInstanceHelper::create(std::u16string_view scriptTypeName,
                                                       DynScirptBehaviour& owner) {
    const ScriptLock lock;
    auto helper = make<ScriptInstanceHelper>();
    // The lookup is handed the helper's content as well as the name; the code after the null check
    // relies on that content being set.
    helper->type = ForTestScript::GetScriptType(scriptTypeName, helper->content);
    if (!helper->type) {
        // The missing class is logged only while HasProcessNetwork is true. Either way the caller
        // gets a helper without an instance, never null.
        if (DynScirptBehaviour::HasProcessNetwork())
            Logger::LogError(std::u16string(host::msg::kNullType) + std::u16string(scriptTypeName));
        return helper;
    }
    ZLS_Content& content = *helper->content;
    const std::pair<std::u16string_view, const Ref<List>*> lists[] = {
        {u"sprites", &owner.sprites},
        {u"labels", &owner.labels},
        {u"texs", &owner.texs},
        {u"grids", &owner.grids},
        {u"gameObjects", &owner.gameObjects}};
    // Done before New, so the list names already exist in the content in which the instance is
    // made.
    for (const auto& [name, list] : lists) defineList(content, name, *list);
    const ValueRef made = helper->type->function()->New(content, {});
    SInstance* inst = made ? instanceIn(made->value) : nullptr;
    SType* stype = helper->stype();
    // Leaving here keeps the class but no instance, so hasFunction answers false for every name.
    if (!inst || !stype) return helper;
    helper->inst = Ref<SInstance>(inst);
    // This content is the parent of later main thread calls, which therefore run with this class
    // and object.
    content.CallType = Ref<SType>(stype);
    content.CallThis = helper->inst;
    const Var self(helper->inst);
    // A null list is skipped, which leaves the member as construction made it.
    for (const auto& [name, list] : lists)
        if (*list) stype->MemberValueSet(content, self, name, Var(*list));
    // The accessors gameObject and dsb read these two members back by the same names.
    stype->MemberValueSet(content, self, u"gameObject", Var(Ref<engine::Node>(owner.node())));
    stype->MemberValueSet(content, self, u"dsb", Var(Ref<DynScirptBehaviour>(&owner)));
    return helper;
}

SType* ScriptInstanceHelper::stype() const {
    return type ? stypeIn(*type->function()) : nullptr;
}

// create sets inst only after it has a type, so testing inst first also protects the use of type.
bool ScriptInstanceHelper::hasFunction(std::u16string_view name) const {
    return inst && type->function()->hasMemberCall(name);
}

void ScriptInstanceHelper::forward(std::u16string_view funName) {
    const ScriptLock lock;
    if (hasFunction(funName)) call(funName, {});
}

void ScriptInstanceHelper::forward(std::u16string_view funName, const Var& value) {
    const ScriptLock lock;
    if (!hasFunction(funName)) return;
    const ValueRef records[] = {Value::make(ZLType::From(value.runtimeType()), value)};
    call(funName, records);
}

void ScriptInstanceHelper::ProcessNetMessage(const Var& table) {
    const ScriptLock lock;
    if (!inst) return;
    const ValueRef records[] = {Value::make(ZLType::From(table.runtimeType()), table)};
    call(u"ProcessNetMessage", records);
}

Var ScriptInstanceHelper::MemberCall(std::u16string_view funName, std::span<const Var> values) {
    const ScriptLock lock;
    if (!hasFunction(funName)) return {};
    std::vector<ValueRef> records;
    records.reserve(values.size());
    // Typed as object whatever the value holds, unlike forward, which uses the value's runtime
    // type.
    for (const Var& v : values) records.push_back(Value::make(objectHandle(), v));
    return call(funName, records);
}

Var ScriptInstanceHelper::MemberCall(std::u16string_view funName,
                                     std::span<const ValueRef> records) {
    const ScriptLock lock;
    return hasFunction(funName) ? call(funName, records) : Var();
}

// The caller holds the script lock.
Var ScriptInstanceHelper::call(std::u16string_view funName, std::span<const ValueRef> records) {
    // Held for the call: the behaviour may be destroyed while it runs.
    const Ref<ScriptInstanceHelper> keep(this);
    const Ref<ZLS_Content> parent = parentContent();
    // Declared after parent, so its destructor runs while that content is still held.
    const TrimOnFailure trim(*parent);
    const ValueRef result =
        type->function()->MemberCall(*parent, Var(inst), funName, records, nullptr);
    return result ? result->value : Var();
}

Ref<ZLS_Content> ScriptInstanceHelper::parentContent() const {
    if (engine::Engine::onMainThread()) return content;
    Ref<ZLS_Content> fresh =
        make<ZLS_Content>(Ref<IZLS_Environment>(&content->environment()), true);
    // Repeats what create set on the helper's own content, so both kinds of parent name the same
    // class and object.
    fresh->CallType = Ref<SType>(stype());
    fresh->CallThis = inst;
    return fresh;
}

// Looks the member up at each call instead of keeping a pointer; without an instance or such a
// member the result is null.
DynScirptBehaviour* ScriptInstanceHelper::dsb() const {
    const ValueRef* m = inst ? inst->member.find(u"dsb") : nullptr;
    return m ? (*m)->value.as<DynScirptBehaviour>() : nullptr;
}

engine::Node* ScriptInstanceHelper::gameObject() const {
    const ValueRef* m = inst ? inst->member.find(u"gameObject") : nullptr;
    return m ? (*m)->value.as<engine::Node>() : nullptr;
}

// The instance's dsb member refers to the behaviour, so these references can be part of a cycle
// that the visitor has to follow.
void ScriptInstanceHelper::visitRefs(RefVisitor& v) const {
    if (inst) v.visit(Ref<Object>(inst));
    if (content) v.visit(Ref<Object>(content));
}

const HostType& ScriptInstanceHelper::staticType() {
    static const HostType type =
        describe<ScriptInstanceHelper>(u"", u"ScriptInstanceHelper", [](auto&) {});
    return type;
}
ZOKA_DESCRIBE_AT_START(ScriptInstanceHelper::staticType());

}  // namespace zoka
