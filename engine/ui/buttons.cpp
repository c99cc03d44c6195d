/*
 * Turns pointer events on a node into effects on that node or on others. State-following buttons
 * pass hover and press to setState, which reads the target's resting value once and then has the
 * subclass begin a tween. Sound and player buttons test their trigger first, and the players also
 * work out a direction before acting. Toggled objects are driven by a named call placed in the
 * toggle's change list, not by the pointer. The last part describes the classes to scripts, with
 * templates for the bindings that several of them share.
 */
#include "engine/ui/buttons.h"

#include <algorithm>
#include <array>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/failure.h"
#include "engine/node.h"
#include "engine/sound_source.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "engine/ui/messages.h"
#include "engine/ui/stock_tweens.h"

namespace zoka::engine::ui {
namespace {

// A cloned component starts with the source's node references, so the remapRefs methods pass them
// through here to follow the copied tree.
Ref<Node> remapped(const CloneMap& map, const Ref<Node>& n) {
    return Ref<Node>(map.node(n.get()));
}

// A reference can outlast its node, so being non-null isn't enough and alive() is asked too.
Node* liveOr(const Ref<Node>& n, Node* fallback) {
    return n && n->alive() ? n.get() : fallback;
}

// Works component by component: {2, 2, 1} times {1.1, 1.1, 1.1} gives {2.2, 2.2, 1.1}.
Float3 operator*(const Float3& a, const Float3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Float3 operator+(const Float3& a, const Float3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

}  // namespace

// ---- State-following buttons. ----

void ButtonEffect::remapRefs(const CloneMap& map) {
    tweenTarget = remapped(map, tweenTarget);
}

// Null when there is neither a live tween target nor an own node, so callers check it.
Node* ButtonEffect::target() const {
    return liveOr(tweenTarget, node());
}

void ButtonEffect::setState(State s, bool instant) {
    Node* t = target();
    // Stored before the null check, so isEnabled() is right even when there is nothing to show on.
    state_ = s;
    if (!t) return;
    // Must come before the first show: once a tween has run, the target holds a state's value and
    // no longer its own. The flag is copied by clone(), so a copy made later keeps the value read
    // by its source.
    if (!captured_) {
        captureDefault(*t);
        captured_ = true;
    }
    show(*t, s, instant ? 0.0f : duration);
}

void ButtonEffect::onHover(bool over) {
    // Recorded even while disabled or pressed, since onPress needs it on release. A held button
    // keeps its pressed look when the pointer leaves.
    hovered_ = over;
    if (isEnabled() && !pressedNow_) setState(over ? State::Hover : State::Normal, false);
}

void ButtonEffect::onPress(bool down) {
    pressedNow_ = down;
    // Releasing over the button goes back to Hover, and releasing after the pointer has left goes
    // to Normal.
    if (isEnabled())
        setState(down ? State::Pressed : hovered_ ? State::Hover : State::Normal, false);
}

void ButtonColour::captureDefault(Node& target) {
    // A target without a widget leaves defaultColor as it stands, white unless set.
    if (const Widget* w = target.attachment<Widget>()) defaultColor = w->color();
}

void ButtonColour::show(Node& target, State s, float seconds) {
    // defaultColor is read at each show, so a colour set after the capture is used the next time
    // Normal is shown.
    const Color& c = s == State::Hover      ? hover
                     : s == State::Pressed  ? pressed
                     : s == State::Disabled ? disabledColor
                                            : defaultColor;
    ColourTween::begin(target, seconds, c);
}

// Disabled takes the neutral vector as Normal does, so these buttons look the same in both states.
// The caller gives the neutral value: ones for a product, zeros for a sum.
Float3 ButtonTransform::vectorOf(State s, const Float3& none) const {
    return s == State::Hover ? hover : s == State::Pressed ? pressed : none;
}

void ButtonScale::show(Node& target, State s, float seconds) {
    // Starts from the captured scale, not the present one, so states don't build up: an own scale
    // of 2 gives 2.2 on hover, 2.1 when pressed and 2 again at rest, with the default vectors.
    ScaleTween::begin(target, seconds, own * vectorOf(s, {1, 1, 1}));
}

void ButtonOffset::show(Node& target, State s, float seconds) {
    // With the default pressed vector {2, -2, 0}, an own position of {10, 20, 0} moves to {12, 18,
    // 0}. The default hover vector is zero and leaves it in place.
    PositionTween::begin(target, seconds, own + vectorOf(s, {}));
}

void ButtonRotation::show(Node& target, State s, float seconds) {
    // Adds Euler angles axis by axis. Both default vectors are zero, so nothing turns until they
    // are set.
    RotationTween::begin(target, seconds, own + vectorOf(s, {}));
}

// ---- Click, key and sound buttons. ----

void ButtonActivate::remapRefs(const CloneMap& map) {
    target = remapped(map, target);
}

void ButtonActivate::onClick() {
    // There is no fallback to the own node here: a missing or dead target makes the click do
    // nothing.
    if (Node* t = liveOr(target, nullptr)) t->setActive(state);
}

void ButtonKeys::onFrame() {
    // Clicks through the node rather than acting itself, so the effect is left to whatever on the
    // node answers a click.
    if (input().keyPressed(key)) ToolkitCamera::click(*node());
}

void ButtonSoundEffect::play() {
    // Scripts call play() directly as well, so the clip and node are checked here and not in the
    // event handlers.
    if (!clip || !node() || !node()->activeInTree()) return;
    SoundSource* source = node()->attachment<SoundSource>();
    if (!source) {
        source = &node()->add<SoundSource>();
        // A source added here exists for the one-shots, so it mustn't start by itself on wake.
        source->setPlayOnWake(false);
    }
    // Sets the volume of the source itself, so a source that was already on the node keeps this
    // volume afterwards.
    source->setVolume(volume);
    source->playOneShot(clip);
}

void ButtonSoundEffect::onClick() {
    // The click trigger is compared here, while hover and press go through firesOn, whose second
    // argument tells the two apart.
    if (trigger == PlayTrigger::OnClick) play();
}

void ButtonSoundEffect::onHover(bool over) {
    if (firesOn(trigger, true, over)) play();
}

void ButtonSoundEffect::onPress(bool down) {
    if (firesOn(trigger, false, down)) play();
}

// ---- Toggled objects. ----

void ToggledObjects::remapRefs(const CloneMap& map) {
    for (Ref<Node>& n : activate) n = remapped(map, n);
    for (Ref<Node>& n : deactivate) n = remapped(map, n);
}

// One table serves all instances. The name must match the one onWake wires, because the call finds
// its handler by that text and a mismatch only logs a warning.
const BehaviourTable& ToggledObjects::table() const {
    static const BehaviourTable t = BehaviourTable::Builder<ToggledObjects>()
                                        .message("OnToggle", &ToggledObjects::toggled)
                                        .build();
    return t;
}

void ToggledObjects::apply(bool on) {
    for (const Ref<Node>& n : activate)
        if (n && n->alive()) n->setActive(on);
    // Runs second, so a node in both lists ends up with !on.
    for (const Ref<Node>& n : deactivate)
        if (n && n->alive()) n->setActive(!on);
}

void ToggledObjects::onWake() {
    Toggle* toggle = node()->attachment<Toggle>();
    if (!toggle) return;
    // Looks at the target alone: a call aimed here under another name also counts as joined.
    // Without this check a second wake would make each change apply twice.
    const bool joined =
        std::any_of(toggle->onChange.begin(), toggle->onChange.end(),
                    [this](const BehaviourCall& c) { return c.target.get() == this; });
    if (!joined) toggle->onChange.push_back({Ref<Behaviour>(this), "OnToggle"});
    // The wired call runs on changes, so the value the toggle has now must be applied by hand.
    apply(toggle->value());
}

void ToggledObjects::toggled(const Var& on) {
    apply(on.asBool());
}

// ---- Players. ----

int TriggeredPlay::directionFor(bool forward) const noexcept {
    // Relies on the enum's values -1, 0 and 1: Reverse played backwards is -1 x -1 = 1, and Toggle
    // stays 0 whichever way it is asked.
    return static_cast<int>(playDirection) * (forward ? 1 : -1);
}

void TriggeredPlay::onClick() {
    // A click has no opposite event, so it asks for forward, and playDirection alone decides which
    // way that runs.
    if (trigger == PlayTrigger::OnClick) play(true);
}

void TriggeredPlay::onHover(bool over) {
    fire(true, over);
}

void TriggeredPlay::onPress(bool down) {
    fire(false, down);
}

void TriggeredPlay::fire(bool hover, bool flag) {
    if (!firesOn(trigger, hover, flag)) return;
    // The two-way triggers play back on a false flag.
    const bool twoWay = trigger == PlayTrigger::OnHover || trigger == PlayTrigger::OnPress;
    // With OnHover, entering plays forward and leaving plays backwards. A one-way trigger that
    // fires on a false flag still plays forward.
    play(!twoWay || flag);
}

void PlayTween::remapRefs(const CloneMap& map) {
    tweenTarget = remapped(map, tweenTarget);
}

void PlayTween::play(bool forward) {
    Node* t = liveOr(tweenTarget, node());
    if (!t) return;
    const int direction = directionFor(forward);
    for (Tween* tween :
         Tween::inGroup(*t, tweenGroup, includeChildren ? Search::Descendants : Search::Self)) {
        // Toggle is settled per tween, so tweens of one group that run in different directions
        // each flip their own.
        tween->play(direction == 0 ? !tween->forward() : direction > 0);
        if (resetOnPlay) tween->resetToBeginning();
    }
}

void PlayAnimation::remapRefs(const CloneMap& map) {
    // The target is a clip player, not a node, so it goes through map() instead of remapped().
    target = map.map(target);
}

void PlayAnimation::play(bool forward) {
    // Uses the given player while it lives, then the one on the own node. If neither exists,
    // play() does nothing.
    ClipPlayer* player = target && target->alive() ? target.get()
                         : node()                  ? node()->attachment<ClipPlayer>()
                                                   : nullptr;
    if (!player) return;
    int direction = directionFor(forward);
    // Toggle becomes a definite direction here: a playing clip is stopped, any other is started.
    if (direction == 0) direction = player->isPlaying(clipName) ? -1 : 1;
    // Backwards means stop and rewind, not playing in reverse. With OnHover and Forward, leaving
    // the node therefore ends the clip; with Reverse, entering ends it and leaving starts it.
    if (direction < 0) {
        player->stop(clipName);
        player->rewind(clipName);
        return;
    }
    // Matters only for starting, as the backwards path has already rewound the clip.
    if (resetOnPlay) player->rewind(clipName);
    player->play(clipName);
}

// ---- Event trigger. ----

void EventTrigger::fire(const Ref<Delegate>& call, const char* name) {
    // An unset delegate is normal and skipped quietly. The node is needed too, being the
    // delegate's one argument.
    if (!call || !node()) return;
    const std::array<Var, 1> args{Var(Ref<Node>(node()))};
    // The name goes along so that a failure can be told apart by event.
    runGuarded(msg::kTriggerFailed, name, node(), [&] { call->invoke(args); });
}

void EventTrigger::onHover(bool over) {
    if (over)
        fire(hoverOverCall, "onHoverOver");
    else
        fire(hoverOutCall, "onHoverOut");
}

void EventTrigger::onPress(bool down) {
    if (down)
        fire(pressCall, "onPress");
    else
        fire(releaseCall, "onRelease");
}

void EventTrigger::onClick() {
    fire(clickCall, "onClick");
}

// The movement is dropped: the delegate receives the node, as for the other events.
void EventTrigger::onDrag(const Vector2&) {
    fire(dragCall, "onDrag");
}

// ---- What scripts see. ----

namespace {

// Kept in the order of the ButtonState enumerators, so a new state needs its name at the same
// place.
constexpr std::u16string_view kStateNames[] = {u"Normal", u"Hover", u"Pressed", u"Disabled"};

// Makes a new object at each read, so a script that changes a component of what it got must assign
// the vector back.
Ref<Vector3> boxed(const Float3& f) {
    return make<Vector3>(f.x, f.y, f.z);
}

// Binds the shared members on each concrete type, with Behaviour as the base scripts see. Setting
// `state` tweens over the duration, while SetState lets the script choose an instant change.
template <class T>
void bindEffect(TypeBuilder<T>& b) {
    b.guard(&requireMainThread)
        .template base<Behaviour>()
        .template ctor<>()
        .field(u"tweenTarget", &T::tweenTarget)
        .field(u"duration", &T::duration)
        .property(u"state", &T::state, [](T& t, ButtonState s) { t.setState(s, false); })
        .property(u"isEnabled", &T::isEnabled, &T::setIsEnabled)
        .method(u"SetState", &T::setState)
        .args(u"state", u"instant");
}

template <class T>
void bindTransform(TypeBuilder<T>& b) {
    bindEffect(b);
    b.property(
         u"hover", [](const T& t) { return boxed(t.hover); },
         [](T& t, const Vector3& v) {
             // Only stores the vector; it shows the next time the hover state is shown.
             t.hover = {v.x, v.y, v.z};
         })
        .property(
            u"pressed", [](const T& t) { return boxed(t.pressed); },
            [](T& t, const Vector3& v) {
                t.pressed = {v.x, v.y, v.z};
            });
}

// Shared by the two players. Play takes the same flag as the triggers, so false runs against
// playDirection.
template <class T>
void bindPlay(TypeBuilder<T>& b) {
    b.guard(&requireMainThread)
        .template base<Behaviour>()
        .template ctor<>()
        .field(u"trigger", &T::trigger)
        .field(u"playDirection", &T::playDirection)
        .field(u"resetOnPlay", &T::resetOnPlay)
        .method(u"Play", [](T& t, bool forward) { t.play(forward); })
        .arg(u"forward");
}

}  // namespace

const HostType& hostEnumType(ButtonState) {
    static const HostType type =
        describeEnum<ButtonState, kStateNames>(u"Engine.UI", u"ButtonColour+State");
    return type;
}

const HostType& hostEnumType(PlayDirection) {
    using D = PlayDirection;
    // The values start at -1, so each name is paired with its enumerator instead of coming from a
    // plain list of names.
    static const HostType type = describe<D>(u"Engine.UI", u"PlayDirection", [](TypeBuilder<D>& b) {
        b.value(u"Reverse", D::Reverse).value(u"Toggle", D::Toggle).value(u"Forward", D::Forward);
    });
    return type;
}

const HostType& ButtonColour::staticType() {
    static const HostType type =
        describe<ButtonColour>(u"Engine.UI", u"ButtonColour", [](TypeBuilder<ButtonColour>& b) {
            bindEffect(b);
            // Colours are copied out and in, so changing a colour read from the button doesn't
            // affect it until it is assigned back.
            b.property(
                 u"hover", [](const ButtonColour& c) { return make<Color>(c.hover); },
                 [](ButtonColour& c, const Color& v) { c.hover = v; })
                .property(
                    u"pressed", [](const ButtonColour& c) { return make<Color>(c.pressed); },
                    [](ButtonColour& c, const Color& v) { c.pressed = v; })
                .property(
                    u"disabledColor",
                    [](const ButtonColour& c) { return make<Color>(c.disabledColor); },
                    [](ButtonColour& c, const Color& v) { c.disabledColor = v; })
                .property(
                    u"defaultColor",
                    [](const ButtonColour& c) { return make<Color>(c.defaultColor); },
                    [](ButtonColour& c, const Color& v) { c.defaultColor = v; });
        });
    return type;
}

const HostType& ButtonScale::staticType() {
    static const HostType type = describe<ButtonScale>(
        u"Engine.UI", u"ButtonScale", [](TypeBuilder<ButtonScale>& b) { bindTransform(b); });
    return type;
}

const HostType& ButtonOffset::staticType() {
    static const HostType type = describe<ButtonOffset>(
        u"Engine.UI", u"ButtonOffset", [](TypeBuilder<ButtonOffset>& b) { bindTransform(b); });
    return type;
}

const HostType& ButtonRotation::staticType() {
    static const HostType type = describe<ButtonRotation>(
        u"Engine.UI", u"ButtonRotation", [](TypeBuilder<ButtonRotation>& b) { bindTransform(b); });
    return type;
}

const HostType& ButtonActivate::staticType() {
    static const HostType type = describe<ButtonActivate>(
        u"Engine.UI", u"ButtonActivate", [](TypeBuilder<ButtonActivate>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"target", &ButtonActivate::target)
                .field(u"state", &ButtonActivate::state);
        });
    return type;
}

const HostType& ButtonKeys::staticType() {
    static const HostType type =
        describe<ButtonKeys>(u"Engine.UI", u"ButtonKeys", [](TypeBuilder<ButtonKeys>& b) {
            // The key stays code's to set: Escape, the phone's back key, is the one key read.
            b.guard(&requireMainThread).base<Behaviour>().ctor<>();
        });
    return type;
}

const HostType& ButtonSoundEffect::staticType() {
    static const HostType type = describe<ButtonSoundEffect>(
        u"Engine.UI", u"ButtonSoundEffect", [](TypeBuilder<ButtonSoundEffect>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"audioClip", &ButtonSoundEffect::clip)
                .field(u"trigger", &ButtonSoundEffect::trigger)
                .field(u"volume", &ButtonSoundEffect::volume)
                .method(u"Play", &ButtonSoundEffect::play);
        });
    return type;
}

const HostType& ToggledObjects::staticType() {
    static const HostType type = describe<ToggledObjects>(
        u"Engine.UI", u"ToggledObjects", [](TypeBuilder<ToggledObjects>& b) {
            // The Add methods only extend the lists. A node added after wake keeps its active flag
            // until the toggle changes or the script calls Apply.
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .method(u"AddActivate",
                        [](ToggledObjects& t, Node* n) { t.activate.emplace_back(n); })
                .arg(u"node")
                .method(u"AddDeactivate",
                        [](ToggledObjects& t, Node* n) { t.deactivate.emplace_back(n); })
                .arg(u"node")
                .method(u"Apply", &ToggledObjects::apply)
                .arg(u"state");
        });
    return type;
}

const HostType& PlayTween::staticType() {
    static const HostType type =
        describe<PlayTween>(u"Engine.UI", u"PlayTween", [](TypeBuilder<PlayTween>& b) {
            bindPlay(b);
            b.field(u"tweenTarget", &PlayTween::tweenTarget)
                .field(u"tweenGroup", &PlayTween::tweenGroup)
                .field(u"includeChildren", &PlayTween::includeChildren);
        });
    return type;
}

const HostType& PlayAnimation::staticType() {
    static const HostType type =
        describe<PlayAnimation>(u"Engine.UI", u"PlayAnimation", [](TypeBuilder<PlayAnimation>& b) {
            bindPlay(b);
            // The name is held as UTF-8 and scripts use UTF-16, so it is converted both ways.
            b.field(u"target", &PlayAnimation::target)
                .property(
                    u"clipName", [](const PlayAnimation& p) { return utf8ToUtf16(p.clipName); },
                    [](PlayAnimation& p, std::u16string name) { p.clipName = utf16ToUtf8(name); });
        });
    return type;
}

const HostType& EventTrigger::staticType() {
    static const HostType type =
        describe<EventTrigger>(u"Engine.UI", u"EventTrigger", [](TypeBuilder<EventTrigger>& b) {
            // All six fields are plain Delegate references in C++, so each is followed by
            // fieldType to give scripts the node delegate type.
            const HostType& call = EventListener::nodeDelegateType();
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"onHoverOver", &EventTrigger::hoverOverCall)
                .fieldType(call)
                .field(u"onHoverOut", &EventTrigger::hoverOutCall)
                .fieldType(call)
                .field(u"onPress", &EventTrigger::pressCall)
                .fieldType(call)
                .field(u"onRelease", &EventTrigger::releaseCall)
                .fieldType(call)
                .field(u"onClick", &EventTrigger::clickCall)
                .fieldType(call)
                .field(u"onDrag", &EventTrigger::dragCall)
                .fieldType(call);
        });
    return type;
}

// The enum arguments only choose the hostEnumType overload; their values aren't read.
ZOKA_DESCRIBE_AT_START(hostEnumType(ButtonState{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(PlayDirection{}))
ZOKA_DESCRIBE_AT_START(ButtonColour::staticType())
ZOKA_DESCRIBE_AT_START(ButtonScale::staticType())
ZOKA_DESCRIBE_AT_START(ButtonOffset::staticType())
ZOKA_DESCRIBE_AT_START(ButtonRotation::staticType())
ZOKA_DESCRIBE_AT_START(ButtonActivate::staticType())
ZOKA_DESCRIBE_AT_START(ButtonKeys::staticType())
ZOKA_DESCRIBE_AT_START(ButtonSoundEffect::staticType())
ZOKA_DESCRIBE_AT_START(ToggledObjects::staticType())
ZOKA_DESCRIBE_AT_START(PlayTween::staticType())
ZOKA_DESCRIBE_AT_START(PlayAnimation::staticType())
ZOKA_DESCRIBE_AT_START(EventTrigger::staticType())

}  // namespace zoka::engine::ui
