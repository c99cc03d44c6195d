#pragma once
// The button components: what a button does to itself or to others when the
// pointer hovers, presses or clicks it (engine/ui/pointer.h).
//
//   ButtonColour, ButtonScale, ButtonOffset, ButtonRotation
//           follow the button's state (normal, hover, pressed, disabled) by
//           tweening their target (their own node when none) over
//           `duration`: to the state's colour, or to the target's own scale
//           times, position plus, or rotation plus the state's vector. The
//           target's own value is read the first time a state shows.
//   ButtonActivate     a click sets the target node's active flag to `state`
//   ButtonKeys         a press of its key clicks its node, each frame
//   ButtonSoundEffect  its trigger plays its clip once through the sound
//                      source of its node (added when missing)
//   ToggledObjects     follows the toggle on its node: on activates the
//                      nodes to activate and deactivates the others
//   PlayTween          its trigger plays the tweens of a group on the target
//                      (and its descendants), in its play direction; on the
//                      hover and press triggers a false flag plays backwards
//   PlayAnimation      the same for a clip of the target's clip player:
//                      forward plays it, reverse stops and rewinds it,
//                      toggle does whichever it is not doing
//   EventTrigger       node delegates called with its node on hover over,
//                      hover out, press, release, click and drag

#include <cstdint>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "engine/animation.h"
#include "engine/color.h"
#include "engine/float3.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/sound_clip.h"
#include "engine/ui/pointer.h"

namespace zoka::engine::ui {

enum class ButtonState : std::int32_t { Normal, Hover, Pressed, Disabled };
enum class PlayDirection : std::int32_t { Reverse = -1, Toggle = 0, Forward = 1 };

// What the state-following buttons share.
class ButtonEffect : public PointerBehaviour {
public:
    using State = ButtonState;

    Ref<Node> tweenTarget;
    float duration = 0.2f;

    void remapRefs(const CloneMap& map) override;
    // The tween target, or the own node.
    Node* target() const;

    State state() const noexcept { return state_; }
    // Shows the state at once (instant) or over the duration.
    void setState(State s, bool instant);
    bool isEnabled() const noexcept { return state_ != State::Disabled; }
    void setIsEnabled(bool on) { setState(on ? State::Normal : State::Disabled, false); }

protected:
    ButtonEffect() = default;
    ButtonEffect(const ButtonEffect&) = default;

    void onHover(bool over) override;
    void onPress(bool down) override;
    // Reads the target's own value.
    virtual void captureDefault(Node& target) = 0;
    virtual void show(Node& target, State s, float seconds) = 0;

private:
    State state_ = State::Normal;
    bool hovered_ = false;
    bool pressedNow_ = false;
    bool captured_ = false;
};

class ButtonColour : public ButtonEffect {
    ZOKA_HOST_CLASS(ButtonColour)

public:
    Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
    Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    // The target widget's own colour.
    Color defaultColor = Color::white();

    Ref<Attachment> clone() const override { return make<ButtonColour>(*this); }

protected:
    void captureDefault(Node& target) override;
    void show(Node& target, State s, float seconds) override;
};

// Scale, offset and rotation: the state's vector applied to the own value.
class ButtonTransform : public ButtonEffect {
public:
    Float3 hover;
    Float3 pressed;

protected:
    ButtonTransform(Float3 h, Float3 p) : hover(h), pressed(p) {}
    ButtonTransform(const ButtonTransform&) = default;

    Float3 own;
    // The vector of a state (normal and disabled: none).
    Float3 vectorOf(State s, const Float3& none) const;
};

class ButtonScale : public ButtonTransform {
    ZOKA_HOST_CLASS(ButtonScale)

public:
    ButtonScale() : ButtonTransform({1.1f, 1.1f, 1.1f}, {1.05f, 1.05f, 1.05f}) {}
    Ref<Attachment> clone() const override { return make<ButtonScale>(*this); }

protected:
    void captureDefault(Node& target) override { own = target.localScale(); }
    void show(Node& target, State s, float seconds) override;
};

class ButtonOffset : public ButtonTransform {
    ZOKA_HOST_CLASS(ButtonOffset)

public:
    ButtonOffset() : ButtonTransform({}, {2, -2, 0}) {}
    Ref<Attachment> clone() const override { return make<ButtonOffset>(*this); }

protected:
    void captureDefault(Node& target) override { own = target.localPosition(); }
    void show(Node& target, State s, float seconds) override;
};

class ButtonRotation : public ButtonTransform {
    ZOKA_HOST_CLASS(ButtonRotation)

public:
    ButtonRotation() : ButtonTransform({}, {}) {}
    Ref<Attachment> clone() const override { return make<ButtonRotation>(*this); }

protected:
    void captureDefault(Node& target) override { own = target.localEuler(); }
    void show(Node& target, State s, float seconds) override;
};

class ButtonActivate : public PointerBehaviour {
    ZOKA_HOST_CLASS(ButtonActivate)

public:
    Ref<Node> target;
    bool state = true;

