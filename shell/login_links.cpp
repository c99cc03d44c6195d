/*
 * Holds the process-wide channel hooks, whose entries are null until installed, and the login
 * panel's clone handling and script type.
 */
#include "shell/login_links.h"

#include "core/binder.h"
#include "engine/clone_map.h"

namespace zoka {
namespace {

ChannelHooks& installed() {
    static ChannelHooks hooks;
    return hooks;
}

}  // namespace

// Overwrites the whole set, so a hook left unset becomes null even if set before.
void installChannelHooks(const ChannelHooks& hooks) {
    installed() = hooks;
}

const ChannelHooks& channelHooks() {
    return installed();
}

// Copying leaves both fields on the source's nodes; this replaces them with the map's.
void PanelVQLoginLink::remapRefs(const engine::CloneMap& map) {
    goServerListClose = Ref<engine::Node>(map.node(goServerListClose.get()));
    goNoticeClose = Ref<engine::Node>(map.node(goNoticeClose.get()));
}

const HostType& PanelVQLoginLink::staticType() {
    static const HostType type = describe<PanelVQLoginLink>(
        u"", u"PanelVQLoginLink",
        [](TypeBuilder<PanelVQLoginLink>& b) { b.base<engine::Behaviour>(); }, TypeFlags::Abstract);
    return type;
}

}  // namespace zoka
