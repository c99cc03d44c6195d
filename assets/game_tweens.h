#pragma once
// The game's own tweens on the toolkit's tween base: their node on a circle
// or turning, the fill amount of the sprite on their node, and a number
// counted in the label on their node.
// Each finds its widget once; without one it logs an error and disables
// itself, and its updates change nothing. The starters take or add the
// tween, set its ends, and with a duration of 0 or less land on the end at
// once, disabled.

#include <cstdint>
#include <string>

#include "engine/float3.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"

namespace zoka {

// Angle 0 is the top of the circle, center + (0, radius, radius / 10);
// positive angles run clockwise, 360 a full turn. Not seen by scripts.
class TweenCirclePosition : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenCirclePosition)

public:
    float radius = 100.0f;
    engine::Float3 center;
    float from = 0.0f;
    float to = 360.0f;

    Ref<engine::Attachment> clone() const override { return make<TweenCirclePosition>(*this); }
    // Places the node at `from` and runs to `to`.
    static TweenCirclePosition& begin(engine::Node& node, float duration, float from, float to);
    // The local position at `degrees`.
    engine::Float3 positionAt(float degrees) const;

protected:
    void onUpdate(float factor, bool finished) override;
};

// The node's local Euler angles from `from` to `to`, the factor clamped.
class TweenEulerAngle : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenEulerAngle)

public:
    engine::Float3 from;
    engine::Float3 to;

    Ref<engine::Attachment> clone() const override { return make<TweenEulerAngle>(*this); }
    // From the current angles to `angles`.
    static TweenEulerAngle& begin(engine::Node& node, float duration, const engine::Float3& angles);

protected:
    void onUpdate(float factor, bool finished) override;
};

class TweenFillAmount : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenFillAmount)

public:
    float from = 1.0f;
    float to = 0.0f;

    Ref<engine::Attachment> clone() const override { return make<TweenFillAmount>(*this); }
    // From the sprite's fill amount to `target`.
    static TweenFillAmount& begin(engine::Node& node, float duration, float target);

    engine::ui::SpriteWidget* spriteSource();
    float fillAmount();
    void setFillAmount(float value);

protected:
    // to x f + (1 - f) x from, not clamped: an overshooting easing fills
    // beyond 0..1.
    void onUpdate(float factor, bool finished) override;

private:
    bool looked_ = false;
    engine::ui::SpriteWidget* source_ = nullptr;
};

class TweenNumber : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenNumber)

public:
    std::u16string prefix = u"+";
    std::u16string suffix;
    std::int32_t from = 0;
    std::int32_t to = 100;

    Ref<engine::Attachment> clone() const override { return make<TweenNumber>(*this); }
    // Sets only `to`.
    static TweenNumber& begin(engine::Node& node, float duration, std::int32_t to);

    // The number shown at factor f: the ceiling of (1 - f) x from + to x f,
    // computed in binary32 as the fields are floats where the scripts
    // expect them, held in the int range.
    static std::int32_t numberAt(std::int32_t from, std::int32_t to, float factor);

    engine::ui::Label* labelSource();
    std::u16string labelText();
    void setLabelText(std::u16string text);

protected:
    void onUpdate(float factor, bool finished) override;

private:
    bool looked_ = false;
    engine::ui::Label* source_ = nullptr;
};

}  // namespace zoka
