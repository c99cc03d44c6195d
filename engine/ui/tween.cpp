/*
 * Moves tweens along once a frame and hands their eased progress to the subclass. Enabling a tween
 * puts it in its engine's list and disabling takes it out; while that list has entries, its phase
 * work calls `advance` on the active ones. `advance` turns elapsed time into a linear factor in
 * 0..1, and `sample` eases it and passes it to `onUpdate`. The linear factor is what is stored, so
 * direction, looping and resets work on progress before easing.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/ui/messages.h"

namespace zoka::engine::ui {

// The tweens that play in one engine, advanced by one piece of phase work
// that exists while any of them plays. Main thread only.
class TweenTicker {
public:
    // The node must already be in a world, as the engine is reached through it. Nothing here looks
    // for duplicates: a tween added twice would advance twice a frame.
    static void add(Tween& t) {
        Engine& engine = t.node()->world()->engine();
        Ticking* ticking = find(engine);
        if (!ticking) {
            tickers().push_back({&engine, 0, {}});
            ticking = &tickers().back();
            // The work captures the engine and looks its entry up on each run, because entries
            // move when the vector grows or one is erased.
            ticking->work =
                engine.addPhaseWork(FramePhase::AfterFrame, [&engine] { tick(engine); });
        }
        ticking->tweens.emplace_back(&t);
    }

    // Searches the lists of all engines rather than asking the node, so it needs no node or world.
    // A tween in no list is left alone. Taking out the last tween also ends the phase work, and
    // the next `add` registers it anew.
    static void remove(Tween& t) {
        for (auto it = tickers().begin(); it != tickers().end(); ++it) {
            auto& tweens = it->tweens;
            const auto at = std::find(tweens.begin(), tweens.end(), Ref<Tween>(&t));
            if (at == tweens.end()) continue;
            tweens.erase(at);
            if (tweens.empty()) {
                it->engine->removePhaseWork(it->work);
                tickers().erase(it);
            }
            return;
        }
    }

private:
    struct Ticking {
        Engine* engine;
        Engine::PhaseWorkId work;
        std::vector<Ref<Tween>> tweens;
    };

    static std::vector<Ticking>& tickers() {
        static std::vector<Ticking> all;
        return all;
    }

    static Ticking* find(Engine& engine) {
        for (Ticking& t : tickers())
            if (t.engine == &engine) return &t;
        return nullptr;
    }

    static void tick(Engine& engine) {
        Ticking* ticking = find(engine);
        if (!ticking) return;
        // A copy: finished calls enable and disable tweens.
        const std::vector<Ref<Tween>> tweens = ticking->tweens;
        // Unscaled time, so tweens keep their pace when game time is slowed or paused.
        const double dt = engine.clock().unscaledDeltaTime();
        const double now = engine.clock().unscaledTime();
        for (const Ref<Tween>& t : tweens) {
            // The copy may hold tweens that an earlier one in this pass has disabled; they are
            // skipped. Those enabled during the pass wait for the next one.
            if (!t->isActiveAndEnabled()) continue;
            runGuarded(msg::kTweenFailed, "advance", t->node(), [&] { t->advance(dt, now); });
        }
    }
};

// Each easing maps 0 to 0 and 1 to 1:
//   EaseIn     1 - cos(f pi / 2)    slow start
//   EaseOut    sin(f pi / 2)        slow end
//   EaseInOut  (1 - cos(f pi)) / 2  slow at both ends
//   BounceOut  four falling parabolas of a ball that settles at 1
//   BounceIn   1 - BounceOut(1 - f)
float Tween::ease(Method method, float factor) noexcept {
    const double f = factor;
    const double half = std::numbers::pi / 2;
    const auto bounceOut = [](double x) {
        // This is 2.75 squared, which makes each arc end at 1 where the next begins. The first
        // gives 1 at x = 1/2.75; the second dips to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75.
        constexpr double k = 7.5625;
        if (x < 1 / 2.75) return k * x * x;
        if (x < 2 / 2.75) return k * (x - 1.5 / 2.75) * (x - 1.5 / 2.75) + 0.75;
        if (x < 2.5 / 2.75) return k * (x - 2.25 / 2.75) * (x - 2.25 / 2.75) + 0.9375;
        return k * (x - 2.625 / 2.75) * (x - 2.625 / 2.75) + 0.984375;
    };
    switch (method) {
        case Method::Linear:
            return factor;
        case Method::EaseIn:
            return static_cast<float>(1 - std::cos(f * half));
        case Method::EaseOut:
            return static_cast<float>(std::sin(f * half));
        case Method::EaseInOut:
            return static_cast<float>((1 - std::cos(f * 2 * half)) / 2);
        case Method::BounceIn:
            return static_cast<float>(1 - bounceOut(1 - f));
        case Method::BounceOut:
            return static_cast<float>(bounceOut(f));
    }
    // Reached only by a value outside the enum, which then plays as linear.
    return factor;
}

// Keeps the current factor, so a tween turned back at 0.3 runs from 0.3 to 0. The delay is not
// waited again unless `resetToBeginning` or `prepare` cleared the start.
void Tween::play(bool forward) {
    forward_ = forward;
    setEnabled(true);
}

// Applies the starting value at once, even on a disabled tween, and leaves the enabled state
// alone. Playing backward, the beginning is factor 1.
void Tween::resetToBeginning() {
    started_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    sample(factor_, false);
}

// Leaves the stored factor alone and runs no finished calls; `finished` is only passed on to
// `onUpdate`.
void Tween::sample(float factor, bool finished) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    onUpdate(ease(method, f), finished);
}

// Unlike the normal end in `advance`, this does not run the finished calls.
void Tween::finishAtOnce() {
    factor_ = forward_ ? 1.0f : 0.0f;
    sample(factor_, true);
    setEnabled(false);
}

// The easing method, group and finished calls of a reused tween stay as they were. No value is
// applied here; the first comes from `advance`.
void Tween::prepare(float duration_, float delay_) {
    duration = duration_;
    delay = delay_;
    style = Style::Once;
    forward_ = true;
    factor_ = 0.0f;
    started_ = false;
    setEnabled(true);
}

void Tween::advance(double seconds, double now) {
    if (!started_) {
        started_ = true;
        // The delay counts from the first advance, not from the moment of enabling.
        startTime_ = now + delay;
    }
    if (now < startTime_) return;
    // A step of 2 passes the end from any factor in 0..1, so a tween without duration finishes on
    // its first step past the delay. Under Loop or PingPong it keeps its factor, 2 being a whole
    // number of periods.
    const double step = duration > 0 ? seconds / duration : 2.0;
    double f = factor_ + (forward_ ? step : -step);
    if (style == Style::Loop) {
        // Wraps both ways: 1.25 becomes 0.25, and -0.25 becomes 0.75 when playing backward.
        f -= std::floor(f);
    } else if (style == Style::PingPong) {
        if (f > 1 || f < 0) {
            // A triangle wave of period 2: rising on [0, 1), falling on [1, 2).
            double p = std::fmod(f, 2.0);
            if (p < 0) p += 2;
            // The direction flips when the overshoot lands on the falling half. Forward to 1.2
            // gives p = 1.2, so it turns and f is 0.8; backward to -0.2 gives p = 1.8, so it turns
            // forward and f is 0.2.
            forward_ = forward_ == (p < 1);
            f = p < 1 ? p : 2 - p;
        }
    } else if (forward_ ? f >= 1 : f <= 0) {
        factor_ = forward_ ? 1.0f : 0.0f;
        sample(factor_, true);
        // Disabled before the finished calls run, so a call that plays the tween again leaves it
        // enabled.
        setEnabled(false);
        runFinished();
        return;
    }
    factor_ = static_cast<float>(f);
    sample(factor_, false);
}

void Tween::runFinished() {
    Ref<Tween> self(this);
    // A copy: a call may add or clear calls.
    const std::vector<FinishedCall> calls = finished_;
    // An entry holding code runs that; otherwise its wired call gets the tween as argument. `self`
    // keeps the tween alive until the last call returns.
    for (const FinishedCall& c : calls) {
        if (c.code)
            runGuarded(msg::kTweenFinishedFailed, "code", node(), [&] { c.code(*this); });
        else
            c.wired.call(Var(self));
    }
}

std::vector<Tween*> Tween::inGroup(const Node& node, std::int32_t group, Search where) {
    std::vector<Tween*> found = node.attachments<Tween>(where);
    std::erase_if(found, [group](const Tween* t) { return t->tweenGroup != group; });
    return found;
}

void Tween::remapRefs(const CloneMap& map) {
    // Only wired calls are remapped; functions held in `code` keep whatever they captured.
    for (FinishedCall& c : finished_) c.wired.remap(map);
}

void Tween::onEnable() {
    TweenTicker::add(*this);
}

void Tween::onDisable() {
    TweenTicker::remove(*this);
}

}  // namespace zoka::engine::ui

namespace zoka::engine::ui {

// Scripts know the easings by these names, so a new enum value needs its own entry here.
const HostType& hostEnumType(Tween::Method) {
    static const HostType type =
        describe<Tween::Method>(u"Engine.UI", u"Tween+Method", [](TypeBuilder<Tween::Method>& b) {
            b.value(u"Linear", Tween::Method::Linear)
                .value(u"EaseIn", Tween::Method::EaseIn)
                .value(u"EaseOut", Tween::Method::EaseOut)
                .value(u"EaseInOut", Tween::Method::EaseInOut)
                .value(u"BounceIn", Tween::Method::BounceIn)
                .value(u"BounceOut", Tween::Method::BounceOut);
        });
    return type;
}

const HostType& hostEnumType(Tween::Style) {
    static const HostType type =
        describe<Tween::Style>(u"Engine.UI", u"Tween+Style", [](TypeBuilder<Tween::Style>& b) {
            b.value(u"Once", Tween::Style::Once)
                .value(u"Loop", Tween::Style::Loop)
                .value(u"PingPong", Tween::Style::PingPong);
        });
    return type;
}

const HostType& Tween::staticType() {
    static const HostType type = describe<Tween>(
        u"Engine.UI", u"Tween",
        [](TypeBuilder<Tween>& b) {
            // The ticker lists have no lock, hence the main thread guard.
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .field(u"method", &Tween::method)
                .field(u"style", &Tween::style)
                .field(u"duration", &Tween::duration)
                .field(u"delay", &Tween::delay)
                .field(u"tweenGroup", &Tween::tweenGroup)
                .property(u"tweenFactor", &Tween::factor)
                .property(u"forward", &Tween::forward)
                .method(u"play", &Tween::play)
                .arg(u"forward")
                .method(u"playForward", &Tween::playForward)
                .method(u"playReverse", &Tween::playReverse)
                .method(u"resetToBeginning", &Tween::resetToBeginning)
                .method(u"sample", &Tween::sample)
                .args(u"factor", u"isFinished")
                .method(u"setStartToCurrentValue", &Tween::setStartToCurrentValue)
                .method(u"setEndToCurrentValue", &Tween::setEndToCurrentValue);
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(Tween::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(Tween::Method{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Tween::Style{}))

}  // namespace zoka::engine::ui
