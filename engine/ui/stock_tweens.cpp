#include "engine/ui/stock_tweens.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/ui/widget.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {
namespace {

Float3 lerp(const Float3& a, const Float3& b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

template <class T>
T& started(T& t, float duration) {
    if (duration <= 0) t.finishAtOnce();
    return t;
}

Ref<Vector3> boxed(const Float3& f) {
    return make<Vector3>(f.x, f.y, f.z);
}

Float3 unboxed(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The from and to members of a tween over three floats, as vectors.
template <class T>
void bindEnds(TypeBuilder<T>& b) {
    b.guard(&requireMainThread)
        .template base<Tween>()
        .property(
            u"from", [](const T& t) { return boxed(t.from); },
            [](T& t, const Vector3& v) { t.from = unboxed(v); })
        .property(
            u"to", [](const T& t) { return boxed(t.to); },
            [](T& t, const Vector3& v) { t.to = unboxed(v); });
}

}  // namespace

ScaleTween& ScaleTween::begin(Node& node, float duration, const Float3& scale) {
    ScaleTween& t = Tween::begin<ScaleTween>(node, duration);
    t.from = node.localScale();
    t.to = scale;
    return started(t, duration);
}

void ScaleTween::setStartToCurrentValue() {
    if (node()) from = node()->localScale();
}

void ScaleTween::setEndToCurrentValue() {
    if (node()) to = node()->localScale();
}

void ScaleTween::onUpdate(float factor, bool) {
    if (node()) node()->setLocalScale(lerp(from, to, factor));
}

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

void PositionTween::onUpdate(float factor, bool) {
    if (node()) node()->setLocalPosition(lerp(from, to, factor));
}

AlphaTween& AlphaTween::begin(Node& node, float duration, float alpha) {
    AlphaTween& t = Tween::begin<AlphaTween>(node, duration);
    t.from = t.value();
    t.to = alpha;
    return started(t, duration);
}

float AlphaTween::value() const {
    const Widget* w = node() ? node()->attachment<Widget>() : nullptr;
    return w ? w->alpha() : 1.0f;
}

void AlphaTween::onUpdate(float factor, bool) {
    if (Widget* w = node() ? node()->attachment<Widget>() : nullptr)
        w->setAlpha(from + (to - from) * factor);
}

const HostType& ScaleTween::staticType() {
    static const HostType type =
        describe<ScaleTween>(u"Engine.UI", u"ScaleTween", [](TypeBuilder<ScaleTween>& b) {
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
                 return Ref<PositionTween>(
                     &PositionTween::begin(node, duration, unboxed(position)));
             }).args(u"node", u"duration", u"position");
        });
    return type;
}

const HostType& AlphaTween::staticType() {
    static const HostType type =
        describe<AlphaTween>(u"Engine.UI", u"AlphaTween", [](TypeBuilder<AlphaTween>& b) {
            b.guard(&requireMainThread)
                .base<Tween>()
                .field(u"from", &AlphaTween::from)
                .field(u"to", &AlphaTween::to)
                .property(u"value", &AlphaTween::value)
                .staticMethod(u"Begin",
                              [](Node& node, float duration, float alpha) {
                                  return Ref<AlphaTween>(&AlphaTween::begin(node, duration, alpha));
                              })
                .args(u"node", u"duration", u"alpha");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ScaleTween::staticType())
ZOKA_DESCRIBE_AT_START(PositionTween::staticType())
ZOKA_DESCRIBE_AT_START(AlphaTween::staticType())

}  // namespace zoka::engine::ui
