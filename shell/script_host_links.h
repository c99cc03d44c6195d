#pragma once
// What the game shell calls of the script host above it. The host's script
// behaviour derives from ScriptBehaviourLink, so `Main` can call script
// functions on it by name; the host's static services (the panel registry,
// the network-message behaviour, the environment pool, background calls)
// are reached through hooks the host installs at start. Without hooks each
// service does nothing and answers none.

#include <span>
#include <string_view>

#include "core/collections.h"
#include "core/var.h"
#include "engine/behaviour.h"
#include "engine/node.h"

namespace zoka {

// A behaviour that carries one script instance on its scene object.
class ScriptBehaviourLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(ScriptBehaviourLink)

public:
    // Calls the named function of the script instance with `values` and
    // returns its result, or none when the script class has no function of
    // that name. Raises an invalid-operation error when the script instance
    // does not exist yet (the behaviour has never woken). A failure inside
    // the function propagates.
    virtual Var MemberCall(std::u16string_view funName, std::span<const Var> values) = 0;
    // Item 0 names the function, items 1 to 8 are the values; a list of
    // any other length calls nothing and answers none.
    Var MemberCallByList(const List& list);
    static constexpr std::size_t kMaxListedValues = 8;

protected:
    ScriptBehaviourLink() = default;
    ScriptBehaviourLink(const ScriptBehaviourLink& other) noexcept : engine::Behaviour(other) {}
};

struct ScriptHostHooks {
    // Queues every registered hot-update panel for destruction and empties
    // the panel and data-object registries.
    void (*initBehaviours)() = nullptr;
    // The never-destroyed "ProcessNetwork" behaviour, made on first use; none
    // when its template cannot be loaded.
    ScriptBehaviourLink* (*processNetwork)() = nullptr;
    // Shows the registered panel of that name, or loads and registers it
    // under `parent`.
    void (*showHotUpdatePanel)(std::u16string_view fileName, engine::Node* parent) = nullptr;
    // Replaces the script host object (it builds the environment pool when it
    // starts).
    void (*initScriptHost)() = nullptr;
    // The script host object, none until it has started; it answers the
    // message "CompileCode" with the code text as its argument.
    engine::Node* (*scriptHostObject)() = nullptr;
    // Whether the last "CompileCode" has finished; reading it clears it.
    bool (*takeCodeCompiled)() = nullptr;
    // Completes the first finished background script call, if any.
    void (*checkBackgroundFinish)() = nullptr;
};

// Installed once at start (tests install their own).
void installScriptHostHooks(const ScriptHostHooks& hooks);
const ScriptHostHooks& scriptHostHooks();

}  // namespace zoka
