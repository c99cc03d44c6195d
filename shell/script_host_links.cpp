#include "shell/script_host_links.h"

#include "core/binder.h"

namespace zoka {
namespace {

ScriptHostHooks& installed() {
    static ScriptHostHooks hooks;
    return hooks;
}

}  // namespace

void installScriptHostHooks(const ScriptHostHooks& hooks) {
    installed() = hooks;
}

const ScriptHostHooks& scriptHostHooks() {
    return installed();
}

const HostType& ScriptBehaviourLink::staticType() {
    static const HostType type = describe<ScriptBehaviourLink>(
        u"", u"ScriptBehaviourLink",
        [](TypeBuilder<ScriptBehaviourLink>& b) { b.base<engine::Behaviour>(); },
        TypeFlags::Abstract);
    return type;
}

}  // namespace zoka
