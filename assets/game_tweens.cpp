/*
 * Moves node, widget or material values between `from` and `to` as a tween runs. Each static begin
 * gets its tween from Tween::begin, fills in the end values and passes it through `started`;
 * onUpdate then turns a factor into a value and applies it. Tweens that need a widget or material
 * look it up once and keep the result, including a failed lookup. The two number tweens share the
 * rounding in TweenNumber::numberAt, and the descriptions at the end offer the tweens to scripts.
 */
#include "assets/game_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/presentation_messages.h"
#include "assets/vector_boxing.h"
#include "core/array.h"
#include "core/binder.h"
#include "core/number_text.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/vectors.h"

namespace zoka {

using engine::Node;
using engine::ui::Label;
using engine::ui::SpriteWidget;
using engine::ui::Tween;

using assets::boxed;
using assets::unboxed;

namespace {

// Called last in each begin, after the end values are set, so that a tween finished at once
// already has them.
template <class T>
T& started(T& t, float duration) {
    if (duration <= 0) t.finishAtOnce();
    return t;
}

// The widget W on the tween's node, looked up on the first call only; when
// there is none the tween logs `error` and disables itself.
template <class W>
W* lookedUp(Tween& t, bool& looked, W*& source, std::u16string_view error) {
    // `looked` is set before the search, so a failed one is not repeated and its error is logged
    // once. Callers must still handle null on every call.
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

}  // namespace

// ---- TweenCirclePosition ---------------------------------------------------------

engine::Float3 TweenCirclePosition::positionAt(float degrees) const {
    // Angles start at +y and turn toward +x, and z follows the y offset at a tenth of its size.
    // With radius 10, 0 degrees gives an offset of (0, 10, 1) and 90 degrees gives (10, 0, 0),
    // apart from float rounding.
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float s = radius * std::sin(a), c = radius * std::cos(a);
    return {center.x + s, center.y + c, center.z + c / 10.0f};
}

TweenCirclePosition& TweenCirclePosition::begin(Node& node, float duration, float from, float to) {
    TweenCirclePosition& t = Tween::begin<TweenCirclePosition>(node, duration);
    t.from = from;
    t.to = to;
    // Puts the node on the circle now rather than at the first update.
    node.setLocalPosition(t.positionAt(from));
    return started(t, duration);
}

void TweenCirclePosition::onUpdate(float factor, bool) {
    // The factor is not clamped here, so one outside 0..1 carries the node past the end angles.
    // From 0 to 360, a factor of 0.25 is a quarter turn.
    if (node()) node()->setLocalPosition(positionAt(from + (to - from) * factor));
}

// ---- TweenEulerAngle -------------------------------------------------------------

TweenEulerAngle& TweenEulerAngle::begin(Node& node, float duration, const engine::Float3& angles) {
    TweenEulerAngle& t = Tween::begin<TweenEulerAngle>(node, duration);
    // Starts from the node's present angles, so a tween begun in the middle of a turn goes on from
    // there.
    t.from = node.localEuler();
    t.to = angles;
    return started(t, duration);
}

// Each angle is blended as a plain number, without seeking the shorter turn: from 350 to 10, a
// factor of 0.5 gives 180. A full turn can therefore be asked for with an end value 360 higher.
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

// Reading may do the first lookup, and with no sprite it gives 0 after the tween has been
// disabled.
float TweenFillAmount::fillAmount() {
    SpriteWidget* s = spriteSource();
    return s ? s->fillAmount() : 0.0f;
}

void TweenFillAmount::setFillAmount(float value) {
    if (SpriteWidget* s = spriteSource()) s->setFillAmount(value);
}

TweenFillAmount& TweenFillAmount::begin(Node& node, float duration, float target) {
    TweenFillAmount& t = Tween::begin<TweenFillAmount>(node, duration);
    // Goes through the lookup, so a missing sprite is reported here rather than at the first
    // update.
    t.from = t.fillAmount();
    t.to = target;
    return started(t, duration);
}

void TweenFillAmount::onUpdate(float factor, bool) {
    // In this form factor 0 gives exactly `from` and factor 1 exactly `to`, for finite values. The
    // factor is not clamped here.
    setFillAmount(to * factor + (1.0f - factor) * from);
}

// ---- TweenNumber -----------------------------------------------------------------

std::int32_t TweenNumber::numberAt(std::int32_t from, std::int32_t to, float factor) {
    // Rounds up in both directions: from 0 to 10 at 0.25 is 2.5 and gives 3, while from 10 to 0 at
    // 0.25 is 7.5 and gives 8. The range tests below must come before the cast, since casting a
    // float outside the int range is undefined. The first is written as a negation so that a NaN
    // also takes it.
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
    // Only `to` is set; `from` keeps whatever the tween already holds.
    t.to = to;
    return started(t, duration);
}

void TweenNumber::onUpdate(float factor, bool) {
    // Ends early without a label, before any text is built. Otherwise a prefix "x" with a number
    // of 3 shows "x3", followed by the suffix.
    if (!labelSource()) return;
    setLabelText(prefix + formatInteger(numberAt(from, to, factor)) + suffix);
}

// ---- TweenMaterialDissolve -------------------------------------------------------

float TweenMaterialDissolve::value() const {
    // Does no lookup itself: until setValue has found a material this gives kNoMaterial, which
    // begin then takes as `from`.
    return mMat ? mMat->getFloat(kLightPower) : kNoMaterial;
}

// The first call looks for an active skeleton at or below the node and keeps its renderer's
// material. If a link in that chain is missing, `mMat` stays null and this and later calls do
// nothing, without a log line or disabling the tween.
void TweenMaterialDissolve::setValue(float v) {
    if (!mCached) {
        mCached = true;
        const auto* skeleton = node() ? node()->attachment<engine::skeletal::SkeletonPlayer>(
                                            engine::Search::ActiveDescendants)
                                      : nullptr;
        const engine::MeshDrawable* renderer = skeleton ? skeleton->renderer() : nullptr;
        mMat = renderer ? renderer->sharedMaterial() : nullptr;
    }
    if (!mMat) return;
    // The shader is chosen before its value is written, and again on each call, so a shader
    // changed from elsewhere is put back. The material is shared, so other renderers using it
    // change as well.
    mMat->setShader(engine::Shader::find(kDissolveShader));
    mMat->setFloat(kLightPower, v);
}

TweenMaterialDissolve& TweenMaterialDissolve::begin(Node& node, float duration, float toValue,
                                                    float delay) {
    TweenMaterialDissolve& t = Tween::begin<TweenMaterialDissolve>(node, duration, delay);
    t.from = t.value();
    t.to = toValue;
    return started(t, duration);
}

void TweenMaterialDissolve::onUpdate(float factor, bool) {
    // The clamp keeps the value between the two ends even when the factor overshoots.
    setValue(from + (to - from) * std::clamp(factor, 0.0f, 1.0f));
}

// ---- TweenNumberSprite -----------------------------------------------------------

const std::vector<Ref<SpriteWidget>>& TweenNumberSprite::spriteSource() {
    // Later calls return the kept list, even when it is empty. A non-empty list means that `mGrid`
    // is set too, and setCurrentNumber relies on this when it repositions the grid without a
    // check.
    if (looked_) return mSource;
    looked_ = true;
    if (Node* n = node()) {
        for (SpriteWidget* s : n->attachments<SpriteWidget>(engine::Search::Descendants))
            mSource.emplace_back(s);
        mGrid = Ref<engine::ui::WidgetGrid>(n->attachment<engine::ui::WidgetGrid>());
    }
    if (mSource.empty() || !mGrid) {
        // Sprites found without a grid are dropped as well, so callers need only test for an empty
        // list.
        mSource.clear();
        engine::writeLog(engine::LogSeverity::Error, assets::msg::kNumberSpriteNeeds);
        setEnabled(false);
        return mSource;
    }
    // All digits start hidden; setCurrentNumber then switches on those it needs by comparing with
    // each node's own active state.
    for (const Ref<SpriteWidget>& s : mSource)
        if (s->node()) s->node()->setActive(false);
    mGrid->reposition();
    return mSource;
}

// Sprite i shows character i of the number, from the left. With prefix "n", value 42 and three
// sprites, the first two become "n4" and "n2" and the third is hidden. Characters beyond the last
// sprite are not shown.
void TweenNumberSprite::setCurrentNumber(std::int32_t v) {
    mCurrentNumer = v;
    const std::u16string digits = formatInteger(v);
    const std::vector<Ref<SpriteWidget>>& sprites = spriteSource();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Node* n = sprites[i]->node();
        if (!n) continue;
        const bool shown = i < digits.size();
        if (shown) {
            std::u16string name = prefix + digits[i];
            if (sprites[i]->spriteName() != name) sprites[i]->setSpriteName(std::move(name));
            sprites[i]->makePixelPerfect();
        }
        // The grid is laid out again only when a digit appears or disappears, so a change from 42
        // to 43 moves nothing.
        if (n->activeOwn() != shown) {
            n->setActive(shown);
            mGrid->reposition();
        }
    }
}

TweenNumberSprite& TweenNumberSprite::begin(Node& node, float duration, std::int32_t to) {
    TweenNumberSprite& t = Tween::begin<TweenNumberSprite>(node, duration);
    t.to = to;
    return started(t, duration);
}

void TweenNumberSprite::onUpdate(float factor, bool) {
    // Comes first so that the lookup, which hides the sprites, happens even when the number has
    // not changed.
    if (spriteSource().empty()) return;
    const std::int32_t n = TweenNumber::numberAt(from, to, factor);
    // Many frames round to the same number; skipping those avoids renaming and resizing the
    // sprites for nothing.
    if (n != mCurrentNumer) setCurrentNumber(n);
}

// ---- Bindings --------------------------------------------------------------------

const HostType& TweenCirclePosition::staticType() {
    // Describes the base only, so `from`, `to` and begin are not offered under this type's own
    // description.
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
                        // Without a node the getter gives zero angles, and the setter below does
                        // nothing.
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
                .args(u"go", u"duration", u"EulerAngle");
        });
    return type;
}

