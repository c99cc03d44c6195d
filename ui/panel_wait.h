#pragma once
// The network waiting overlay on "Prefab/UI/PanelWait", which `Main`'s
// waiting mask shows and hides. When it wakes it takes its time-out from
// `fTimeout` (above 0; otherwise it never runs out); the time-out runs on
// unscaled time, so it goes on while game time stands. When it runs out the
// overlay closes the TCP client, raises `Main::isConnectionLost` and hides
// the mask, once: the time-out is then spent.
// Its eight dot tweens form a ring: the end of dot k hides and rewinds that
// dot, plays dot k + 1 and shows dot k + 3 (all modulo 8).

#include <array>

#include "engine/node.h"

#include "engine/ui/tween.h"
#include "shell/ui_links.h"

namespace zoka {

class PanelWait final : public PanelWaitLink {
    ZOKA_HOST_CLASS(PanelWait)

public:
    static constexpr float kNever = 100000000.0f;
    static constexpr int kDots = 8;

    PanelWait() = default;
    PanelWait(const PanelWait& other) : PanelWaitLink(other), dots(other.dots) {}
    Ref<engine::Attachment> clone() const override { return make<PanelWait>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    // The objects of `tween0` .. `tween7`. The objects, not the tweens: a
    // tween's end call holds this behaviour, and a hold back would be a
    // cycle that outlives both.
    std::array<Ref<engine::Node>, kDots> dots;
    // The tween of dot `k`, none when its object is gone or has none.
    engine::ui::Tween* tween(int k) const;
    // Unscaled seconds left.
    float mTimeout = kNever;

    void onWake() override;
    void onFrame() override;
    // The end of dot `k`'s tween.
    void TweenTo(int k, engine::ui::Tween& finished);
    // The handlers the template wires to the dots' ends, given the tween.
    void TweenTo0(const Var& tween) { tweenEnded(0, tween); }
    void TweenTo1(const Var& tween) { tweenEnded(1, tween); }
    void TweenTo2(const Var& tween) { tweenEnded(2, tween); }
    void TweenTo3(const Var& tween) { tweenEnded(3, tween); }
    void TweenTo4(const Var& tween) { tweenEnded(4, tween); }
    void TweenTo5(const Var& tween) { tweenEnded(5, tween); }
    void TweenTo6(const Var& tween) { tweenEnded(6, tween); }
    void TweenTo7(const Var& tween) { tweenEnded(7, tween); }
    const engine::BehaviourTable& table() const override;

private:
    void tweenEnded(int k, const Var& tween);
};

}  // namespace zoka
