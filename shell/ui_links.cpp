#include "shell/ui_links.h"

#include "core/binder.h"
#include "engine/clone_map.h"

namespace zoka {
namespace {

DialogHooks& installed() {
    static DialogHooks hooks;
    return hooks;
}

template <typename T>
const HostType& abstractBehaviour(std::u16string_view name) {
    static const HostType type = describe<T>(
        u"", std::u16string(name), [](TypeBuilder<T>& b) { b.template base<engine::Behaviour>(); },
        TypeFlags::Abstract);
    return type;
}

}  // namespace

void installDialogHooks(const DialogHooks& hooks) {
    installed() = hooks;
}

const DialogHooks& dialogHooks() {
    return installed();
}

void PanelWaitLink::remapRefs(const engine::CloneMap& map) {
    goContent = Ref<engine::Node>(map.node(goContent.get()));
}

const HostType& MessageBoxLink::staticType() {
    return abstractBehaviour<MessageBoxLink>(u"MessageBoxLink");
}

const HostType& MessageBox2Link::staticType() {
    return abstractBehaviour<MessageBox2Link>(u"MessageBox2Link");
}

const HostType& PanelWaitLink::staticType() {
    return abstractBehaviour<PanelWaitLink>(u"PanelWaitLink");
}

const HostType& MusicControlLink::staticType() {
    return abstractBehaviour<MusicControlLink>(u"MusicControlLink");
}

}  // namespace zoka
