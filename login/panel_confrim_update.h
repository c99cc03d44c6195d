#pragma once
// PanelConfrimUpdate: the download-size popup of the enter check. Its OK
// marks the update, lets later enter checks prompt again and goes on to the
// channel login; its cancel quits the game.

#include "engine/behaviour.h"
#include "engine/ui/widget.h"

namespace zoka::login {

class PanelConfrimUpdate final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelConfrimUpdate)

public:
    PanelConfrimUpdate() = default;
    PanelConfrimUpdate(const PanelConfrimUpdate& other) noexcept
        : engine::Behaviour(other), labelTips(other.labelTips) {}
    Ref<engine::Attachment> clone() const override { return make<PanelConfrimUpdate>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    Ref<engine::ui::Label> labelTips;

    // The message with the size in MiB as {0}; the popup shows.
    void Init(float downloadSize);
    void OnClickOK();
    void OnClickCancel();
};

}  // namespace zoka::login
