/*
 * Animates one property of a node, or of a component on it, between two ends. A begin function
 * obtains the tween from Tween::begin, takes the start from the present state, sets the end, and
 * finishes at once when the duration is not positive. After that onUpdate receives a factor and
 * writes the blend of the two ends to the target. Targets are looked up again on use, so a missing
 * node or component makes an update do nothing. The last part describes the tweens to scripts,
 * with shared helpers for vector and scalar ends.
 */
#include "engine/ui/stock_tweens.h"

#include <cmath>

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/render_stage.h"
#include "engine/sound_source.h"
#include "engine/ui/widget.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {
namespace {

// The factor is not clamped, so one outside 0 to 1 goes past the ends: from 0 to 10, a factor of
// 1.2 gives 12.
Float3 lerp(const Float3& a, const Float3& b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Rounds to the nearest whole number, halves away from zero: from 100 to 105 at 0.5 is 102.5 and
// gives 103. Plain truncation would lag behind and could miss the end by one.
std::int32_t lerpRounded(std::int32_t a, std::int32_t b, float f) {
    return static_cast<std::int32_t>(
        std::lround(lerp(static_cast<float>(a), static_cast<float>(b), f)));
}

// The component of type A on the tween's node, or null when the tween has no node or the node no
// such component. Callers test this one result for both cases.
template <class A>
A* on(const Attachment& t) {
    return t.node() ? t.node()->attachment<A>() : nullptr;
}

// The common last step of the starters. It has to come after both ends are set, since finishAtOnce
// would otherwise work with the ends the tween had before.
template <class T>
T& started(T& t, float duration) {
    if (duration <= 0) t.finishAtOnce();
    return t;
}

// Float3 is the plain value used for the arithmetic, Vector3 the host object handed to scripts;
// this pair converts between them.
Ref<Vector3> boxed(const Float3& f) {
    return make<Vector3>(f.x, f.y, f.z);
}

Float3 unboxed(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The starter of a tween that drives one value, from the current one.
template <class T, class V>
T& beginFromValue(Node& node, float duration, V end) {
    // The tween must come from Tween::begin before value() is asked, because value() finds its
    // target through the tween's node. The qualified name is needed in the starters, as a class's
    // own begin hides the template of the base.
    T& t = Tween::begin<T>(node, duration);
    t.from = t.value();
    t.to = end;
    return started(t, duration);
}

// The from and to members of a tween over three floats, as vectors.
template <class T>
void bindEnds(TypeBuilder<T>& b) {
    // Reading an end makes a new vector, so a script that changes one component must assign the
    // vector back. The template keywords are required because the builder's type depends on T.
    b.guard(&requireMainThread)
        .template base<Tween>()
        .template ctor<>()
        .property(
            u"from", [](const T& t) { return boxed(t.from); },
            [](T& t, const Vector3& v) { t.from = unboxed(v); })
        .property(
            u"to", [](const T& t) { return boxed(t.to); },
            [](T& t, const Vector3& v) { t.to = unboxed(v); });
}

}  // namespace

// The start is the node's scale at this moment, so a tween begun while another change is under way
// goes on from where the node stands.
ScaleTween& ScaleTween::begin(Node& node, float duration, const Float3& scale) {
    ScaleTween& t = Tween::begin<ScaleTween>(node, duration);
    t.from = node.localScale();
    t.to = scale;
    return started(t, duration);
}

// Changes only the stored end, not the node; without a node the old value stays. The position and
// rotation versions follow the same rule.
void ScaleTween::setStartToCurrentValue() {
    if (node()) from = node()->localScale();
}

void ScaleTween::setEndToCurrentValue() {
    if (node()) to = node()->localScale();
}

void ScaleTween::onUpdate(float factor, bool) {
    if (node()) node()->setLocalScale(lerp(from, to, factor));
}

// Both ends are local positions, relative to the node's parent, so the movement follows a parent
// that moves meanwhile.
PositionTween& PositionTween::begin(Node& node, float duration, const Float3& position) {
    PositionTween& t = Tween::begin<PositionTween>(node, duration);
    t.from = node.localPosition();
    t.to = position;
    return started(t, duration);
}

void PositionTween::setStartToCurrentValue() {
    if (node()) from = node()->localPosition();
}

void PositionTween::setEndToCurrentValue() {
    if (node()) to = node()->localPosition();
}

// Writes all three axes, so another change to the node's local position is overwritten at the next
// update, even on an axis whose ends are equal.
void PositionTween::onUpdate(float factor, bool) {
    if (node()) node()->setLocalPosition(lerp(from, to, factor));
}

AlphaTween& AlphaTween::begin(Node& node, float duration, float alpha) {
    return beginFromValue<AlphaTween>(node, duration, alpha);
}

// A node without a widget reads as fully opaque, which then becomes the start of a tween begun on
// it.
float AlphaTween::value() const {
    const Widget* w = node() ? node()->attachment<Widget>() : nullptr;
    return w ? w->alpha() : 1.0f;
}

void AlphaTween::onUpdate(float factor, bool) {
    if (Widget* w = node() ? node()->attachment<Widget>() : nullptr)
        w->setAlpha(from + (to - from) * factor);
}

RotationTween& RotationTween::begin(Node& node, float duration, const Float3& euler) {
    RotationTween& t = Tween::begin<RotationTween>(node, duration);
    // The angles are taken as the node reports them, and may differ from a set last given to it
    // for the same rotation.
    t.from = node.localEuler();
    t.to = euler;
    return started(t, duration);
}

void RotationTween::setStartToCurrentValue() {
    if (node()) from = node()->localEuler();
}

void RotationTween::setEndToCurrentValue() {
    if (node()) to = node()->localEuler();
}

void RotationTween::onUpdate(float factor, bool) {
    // The angles blend one by one as plain numbers, with no search for the shorter way round: from
    // 350 to 10 passes through 180 at a factor of 0.5. For a short turn the ends must be given
    // close together, such as 350 and 370.
    if (node()) node()->setLocalEuler(lerp(from, to, factor));
}

ColourTween& ColourTween::begin(Node& node, float duration, const Color& colour) {
    return beginFromValue<ColourTween>(node, duration, colour);
}

// White stands in when there is no widget.
Color ColourTween::value() const {
    const Widget* w = on<Widget>(*this);
    return w ? w->color() : Color::white();
}

// All four channels are blended, alpha included, so an end colour with another alpha also fades
// the widget.
void ColourTween::onUpdate(float f, bool) {
    if (Widget* w = on<Widget>(*this))
        w->setColor({lerp(from.r, to.r, f), lerp(from.g, to.g, f), lerp(from.b, to.b, f),
                     lerp(from.a, to.a, f)});
}

WidthTween& WidthTween::begin(Node& node, float duration, std::int32_t width) {
    return beginFromValue<WidthTween>(node, duration, width);
}

// Without a widget the width reads as 0, and the update below has nothing to write to.
std::int32_t WidthTween::value() const {
    const Widget* w = on<Widget>(*this);
    return w ? w->width() : 0;
}

// The width is computed from the ends and not from the last width, so rounding errors do not add
// up over the updates.
void WidthTween::onUpdate(float factor, bool) {
    if (Widget* w = on<Widget>(*this)) w->setWidth(lerpRounded(from, to, factor));
}

HeightTween& HeightTween::begin(Node& node, float duration, std::int32_t height) {
    return beginFromValue<HeightTween>(node, duration, height);
}

std::int32_t HeightTween::value() const {
    const Widget* w = on<Widget>(*this);
    return w ? w->height() : 0;
}

// Rounded like the width: from 10 to 20 at 0.25 is 12.5 and gives 13.
void HeightTween::onUpdate(float factor, bool) {
    if (Widget* w = on<Widget>(*this)) w->setHeight(lerpRounded(from, to, factor));
}

// Only the target is a node here. Clearing from makes onUpdate blend from the pose stored in
// start_, even if the tween carried a from node before.
TransformTween& TransformTween::begin(Node& node, float duration, Node* to) {
    TransformTween& t = Tween::begin<TransformTween>(node, duration);
    t.from = Ref<Node>();
    t.to = Ref<Node>(to);
    // Must be filled before started, which may finish the tween at once.
    t.start_ = {node.localPosition(), node.localEuler(), node.localScale()};
    return started(t, duration);
}

// The base handles its own references first, then both nodes go through the map. The stored start
// pose holds plain values and needs no mapping.
void TransformTween::remapRefs(const CloneMap& map) {
    Tween::remapRefs(map);
    from = Ref<Node>(map.node(from.get()));
    to = Ref<Node>(map.node(to.get()));
}

void TransformTween::onUpdate(float f, bool) {
    Node* n = node();
    // A target that is null or no longer alive leaves the node where the last update put it.
    if (!n || !to || !to->alive()) return;
    // The poses of from and to are read again on an update, so the tween follows nodes that move:
    // with a start of 0 and a factor of 0.25, a target at x 10 gives 2.5, and 5 once it has moved
    // to 20. A from node that is gone falls back to the stored pose.
    const Pose a = from && from->alive()
                       ? Pose{from->localPosition(), from->localEuler(), from->localScale()}
                       : start_;
    // The poses are local, so the node ends up on the target in the world only when their parents'
    // transforms agree.
    n->setLocalPosition(lerp(a.position, to->localPosition(), f));
    n->setLocalEuler(lerp(a.euler, to->localEuler(), f));
    n->setLocalScale(lerp(a.scale, to->localScale(), f));
}

VolumeTween& VolumeTween::begin(Node& node, float duration, float volume) {
    return beginFromValue<VolumeTween>(node, duration, volume);
}

// A node without a sound source reads as silent.
float VolumeTween::value() const {
    const SoundSource* s = on<SoundSource>(*this);
    return s ? s->volume() : 0.0f;
}

// The source is looked up on the tween's own node only, so one on a child is not affected.
void VolumeTween::onUpdate(float factor, bool) {
    if (SoundSource* s = on<SoundSource>(*this)) s->setVolume(lerp(from, to, factor));
}

FovTween& FovTween::begin(Node& node, float duration, float fieldOfView) {
    return beginFromValue<FovTween>(node, duration, fieldOfView);
}

// 0 stands for a missing camera and is not a usable angle of view.
float FovTween::value() const {
    const ViewCamera* c = on<ViewCamera>(*this);
    return c ? c->fieldOfView : 0.0f;
}

void FovTween::onUpdate(float factor, bool) {
    // Written straight to the camera's public field, with no limit applied here; a factor beyond 1
    // carries the value past its end.
    if (ViewCamera* c = on<ViewCamera>(*this)) c->fieldOfView = lerp(from, to, factor);
}

OrthoSizeTween& OrthoSizeTween::begin(Node& node, float duration, float size) {
    return beginFromValue<OrthoSizeTween>(node, duration, size);
}

// Reads the field whether or not the camera is in orthographic use.
float OrthoSizeTween::value() const {
    const ViewCamera* c = on<ViewCamera>(*this);
    return c ? c->orthographicSize : 0.0f;
}

void OrthoSizeTween::onUpdate(float factor, bool) {
    if (ViewCamera* c = on<ViewCamera>(*this)) c->orthographicSize = lerp(from, to, factor);
}

// ---- What scripts see. ----

// The ends, the current value and the starter of a tween over one scalar.
template <class T, class V>
void bindScalarEnds(TypeBuilder<T>& b, std::u16string endName) {
    // Scalar ends need no boxing, so they are bound as plain fields, while value has no setter.
    // endName is the script name of Begin's last argument, the one thing that differs between the
    // tweens besides their types.
    b.guard(&requireMainThread)
        .template base<Tween>()
        .template ctor<>()
        .field(u"from", &T::from)
        .field(u"to", &T::to)
        .property(u"value", &T::value)
        .staticMethod(u"Begin", [](Node& node, float duration,
                                   V end) { return Ref<T>(&T::begin(node, duration, end)); })
        .args(u"node", u"duration", std::move(endName));
}

const HostType& ScaleTween::staticType() {
    static const HostType type =
        describe<ScaleTween>(u"Engine.UI", u"ScaleTween", [](TypeBuilder<ScaleTween>& b) {
            // Supplies guard, base, constructor and both ends, which leaves only Begin to add; its
            // argument type is the same but its name differs.
            bindEnds(b);
            b.staticMethod(u"Begin", [](Node& node, float duration, const Vector3& scale) {
                 return Ref<ScaleTween>(&ScaleTween::begin(node, duration, unboxed(scale)));
             }).args(u"node", u"duration", u"scale");
        });
    return type;
}

const HostType& PositionTween::staticType() {
    static const HostType type =
        describe<PositionTween>(u"Engine.UI", u"PositionTween", [](TypeBuilder<PositionTween>& b) {
            bindEnds(b);
            b.staticMethod(u"Begin", [](Node& node, float duration, const Vector3& position) {
                 // Begin returns a reference to the tween it started, so a script can go on to
                 // adjust it.
                 return Ref<PositionTween>(
                     &PositionTween::begin(node, duration, unboxed(position)));
             }).args(u"node", u"duration", u"position");
        });
    return type;
}

const HostType& AlphaTween::staticType() {
    // The type arguments are spelled out because V appears only inside the helper's lambda and
    // cannot be deduced from the call.
    static const HostType type = describe<AlphaTween>(
        u"Engine.UI", u"AlphaTween",
        [](TypeBuilder<AlphaTween>& b) { bindScalarEnds<AlphaTween, float>(b, u"alpha"); });
    return type;
}

const HostType& RotationTween::staticType() {
    static const HostType type =
        describe<RotationTween>(u"Engine.UI", u"RotationTween", [](TypeBuilder<RotationTween>& b) {
            bindEnds(b);
            b.staticMethod(u"Begin", [](Node& node, float duration, const Vector3& euler) {
                 return Ref<RotationTween>(&RotationTween::begin(node, duration, unboxed(euler)));
             }).args(u"node", u"duration", u"rotation");
        });
    return type;
}

const HostType& ColourTween::staticType() {
    static const HostType type =
        describe<ColourTween>(u"Engine.UI", u"ColourTween", [](TypeBuilder<ColourTween>& b) {
            // Colours fit neither helper: they are boxed like vectors, but as Color objects. As
            // there, a read gives a copy that has to be assigned back.
            b.guard(&requireMainThread)
                .base<Tween>()
                .ctor<>()
                .property(
                    u"from", [](const ColourTween& t) { return make<Color>(t.from); },
                    [](ColourTween& t, const Color& c) { t.from = c; })
                .property(
                    u"to", [](const ColourTween& t) { return make<Color>(t.to); },
                    [](ColourTween& t, const Color& c) { t.to = c; })
                .property(u"value", [](const ColourTween& t) { return make<Color>(t.value()); })
                .staticMethod(
                    u"Begin",
                    [](Node& node, float duration, const Color& colour) {
                        return Ref<ColourTween>(&ColourTween::begin(node, duration, colour));
                    })
                .args(u"node", u"duration", u"color");
        });
    return type;
}

const HostType& WidthTween::staticType() {
    static const HostType type = describe<WidthTween>(
        u"Engine.UI", u"WidthTween",
        [](TypeBuilder<WidthTween>& b) { bindScalarEnds<WidthTween, std::int32_t>(b, u"width"); });
    return type;
}

const HostType& HeightTween::staticType() {
    static const HostType type =
        describe<HeightTween>(u"Engine.UI", u"HeightTween", [](TypeBuilder<HeightTween>& b) {
            bindScalarEnds<HeightTween, std::int32_t>(b, u"height");
        });
    return type;
}

const HostType& TransformTween::staticType() {
    static const HostType type = describe<TransformTween>(
        u"Engine.UI", u"TransformTween", [](TypeBuilder<TransformTween>& b) {
            // The ends are node references and can be bound as fields. Begin takes only the
            // target, so a script that wants to start from another node sets from on the tween it
            // gets back.
            b.guard(&requireMainThread)
                .base<Tween>()
                .ctor<>()
                .field(u"from", &TransformTween::from)
                .field(u"to", &TransformTween::to)
                .staticMethod(
                    u"Begin",
                    [](Node& node, float duration, Node* to) {
                        return Ref<TransformTween>(&TransformTween::begin(node, duration, to));
                    })
                .args(u"node", u"duration", u"to");
        });
    return type;
}

const HostType& VolumeTween::staticType() {
    static const HostType type = describe<VolumeTween>(
        u"Engine.UI", u"VolumeTween",
        [](TypeBuilder<VolumeTween>& b) { bindScalarEnds<VolumeTween, float>(b, u"volume"); });
    return type;
}

const HostType& FovTween::staticType() {
    static const HostType type = describe<FovTween>(
        u"Engine.UI", u"FovTween",
        [](TypeBuilder<FovTween>& b) { bindScalarEnds<FovTween, float>(b, u"fieldOfView"); });
    return type;
}

const HostType& OrthoSizeTween::staticType() {
    static const HostType type = describe<OrthoSizeTween>(
        u"Engine.UI", u"OrthoSizeTween",
        [](TypeBuilder<OrthoSizeTween>& b) { bindScalarEnds<OrthoSizeTween, float>(b, u"size"); });
    return type;
}

// A description is a local static, built on its first call and only once, so these lines can run
// in any order, also after another type has already asked for one of them.
ZOKA_DESCRIBE_AT_START(RotationTween::staticType())
ZOKA_DESCRIBE_AT_START(ColourTween::staticType())
ZOKA_DESCRIBE_AT_START(WidthTween::staticType())
ZOKA_DESCRIBE_AT_START(HeightTween::staticType())
ZOKA_DESCRIBE_AT_START(TransformTween::staticType())
ZOKA_DESCRIBE_AT_START(VolumeTween::staticType())
ZOKA_DESCRIBE_AT_START(FovTween::staticType())
ZOKA_DESCRIBE_AT_START(OrthoSizeTween::staticType())
ZOKA_DESCRIBE_AT_START(ScaleTween::staticType())
ZOKA_DESCRIBE_AT_START(PositionTween::staticType())
ZOKA_DESCRIBE_AT_START(AlphaTween::staticType())

}  // namespace zoka::engine::ui