const HostType& TweenFillAmount::staticType() {
    static const HostType type =
        describe<TweenFillAmount>(u"", u"TweenFillAmount", [](TypeBuilder<TweenFillAmount>& b) {
            // The getters of spriteSource and fillAmount run the lookup, so merely reading them
            // can log the error and disable the tween.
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
                .args(u"go", u"duration", u"targetFillAmount");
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
                                  // Wraps the tween that begin returns by reference, so a script
                                  // can set prefix, suffix or `from` on it afterwards.
                                  return Ref<TweenNumber>(&TweenNumber::begin(go, duration, to));
                              })
                .args(u"go", u"duration", u"to");
        });
    return type;
}

const HostType& TweenMaterialDissolve::staticType() {
    using T = TweenMaterialDissolve;
    // `value` and `lightPower` are two names for the same accessors, so writing either one also
    // sets the shader.
    static const HostType type = describe<T>(u"", u"TweenMaterialDissolve", [](TypeBuilder<T>& b) {
        b.guard(&engine::requireMainThread)
            .base<Tween>()
            .field(u"from", &T::from)
            .field(u"to", &T::to)
            .property(u"value", &T::value, &T::setValue)
            .property(u"lightPower", &T::value, &T::setValue)
            .staticMethod(u"Begin",
                          [](Node& go, float duration, float toValue, float delay) {
                              return Ref<T>(&T::begin(go, duration, toValue, delay));
                          })
            .args(u"go", u"duration", u"toValue", u"delay");
    });
    return type;
}

