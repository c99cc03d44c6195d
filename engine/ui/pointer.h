#pragma once
// PointerBehaviour: the base of the toolkit's components that react to the
// pointer events the toolkit camera sends to the node hit (engine/ui/events.h):
// "OnHover" and "OnPress" with their flag, "OnClick", "OnDrag" with the
// pointer's movement. Each arrives as a message by name, so a component
// reacts in the same order as the node's other behaviours.
//
// PlayTrigger names the event a component that plays something reacts to.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

enum class PlayTrigger : std::int32_t {
    OnClick,
    OnHover,
    OnPress,
    OnHoverTrue,
    OnHoverFalse,
    OnPressTrue,
    OnPressFalse,
};

// Whether a trigger fires on a hover (`hover`) or press event with `flag`.
bool firesOn(PlayTrigger trigger, bool hover, bool flag) noexcept;

class PointerBehaviour : public Behaviour {
public:
    const BehaviourTable& table() const override;

protected:
    PointerBehaviour() = default;
    PointerBehaviour(const PointerBehaviour&) = default;

    virtual void onHover(bool /*over*/) {}
    virtual void onPress(bool /*down*/) {}
    virtual void onClick() {}
    virtual void onDrag(const Vector2& /*delta*/) {}

private:
    void hoverMessage(const Var& over);
    void pressMessage(const Var& down);
    void clickMessage();
    void dragMessage(const Var& delta);
};

const HostType& hostEnumType(PlayTrigger);

}  // namespace zoka::engine::ui
