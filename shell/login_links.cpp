#include "shell/login_links.h"

#include "core/binder.h"

namespace zoka {
namespace {

ChannelHooks& installed() {
    static ChannelHooks hooks;
    return hooks;
}

}  // namespace

void installChannelHooks(const ChannelHooks& hooks) {
    installed() = hooks;
}

const ChannelHooks& channelHooks() {
    return installed();
}

const HostType& PanelVQLoginLink::staticType() {
    static const HostType type = describe<PanelVQLoginLink>(
        u"", u"PanelVQLoginLink", [](TypeBuilder<PanelVQLoginLink>& b) { b.base<engine::Behaviour>(); },
        TypeFlags::Abstract);
    return type;
}

}  // namespace zoka
