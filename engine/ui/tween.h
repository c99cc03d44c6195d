#pragma once
// Tween: a behaviour that runs a factor from 0 to 1 over its duration and
// hands each sample, eased, to the derived tween's `onUpdate`. It is enabled
// exactly while it plays: a tween of style Once disables itself when it
// reaches its end, and then runs its finished calls, each handed the tween.
//
// Tweens advance once a frame in the engine's FramePhase::AfterFrame phase
// (after the frame hooks, before the routines), in the order they were
// enabled, by the unscaled frame time: the toolkit's animations go on while
// the game's time scale is 0 (the waiting mask spins while the offline box
// holds game time).
//
// One advance of a playing tween:
//   1. The first advance after a play or reset fixes the start: now (the
//      unscaled clock) plus the delay. Until then nothing moves.
//   2. The factor moves by frame time / duration, forward or backwards (a
//      duration of 0 reaches the end at once).
//   3. Loop wraps the factor into 0..1; PingPong reflects it at either end
//      and turns the direction; Once clamps it to 0..1, and at the end
//      samples it as finished, disables the tween and runs the finished
//      calls in the order they were added.
//   4. Otherwise the factor is sampled: the easing method maps it, and
//      `onUpdate(eased, finished)` receives the result.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/ui/behaviour_call.h"

namespace zoka::engine::ui {

class Tween : public Behaviour {
    ZOKA_HOST_CLASS(Tween)

public:
    enum class Method : std::int32_t { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style : std::int32_t { Once, Loop, PingPong };

    // The easing of a factor in 0..1 (documented in tween.cpp).
    static float ease(Method method, float factor) noexcept;

    Method method = Method::Linear;
    Style style = Style::Once;
    float duration = 1.0f;
    float delay = 0.0f;
    std::int32_t tweenGroup = 0;

    // The factor before easing, and whether the tween plays forward.
    float factor() const noexcept { return factor_; }
    bool forward() const noexcept { return forward_; }

    // Plays toward the end (forward) or toward the start; enables the tween.
    void play(bool forward);
    void playForward() { play(true); }
    void playReverse() { play(false); }
    // Back to the start of the current direction (0 forward, 1 backwards),
    // sampled at once; the delay counts again from the next advance.
    void resetToBeginning();
    // Samples the factor (clamped to 0..1) as it stands, without playing.
    void sample(float factor, bool finished);

    // Called with the tween when it finishes: code, or a named handler of a
    // behaviour that templates wire (handed the tween as its argument).
    using Finished = std::function<void(Tween&)>;
    void addOnFinished(Finished call) { finished_.push_back({std::move(call), {}}); }
    void addOnFinished(BehaviourCall call) { finished_.push_back({{}, std::move(call)}); }
    void clearOnFinished() { finished_.clear(); }

    // The value the tween drives becomes its start or its end.
    virtual void setStartToCurrentValue() {}
    virtual void setEndToCurrentValue() {}

    // The starter: the tween of class T on `node` (added when missing), set
    // to play forward once from the start over `duration` after `delay`.
    // With a duration of 0 or less the caller samples the end and disables
    // it (see `finishAtOnce`).
    template <class T>
    static T& begin(Node& node, float duration, float delay = 0.0f) {
        T* t = node.attachment<T>();
        if (!t) t = &node.add<T>();
        t->prepare(duration, delay);
        return *t;
    }
    // The end sampled as finished, and the tween disabled.
    void finishAtOnce();

    // The tweens of `group` on `node`, or on it and its descendants.
    static std::vector<Tween*> inGroup(const Node& node, std::int32_t group, Search where);

    void remapRefs(const CloneMap& map) override;

protected:
    Tween() = default;
    Tween(const Tween&) = default;

    // The eased factor; `finished` on the last sample of a Once tween.
    virtual void onUpdate(float factor, bool finished) = 0;

    void onEnable() override;
    void onDisable() override;

private:
    friend class TweenTicker;

    // One advance by `seconds` at the unscaled time `now`.
    void advance(double seconds, double now);
    void prepare(float duration, float delay);
    void runFinished();

    float factor_ = 0.0f;
    bool forward_ = true;
    bool started_ = false;
    double startTime_ = 0.0;
    // One list, so that code and wired calls run in the order added.
    struct FinishedCall {
        Finished code;
        BehaviourCall wired;
    };
    std::vector<FinishedCall> finished_;
};

const HostType& hostEnumType(Tween::Method);
const HostType& hostEnumType(Tween::Style);

}  // namespace zoka::engine::ui
