#include "assets/game_tweens.h"

#include <cmath>

#include "core/binder.h"
#include "core/number_text.h"
#include "engine/engine.h"
#include "engine/log.h"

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

}  // namespace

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
    const float value = std::ceil((1.0f - factor) * static_cast<float>(from) +
                                  static_cast<float>(to) * factor);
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

const HostType& TweenFillAmount::staticType() {
    static const HostType type = describe<TweenFillAmount>(
        u"", u"TweenFillAmount", [](TypeBuilder<TweenFillAmount>& b) {
            b.guard(&engine::requireMainThread)
                .base<Tween>()
                .field(u"from", &TweenFillAmount::from)
                .field(u"to", &TweenFillAmount::to)
                .property(u"spriteSource",
                          [](TweenFillAmount& t) { return Ref<SpriteWidget>(t.spriteSource()); })
                .property(u"fillAmount", &TweenFillAmount::fillAmount,
                          &TweenFillAmount::setFillAmount)
                .staticMethod(u"Begin",
                              [](Node& go, float duration, float target) {
                                  return Ref<TweenFillAmount>(
                                      &TweenFillAmount::begin(go, duration, target));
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

ZOKA_DESCRIBE_AT_START(zoka::TweenFillAmount::staticType())
ZOKA_DESCRIBE_AT_START(zoka::TweenNumber::staticType())
