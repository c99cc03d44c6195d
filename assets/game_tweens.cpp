#include "assets/game_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/binder.h"
#include "core/number_text.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/vectors.h"

namespace zoka {

using engine::Node;
using engine::ui::Label;
using engine::ui::SpriteWidget;
using engine::ui::Tween;

namespace {

template <class T>
T& started(T& t, float duration) {
    if (duration <= 0) t.finishAtOnce();
    return t;
}

// The widget W on the tween's node, looked up on the first call only; when
// there is none the tween logs `error` and disables itself.
template <class W>
W* lookedUp(Tween& t, bool& looked, W*& source, std::u16string_view error) {
    if (!looked) {
        looked = true;
        source = t.node() ? t.node()->attachment<W>() : nullptr;
        if (!source) {
            engine::writeLog(engine::LogSeverity::Error, error);
            t.setEnabled(false);
        }
    }
    return source;
}

Ref<engine::Vector3> boxed(const engine::Float3& f) {
    return make<engine::Vector3>(f.x, f.y, f.z);
}

engine::Float3 unboxed(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// ---- TweenCirclePosition ---------------------------------------------------------

engine::Float3 TweenCirclePosition::positionAt(float degrees) const {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float s = radius * std::sin(a), c = radius * std::cos(a);
    return {center.x + s, center.y + c, center.z + c / 10.0f};
}

TweenCirclePosition& TweenCirclePosition::begin(Node& node, float duration, float from, float to) {
    TweenCirclePosition& t = Tween::begin<TweenCirclePosition>(node, duration);
    t.from = from;
    t.to = to;
    node.setLocalPosition(t.positionAt(from));
    return started(t, duration);
}

void TweenCirclePosition::onUpdate(float factor, bool) {
    if (node()) node()->setLocalPosition(positionAt(from + (to - from) * factor));
}

// ---- TweenEulerAngle -------------------------------------------------------------

TweenEulerAngle& TweenEulerAngle::begin(Node& node, float duration, const engine::Float3& angles) {
    TweenEulerAngle& t = Tween::begin<TweenEulerAngle>(node, duration);
    t.from = node.localEuler();
    t.to = angles;
    return started(t, duration);
}

void TweenEulerAngle::onUpdate(float factor, bool) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    if (node())
        node()->setLocalEuler({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
                               from.z + (to.z - from.z) * f});
}

// ---- TweenFillAmount -------------------------------------------------------------

SpriteWidget* TweenFillAmount::spriteSource() {
    return lookedUp(*this, looked_, source_, u"TweenFillAmount needs an UISprite to work with");
}

float TweenFillAmount::fillAmount() {
    SpriteWidget* s = spriteSource();
    return s ? s->fillAmount() : 0.0f;
}

void TweenFillAmount::setFillAmount(float value) {
    if (SpriteWidget* s = spriteSource()) s->setFillAmount(value);
}

TweenFillAmount& TweenFillAmount::begin(Node& node, float duration, float target) {
    TweenFillAmount& t = Tween::begin<TweenFillAmount>(node, duration);
    t.from = t.fillAmount();
    t.to = target;
    return started(t, duration);
}

void TweenFillAmount::onUpdate(float factor, bool) {
    setFillAmount(to * factor + (1.0f - factor) * from);
}

// ---- TweenNumber -----------------------------------------------------------------

std::int32_t TweenNumber::numberAt(std::int32_t from, std::int32_t to, float factor) {
    const float value =
        std::ceil((1.0f - factor) * static_cast<float>(from) + static_cast<float>(to) * factor);
    // 2^31 is the first float beyond the int range.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

Label* TweenNumber::labelSource() {
    return lookedUp(*this, looked_, source_, u"TweenNumber needs an UILabel to work with");
}

std::u16string TweenNumber::labelText() {
    Label* l = labelSource();
    return l ? l->text() : std::u16string();
}

void TweenNumber::setLabelText(std::u16string text) {
    if (Label* l = labelSource()) l->setText(std::move(text));
}

TweenNumber& TweenNumber::begin(Node& node, float duration, std::int32_t to) {
    TweenNumber& t = Tween::begin<TweenNumber>(node, duration);
    t.to = to;
    return started(t, duration);
}

void TweenNumber::onUpdate(float factor, bool) {
    if (!labelSource()) return;
    setLabelText(prefix + formatInteger(numberAt(from, to, factor)) + suffix);
}

// ---- Bindings --------------------------------------------------------------------

const HostType& TweenCirclePosition::staticType() {
    static const HostType type = describe<TweenCirclePosition>(
        u"", u"TweenCirclePosition", [](TypeBuilder<TweenCirclePosition>& b) { b.base<Tween>(); });
    return type;
}

const HostType& TweenEulerAngle::staticType() {
    static const HostType type =
        describe<TweenEulerAngle>(u"", u"TweenEulerAngle", [](TypeBuilder<TweenEulerAngle>& b) {
            b.guard(&engine::requireMainThread)
                .base<Tween>()
                .property(
                    u"from", [](const TweenEulerAngle& t) { return boxed(t.from); },
                    [](TweenEulerAngle& t, const engine::Vector3& v) { t.from = unboxed(v); })
                .property(
                    u"to", [](const TweenEulerAngle& t) { return boxed(t.to); },
                    [](TweenEulerAngle& t, const engine::Vector3& v) { t.to = unboxed(v); })
                .property(
                    u"eulerAngle",
                    [](const TweenEulerAngle& t) {
                        return boxed(t.node() ? t.node()->localEuler() : engine::Float3{});
                    },
                    [](TweenEulerAngle& t, const engine::Vector3& v) {
                        if (t.node()) t.node()->setLocalEuler(unboxed(v));
                    })
                .staticMethod(u"Begin",
                              [](Node& go, float duration, const engine::Vector3& angles) {
                                  return Ref<TweenEulerAngle>(
                                      &TweenEulerAngle::begin(go, duration, unboxed(angles)));
                              })
                .arg(u"go")
                .arg(u"duration")
                .arg(u"EulerAngle");
        });
    return type;
}

const HostType& TweenFillAmount::staticType() {
    static const HostType type =
        describe<TweenFillAmount>(u"", u"TweenFillAmount", [](TypeBuilder<TweenFillAmount>& b) {
            b.guard(&engine::requireMainThread)
                .base<Tween>()
                .field(u"from", &TweenFillAmount::from)
                .field(u"to", &TweenFillAmount::to)
                .property(u"spriteSource",
                          [](TweenFillAmount& t) { return Ref<SpriteWidget>(t.spriteSource()); })
                .property(u"fillAmount", &TweenFillAmount::fillAmount,
                          &TweenFillAmount::setFillAmount)
                .staticMethod(
                    u"Begin",
                    [](Node& go, float duration, float target) {
                        return Ref<TweenFillAmount>(&TweenFillAmount::begin(go, duration, target));
                    })
                .arg(u"go")
                .arg(u"duration")
                .arg(u"targetFillAmount");
        });
    return type;
}

const HostType& TweenNumber::staticType() {
    static const HostType type =
        describe<TweenNumber>(u"", u"TweenNumber", [](TypeBuilder<TweenNumber>& b) {
            b.guard(&engine::requireMainThread)
                .base<Tween>()
                .field(u"prefix", &TweenNumber::prefix)
                .field(u"suffix", &TweenNumber::suffix)
                .field(u"from", &TweenNumber::from)
                .field(u"to", &TweenNumber::to)
                .property(u"labelSource",
                          [](TweenNumber& t) { return Ref<Label>(t.labelSource()); })
                .property(u"labelText", &TweenNumber::labelText, &TweenNumber::setLabelText)
                .staticMethod(u"Begin",
                              [](Node& go, float duration, std::int32_t to) {
                                  return Ref<TweenNumber>(&TweenNumber::begin(go, duration, to));
                              })
                .arg(u"go")
                .arg(u"duration")
                .arg(u"to");
        });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::TweenEulerAngle::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenFillAmount::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenNumber::staticType())
