/*
 * Pointer messages arrive here by name and leave as calls of the virtual handlers. The table ties
 * a name to a private method, which unpacks the argument and calls the handler only while the
 * component is active and enabled. The trigger test and the enum's script names stand apart from
 * that path.
 */
#include "engine/ui/pointer.h"

#include "engine/engine.h"
#include "engine/enum_binding.h"

namespace zoka::engine::ui {

// A hover with a false flag fires OnHover and OnHoverFalse. OnClick matches neither branch, so a
// click has to be tested for separately.
bool firesOn(PlayTrigger trigger, bool hover, bool flag) noexcept {
    using T = PlayTrigger;
    if (hover) return trigger == T::OnHover || trigger == (flag ? T::OnHoverTrue : T::OnHoverFalse);
    return trigger == T::OnPress || trigger == (flag ? T::OnPressTrue : T::OnPressFalse);
}

const BehaviourTable& PointerBehaviour::table() const {
    static const BehaviourTable t = BehaviourTable::Builder<PointerBehaviour>()
                                        .message("OnHover", &PointerBehaviour::hoverMessage)
                                        .message("OnPress", &PointerBehaviour::pressMessage)
                                        .message("OnClick", &PointerBehaviour::clickMessage)
                                        .message("OnDrag", &PointerBehaviour::dragMessage)
                                        .build();
    return t;
}

void PointerBehaviour::hoverMessage(const Var& over) {
    if (isActiveAndEnabled()) onHover(over.asBool());
}

void PointerBehaviour::pressMessage(const Var& down) {
    if (isActiveAndEnabled()) onPress(down.asBool());
}

void PointerBehaviour::clickMessage() {
    if (isActiveAndEnabled()) onClick();
}

void PointerBehaviour::dragMessage(const Var& delta) {
    const Vector2* d = delta.as<Vector2>();
    // A payload that is not a Vector2 gives null here, and the drag is dropped.
    if (d && isActiveAndEnabled()) onDrag(*d);
}

namespace {
// Kept in enumerator order, OnClick (0) to OnPressFalse (6).
constexpr std::u16string_view kPlayTriggerNames[] = {
    u"OnClick",      u"OnHover",     u"OnPress",     u"OnHoverTrue",
    u"OnHoverFalse", u"OnPressTrue", u"OnPressFalse"};
}  // namespace

const HostType& hostEnumType(PlayTrigger) {
    static const HostType type =
        describeEnum<PlayTrigger, kPlayTriggerNames>(u"Engine.UI", u"PlayTrigger");
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(PlayTrigger{}))

}  // namespace zoka::engine::ui
