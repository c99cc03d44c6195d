#include "shell/script_host_links.h"

#include <vector>

#include "core/binder.h"
#include "core/string.h"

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

Var ScriptBehaviourLink::MemberCallByList(const List& list) {
    if (list.size() < 1 || list.size() > kMaxListedValues + 1) return {};
    const String* name = list.at(0).as<String>();
    std::vector<Var> values;
    for (std::size_t i = 1; i < list.size(); ++i) values.push_back(list.at(i));
    return MemberCall(name ? name->text() : std::u16string_view(), values);
}

const HostType& ScriptBehaviourLink::staticType() {
    static const HostType type = describe<ScriptBehaviourLink>(
        u"", u"ScriptBehaviourLink",
        [](TypeBuilder<ScriptBehaviourLink>& b) { b.base<engine::Behaviour>(); },
        TypeFlags::Abstract);
    return type;
}

}  // namespace zoka
