#pragma once
// The game's own tweens on the toolkit's tween base: their node on a circle
// or turning, the fill amount of the sprite on their node, the dissolve
// value of a skeleton's material, and a number counted in the label on
// their node or in a row of digit sprites.
// Each finds its widget once; without one it logs an error and disables
// itself, and its updates change nothing. The starters take or add the
// tween, set its ends, and with a duration of 0 or less land on the end at
// once, disabled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/float3.h"
#include "engine/render.h"
#include "engine/ui/layout.h"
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

    TweenFillAmount() = default;
    // The copy looks its own sprite up.
    TweenFillAmount(const TweenFillAmount& other) : Tween(other), from(other.from), to(other.to) {}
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

    TweenNumber() = default;
    // The copy looks its own label up.
    TweenNumber(const TweenNumber& other)
        : Tween(other),
          prefix(other.prefix),
          suffix(other.suffix),
          from(other.from),
          to(other.to) {}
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

// The dissolve value ("_LightPower") of the first material of the first
// skeleton below the tween, looked up on the first write only. The material
// is shared: every renderer that uses it changes with it. Without one,
// writes change nothing and reads give 3.
class TweenMaterialDissolve : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenMaterialDissolve)

public:
    static constexpr std::string_view kLightPower = "_LightPower";
    // The content's skeleton dissolve shader, which has "_LightPower".
    static constexpr std::string_view kDissolveShader = "Skeleton/Dissolve";
    static constexpr float kNoMaterial = 3.0f;

    float from = 3.0f;
    float to = 3.0f;
    bool mCached = false;
    Ref<engine::Material> mMat;

    TweenMaterialDissolve() = default;
    // The copy looks its material up again.
    TweenMaterialDissolve(const TweenMaterialDissolve& other)
        : Tween(other), from(other.from), to(other.to) {}
    Ref<engine::Attachment> clone() const override { return make<TweenMaterialDissolve>(*this); }
    // From the current value to `toValue`, after `delay`.
    static TweenMaterialDissolve& begin(engine::Node& node, float duration, float toValue,
                                        float delay);

    float value() const;
    void setValue(float value);
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    // from + (to - from) x f, f clamped to 0..1.
    void onUpdate(float factor, bool finished) override;
};

// A number in a row of digit sprites named prefix + digit, laid out by the
// grid on the tween's node. The sprites are all those below the tween
// (inactive ones too), in hierarchy order, found on first use and then
// hidden; a number shows its first digits on the first sprites (a sprite
// for each digit, as many as there are), the others hidden.
class TweenNumberSprite : public engine::ui::Tween {
    ZOKA_HOST_CLASS(TweenNumberSprite)

public:
    std::u16string prefix = u"num";
    std::int32_t from = 0;
    std::int32_t to = 100;

    TweenNumberSprite() = default;
    // The copy finds its own sprites.
    TweenNumberSprite(const TweenNumberSprite& other)
        : Tween(other), prefix(other.prefix), from(other.from), to(other.to) {}
    Ref<engine::Attachment> clone() const override { return make<TweenNumberSprite>(*this); }
    // Sets only `to`.
    static TweenNumberSprite& begin(engine::Node& node, float duration, std::int32_t to);

    // Empty, after the error and with the tween disabled, without sprites or grid.
    const std::vector<Ref<engine::ui::SpriteWidget>>& spriteSource();
    std::int32_t currentNumber() const noexcept { return mCurrentNumer; }
    void setCurrentNumber(std::int32_t v);

protected:
    // The number of TweenNumber::numberAt, shown when it changed.
    void onUpdate(float factor, bool finished) override;

private:
    bool looked_ = false;
    std::vector<Ref<engine::ui::SpriteWidget>> mSource;
    Ref<engine::ui::WidgetGrid> mGrid;
    std::int32_t mCurrentNumer = 0;
};

}  // namespace zoka
