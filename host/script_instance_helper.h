#pragma once
// ScriptInstanceHelper: the bond of a script behaviour to one instance of a
// script class, through which every call of a script function by name goes.
//
// Creation finds the class by name in the environment pool (which may wait
// for the loader), defines the behaviour's lists in a content of the
// class's environment, makes the instance and sets its members gameObject,
// dsb and the lists. A call by name runs only when the class declares the
// function, holds the script lock, and runs as a child of a parent content
// whose class and object are the instance's: the helper's own content on
// the main thread, a fresh one on any other thread (a background call must
// not share a stack with the main thread's events). After a failed call the
// parent's stack is trimmed back, so a function that fails every frame
// keeps nothing.

#include <span>
#include <string_view>

#include "script/runtime/content.h"
#include "script/runtime/stype.h"

namespace zoka {
namespace engine {
class Node;
}

class DynScirptBehaviour;

class ScriptInstanceHelper final : public Object {
    ZOKA_HOST_CLASS(ScriptInstanceHelper)

public:
    // Finds the class and makes the instance for `owner`. None of the class
    // leaves the helper without class and instance; a failure to set a
    // member is raised.
    static Ref<ScriptInstanceHelper> create(std::u16string_view scriptTypeName,
                                            DynScirptBehaviour& owner);

    bool hasInstance() const noexcept { return inst != nullptr; }
    // Whether the class declares a function of that name.
    bool hasFunction(std::u16string_view name) const;

    // ---- The events the behaviour forwards; each calls its script
    // function when the class has one.
    void ScriptAwake() { forward(u"ScriptAwake"); }
    void ScriptStart() { forward(u"ScriptStart"); }
    void ScriptEnable() { forward(u"ScriptEnable"); }
    void ScriptDisable() { forward(u"ScriptDisable"); }
    void ScriptDestroy() { forward(u"ScriptDestroy"); }
    void ScriptClick() { forward(u"ScriptClick"); }
    void ScriptUpdate(float seconds) { forward(u"ScriptUpdate", Var(seconds)); }
    void ScriptPress(bool pressed) { forward(u"ScriptPress", Var(pressed)); }
    // `delta`: the pointer's movement, as the toolkit gives it.
    void ScriptDrag(const Var& delta) { forward(u"ScriptDrag", delta); }
    void OnClickMessage(std::u16string_view funName) { forward(funName); }
    // Calls ProcessNetMessage with the table without asking whether the
    // class has it: a class without it fails.
    void ProcessNetMessage(const Var& table);

    // The function's result, or none when the class lacks the function.
    // Each value is passed typed as object.
    Var MemberCall(std::u16string_view funName, std::span<const Var> values = {});
    Var MemberCall(std::u16string_view funName, std::span<const ValueRef> records);
    void Save() {}

    // The instance members "dsb" and "gameObject"; none when they hold
    // something of another kind.
    DynScirptBehaviour* dsb() const;
    engine::Node* gameObject() const;

    void visitRefs(RefVisitor& v) const override;

    TypeRef type;
    Ref<SInstance> inst;
    Ref<ZLS_Content> content;

private:
    SType* stype() const;
    // A call by name of the value's own type, when the class has it.
    void forward(std::u16string_view funName, const Var& value);
    void forward(std::u16string_view funName);
    Var call(std::u16string_view funName, std::span<const ValueRef> records);
    Ref<ZLS_Content> parentContent() const;
};

}  // namespace zoka