const HostType& TweenNumberSprite::staticType() {
    using T = TweenNumberSprite;
    static const HostType type = describe<T>(u"", u"TweenNumberSprite", [](TypeBuilder<T>& b) {
        b.guard(&engine::requireMainThread)
            .base<Tween>()
            .field(u"prefix", &T::prefix)
            .field(u"from", &T::from)
            .field(u"to", &T::to)
            .property(u"spriteSource",
                      [](T& t) {
                          const auto& sprites = t.spriteSource();
                          // Each read builds a new array, so a script that replaces entries does
                          // not alter the list the tween works with. After a failed lookup the
                          // array is empty.
                          Ref<Array> out = Array::make(SpriteWidget::staticType(), sprites.size());
                          for (std::size_t i = 0; i < sprites.size(); ++i)
                              out->set(static_cast<std::int64_t>(i), Var(sprites[i]));
                          return out;
                      })
            .property(u"currentNumber", &T::currentNumber, &T::setCurrentNumber)
            .staticMethod(u"Begin",
                          [](Node& go, float duration, std::int32_t to) {
                              return Ref<T>(&T::begin(go, duration, to));
                          })
            .args(u"go", u"duration", u"to");
    });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::TweenMaterialDissolve::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenNumberSprite::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenEulerAngle::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenFillAmount::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenNumber::staticType())
