#pragma once
// Clip animation as data: clips with a name, a length, a wrap mode and timed
// events, and the clip player component that plays them by name. Nothing
// moves; the player keeps each clip's state (time, playing or not) and
// calls the events on the way.
//
// Time: a playing clip advances by the frame's scaled time in the player's
// frame hook, times its speed. Setting a state's time and `sample` give the
// same result without the clock.
//
// Events: an event at time t calls the handler named by the event on the
// behaviours of the player's node (a message by name, engine/node.h) when
// the clip's time reaches t: on the way from the time last evaluated
// (excluded) to the new time (included), and from 0 included after a play,
// a rewind or a loop's wrap. A clip that plays once stops at its end, after
// the events at its length, and its time goes back to 0; a loop wraps; a
// clamped clip stays at its end, playing. A handler may stop, rewind or
// replay the clip, or destroy the node: the events still due are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/object.h"
#include "core/var.h"
#include "engine/behaviour.h"

namespace zoka::engine {

enum class ClipWrap : std::int32_t { Default = 0, Once = 1, Loop = 2, ClampForever = 8 };
const HostType& hostEnumType(ClipWrap);

struct ClipEvent {
    float time = 0;
    std::string function;
    Var argument;
};

class AnimClip final : public Object {
    ZOKA_HOST_CLASS(AnimClip)

public:
    AnimClip(std::string name, float length, ClipWrap wrap = ClipWrap::Default)
        : name_(std::move(name)), length_(length < 0 ? 0 : length), wrap_(wrap) {}

    const std::string& name() const noexcept { return name_; }
    float length() const noexcept { return length_; }
    ClipWrap wrap() const noexcept { return wrap_; }
    void setWrap(ClipWrap wrap) noexcept { wrap_ = wrap; }

    // Kept in time order; events of one time keep the order they were added.
    void addEvent(ClipEvent event);
    const std::vector<ClipEvent>& events() const noexcept { return events_; }

private:
    std::string name_;
    float length_;
    ClipWrap wrap_;
    std::vector<ClipEvent> events_;
};

class ClipPlayer;

// One clip of a player, under the name the player knows it by.
class AnimClipState final : public Object {
    ZOKA_HOST_CLASS(AnimClipState)

public:
    AnimClipState(std::string name, Ref<AnimClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)), wrap_(clip_->wrap()) {}

    const std::string& name() const noexcept { return name_; }
    const Ref<AnimClip>& clip() const noexcept { return clip_; }
    float length() const noexcept { return clip_->length(); }
    bool playing() const noexcept { return playing_; }
    ClipWrap wrap() const noexcept { return wrap_; }
    void setWrap(ClipWrap wrap) noexcept { wrap_ = wrap; }
    float speed() const noexcept { return speed_; }
    void setSpeed(float speed) noexcept { speed_ = speed; }

    double time() const noexcept { return time_; }
    // A time before the last evaluated one starts the events again from there.
    void setTime(double t);
    // Time as a fraction of the length (0 for a clip of length 0).
    double normalizedTime() const;
    void setNormalizedTime(double t);

private:
    friend class ClipPlayer;
    void start();
    void rewind();
    void stop();

    std::string name_;
    Ref<AnimClip> clip_;
    ClipWrap wrap_;
    float speed_ = 1;
    double time_ = 0;
    bool playing_ = false;
    // Events up to `cursor_` have been called (at `cursor_` itself too,
    // unless `cursorOpen_`).
    double cursor_ = 0;
    bool cursorOpen_ = true;
    // Changes with every play, rewind, stop and time set, so that an
    // evaluation notices a handler's change.
    std::uint32_t generation_ = 0;
};

class ClipPlayer final : public Behaviour {
    ZOKA_HOST_CLASS(ClipPlayer)

public:
    ClipPlayer() = default;
    // The copy has the same clips, none of them playing.
    ClipPlayer(const ClipPlayer& other);
    Ref<Attachment> clone() const override { return make<ClipPlayer>(*this); }

    // Adds a clip under its own name (or `name`), replacing a clip of that
    // name. The first clip added is the default one.
    AnimClipState& addClip(Ref<AnimClip> clip, std::string name = {});
    // The state of that name, or none.
    AnimClipState* state(std::string_view name) const;
    const std::vector<Ref<AnimClipState>>& states() const noexcept { return states_; }
    // The default clip, or none.
    AnimClip* defaultClip() const;

    // Plays the clip of that name (the default one for none) and stops the
    // others; a clip that already plays goes on where it is. False, with a
    // warning, when there is no such clip.
    bool play(std::string_view name = {});
    void stop();
    void stop(std::string_view name);
    // Back to time 0, playing or not.
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Evaluates every playing clip at its time now, calling the events due.
    void sample();

    // Plays the default clip when enabled (true at first).
    bool playAutomatically = true;

    void onEnable() override;
    void onFrame() override;

private:
    void evaluate(AnimClipState& s);
    // Calls the events due up to `to` (included); false when a handler
    // changed the state or took the player off its node.
    bool fire(AnimClipState& s, double to);

    std::vector<Ref<AnimClipState>> states_;
    std::string defaultName_;
};

}  // namespace zoka::engine
