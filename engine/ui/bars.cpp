/*
 * Keeps a value between 0 and 1 and draws it on a foreground widget. Value changes from scripts,
 * drags and new step counts all go through setValue, which clamps, snaps, shows and then notifies.
 * Drawing works from a remembered full size, because drawing itself resizes the widget. A slider
 * turns drag distance into value through span(), and a scroll bar overrides span() and show() to
 * move a thumb instead. The rest describes the bars and the fill direction to scripts.
 */
#include "engine/ui/bars.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/node.h"

namespace zoka::engine::ui {

void ProgressBar::remapRefs(const CloneMap& map) {
    for (BehaviourCall& c : onChange) c.remap(map);
    // Assigned directly, not through setForeground: the copy already carries fullSize_, and
    // measuring a foreground already cut to the value would lose the full size.
    foreground_ = map.map(foreground_);
}

void ProgressBar::setValue(float v) {
    // NaN needs its own case: clamp would let it through, and it compares unequal even to itself,
    // so the early return below would not work.
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    // With 5 steps last is 4, so 0.3 becomes round(1.2) / 4 = 0.25. A count of 0 or 1 leaves the
    // value continuous, and 1 would divide by zero.
    if (steps_ > 1) {
        const float last = static_cast<float>(steps_ - 1);
        v = std::round(v * last) / last;
    }
    if (v == value_) return;
    value_ = v;
    show();
    // Runs over a copy, as a handler may change onChange. value_ is already stored, so a handler
    // that sets the same value again returns early instead of recursing.
    const std::vector<BehaviourCall> calls = onChange;
    for (const BehaviourCall& c : calls) c.call(Var(value_));
}

void ProgressBar::setNumberOfSteps(std::int32_t n) {
    steps_ = std::max(n, 0);
    // Snaps the current value to the new steps, which can change it and so run onChange.
    setValue(value_);
}

void ProgressBar::setFillDirection(FillDirection d) {
    const bool wasHorizontal = horizontal();
    direction_ = d;
    // Measured again only when the axis turns. A 200 wide foreground at 0.5 stands at 100, and
    // measuring it on the same axis would make 100 the full size.
    if (horizontal() != wasHorizontal) measure();
    show();
}

void ProgressBar::setForeground(Widget* w) {
    if (w != foreground_.get()) {
        foreground_ = Ref<Widget>(w);
        measure();
    }
    show();
}

void ProgressBar::measure() {
    const Widget* w = foreground_.get();
    fullSize_ = w ? static_cast<float>(horizontal() ? w->width() : w->height()) : 0.0f;
}

bool ProgressBar::horizontal() const noexcept {
    return direction_ == FillDirection::LeftToRight || direction_ == FillDirection::RightToLeft;
}

float ProgressBar::sign() const noexcept {
    return direction_ == FillDirection::RightToLeft || direction_ == FillDirection::TopToBottom
               ? -1.0f
               : 1.0f;
}

void ProgressBar::show() {
    Widget* w = foreground_.get();
    if (!w) return;
    if (auto* sprite = dynamic_cast<BasicSprite*>(w);
        sprite && sprite->type == BasicSprite::Type::Filled) {
        sprite->invert = sign() < 0;
        sprite->setFillAmount(value_);
        return;
    }
    // Scales from fullSize_, not the present size, so repeated shows don't shrink the widget
    // further.
    const auto size = static_cast<std::int32_t>(std::lround(fullSize_ * value_));
    if (horizontal())
        w->setWidth(size);
    else
        w->setHeight(size);
}

void Slider::onDrag(const Vector2& delta) {
    const float s = span();
    // A scroll bar with barSize 1 has no span, which would divide by zero.
    if (s <= 0) return;
    // Over a span of 200, right to left, a delta.x of -20 adds 0.1.
    setValue(value() + sign() * (horizontal() ? delta.x : delta.y) / s);
}

void ScrollBar::setBarSize(float size) {
    barSize_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    // The value stays, so onChange doesn't run, but the thumb moves because span() depends on
    // barSize_.
    show();
}

void ScrollBar::show() {
    Widget* w = foreground();
    if (!w || !w->node()) return;
    // With full size 200, barSize 0.25 and value 0.5, the thumb is 50 long and sits at 0.5 x 150 =
    // 75, or -75 against the axis.
    const auto size = static_cast<std::int32_t>(std::lround(fullSize() * barSize_));
    const float along = sign() * value() * span();
    Node& thumb = *w->node();
    const Float3 p = thumb.localPosition();
    if (horizontal()) {
        w->setWidth(size);
        thumb.setLocalPosition({along, p.y, p.z});
    } else {
        w->setHeight(size);
        thumb.setLocalPosition({p.x, along, p.z});
    }
}

// ---- What scripts see. ----

namespace {
constexpr std::u16string_view kFillNames[] = {u"LeftToRight", u"RightToLeft", u"BottomToTop",
                                              u"TopToBottom"};
}  // namespace

const HostType& hostEnumType(ProgressBar::FillDirection) {
    static const HostType type = describeEnum<ProgressBar::FillDirection, kFillNames>(
        u"Engine.UI", u"ProgressBar+FillDirection");
    return type;
}

const HostType& ProgressBar::staticType() {
    static const HostType type =
        describe<ProgressBar>(u"Engine.UI", u"ProgressBar", [](TypeBuilder<ProgressBar>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .property(u"value", &ProgressBar::value, &ProgressBar::setValue)
                .property(u"numberOfSteps", &ProgressBar::numberOfSteps,
                          &ProgressBar::setNumberOfSteps)
                .property(u"fillDirection", &ProgressBar::fillDirection,
                          &ProgressBar::setFillDirection)
                .property(
                    u"foregroundWidget",
                    [](const ProgressBar& p) { return Ref<Widget>(p.foreground()); },
                    [](ProgressBar& p, Widget* w) { p.setForeground(w); })
                .property(u"fullSize", &ProgressBar::fullSize);
        });
    return type;
}

const HostType& Slider::staticType() {
    static const HostType type = describe<Slider>(
        u"Engine.UI", u"Slider",
        [](TypeBuilder<Slider>& b) { b.guard(&requireMainThread).base<ProgressBar>().ctor<>(); });
    return type;
}

const HostType& ScrollBar::staticType() {
    static const HostType type =
        describe<ScrollBar>(u"Engine.UI", u"ScrollBar", [](TypeBuilder<ScrollBar>& b) {
            b.guard(&requireMainThread)
                .base<Slider>()
                .ctor<>()
                .property(u"barSize", &ScrollBar::barSize, &ScrollBar::setBarSize);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ProgressBar::staticType())
ZOKA_DESCRIBE_AT_START(Slider::staticType())
ZOKA_DESCRIBE_AT_START(ScrollBar::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ProgressBar::FillDirection{}))

}  // namespace zoka::engine::ui
