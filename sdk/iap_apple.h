#pragma once
// IAPApple: the store behaviour of the other phone platform. On this
// platform its pay operations do nothing; it only shows the tips the
// platform sends it.

#include "engine/behaviour.h"

namespace zoka::sdk {

class IAPApple final : public engine::Behaviour {
    ZOKA_HOST_CLASS(IAPApple)

public:
    IAPApple() = default;
    IAPApple(const IAPApple& other) noexcept : engine::Behaviour(other) {}
    Ref<engine::Attachment> clone() const override { return make<IAPApple>(*this); }
    const engine::BehaviourTable& table() const override;

    void OnShowTips(const Var& text);
};

}  // namespace zoka::sdk