    Ref<Attachment> clone() const override { return make<ButtonActivate>(*this); }
    void remapRefs(const CloneMap& map) override;

protected:
    void onClick() override;
};

class ButtonKeys : public Behaviour {
    ZOKA_HOST_CLASS(ButtonKeys)

public:
    Key key = Key::Escape;

    Ref<Attachment> clone() const override { return make<ButtonKeys>(*this); }

protected:
    void onFrame() override;
};

class ButtonSoundEffect : public PointerBehaviour {
    ZOKA_HOST_CLASS(ButtonSoundEffect)

public:
    Ref<SoundClip> clip;
    PlayTrigger trigger = PlayTrigger::OnClick;
    float volume = 1.0f;

    Ref<Attachment> clone() const override { return make<ButtonSoundEffect>(*this); }
    void play();

protected:
    void onClick() override;
    void onHover(bool over) override;
    void onPress(bool down) override;
};

class ToggledObjects : public Behaviour {
    ZOKA_HOST_CLASS(ToggledObjects)

public:
    std::vector<Ref<Node>> activate;
    std::vector<Ref<Node>> deactivate;

    Ref<Attachment> clone() const override { return make<ToggledObjects>(*this); }
    void remapRefs(const CloneMap& map) override;
    const BehaviourTable& table() const override;

    void apply(bool on);

protected:
    // Joins the toggle's change calls (once) and shows its value.
    void onWake() override;

private:
    void toggled(const Var& on);
};

// What the two players share: the trigger and the direction.
class TriggeredPlay : public PointerBehaviour {
public:
    PlayTrigger trigger = PlayTrigger::OnClick;
    PlayDirection playDirection = PlayDirection::Forward;
    bool resetOnPlay = false;

    // Plays in the play direction, or against it when not forward.
    virtual void play(bool forward) = 0;

protected:
    TriggeredPlay() = default;
    TriggeredPlay(const TriggeredPlay&) = default;

    // 1 forward, -1 backwards, 0 toggle.
    int directionFor(bool forward) const noexcept;
    void onClick() override;
    void onHover(bool over) override;
    void onPress(bool down) override;

private:
    void fire(bool hover, bool flag);
};

class PlayTween : public TriggeredPlay {
    ZOKA_HOST_CLASS(PlayTween)

public:
    Ref<Node> tweenTarget;
    std::int32_t tweenGroup = 0;
    bool includeChildren = false;

    Ref<Attachment> clone() const override { return make<PlayTween>(*this); }
    void remapRefs(const CloneMap& map) override;
    void play(bool forward) override;
};

class PlayAnimation : public TriggeredPlay {
    ZOKA_HOST_CLASS(PlayAnimation)

public:
    // The player of the own node when none.
    Ref<ClipPlayer> target;
    std::string clipName;

    Ref<Attachment> clone() const override { return make<PlayAnimation>(*this); }
    void remapRefs(const CloneMap& map) override;
    void play(bool forward) override;
};

class EventTrigger : public PointerBehaviour {
    ZOKA_HOST_CLASS(EventTrigger)

public:
    // Script names: onHoverOver, onHoverOut, onPress, onRelease, onClick, onDrag.
    Ref<Delegate> hoverOverCall, hoverOutCall, pressCall, releaseCall, clickCall, dragCall;

    Ref<Attachment> clone() const override { return make<EventTrigger>(*this); }

protected:
    void onHover(bool over) override;
    void onPress(bool down) override;
    void onClick() override;
    void onDrag(const Vector2& delta) override;

private:
    void fire(const Ref<Delegate>& call, const char* name);
};

const HostType& hostEnumType(ButtonState);
const HostType& hostEnumType(PlayDirection);

}  // namespace zoka::engine::ui
