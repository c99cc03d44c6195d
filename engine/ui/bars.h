#pragma once
// Bars: a value from 0 to 1 shown by a foreground widget.
//
//   ProgressBar  the value, snapped to numberOfSteps (2 or more) when set;
//                a change shows it and runs the wired calls with the new
//                value. A filled sprite shows it as its fill amount
//                (inverted for right-to-left and top-to-bottom), any other
//                foreground as its size along the fill direction, out of
//                the full size it had when it became the foreground.
//   Slider       a drag along the fill direction moves the value by the
//                movement over the full size
//   ScrollBar    a slider whose thumb is barSize of the full size and
//                slides over the rest: its node sits value x (1 - barSize)
//                x full size along the direction

#include <cstdint>
#include <vector>

#include "engine/ui/behaviour_call.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {

class ProgressBar : public PointerBehaviour {
    ZOKA_HOST_CLASS(ProgressBar)

public:
    enum class FillDirection : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::vector<BehaviourCall> onChange;

    Ref<Attachment> clone() const override { return make<ProgressBar>(*this); }
    void remapRefs(const CloneMap& map) override;

    float value() const noexcept { return value_; }
    void setValue(float v);
    std::int32_t numberOfSteps() const noexcept { return steps_; }
    void setNumberOfSteps(std::int32_t n);
    FillDirection fillDirection() const noexcept { return direction_; }
    void setFillDirection(FillDirection d);
    Widget* foreground() const noexcept { return foreground_.get(); }
    void setForeground(Widget* w);
    // The foreground's size along the direction when it was set (or when
    // the direction turned to the other axis).
    float fullSize() const noexcept { return fullSize_; }

protected:
    bool horizontal() const noexcept;
    // +1 when the value grows with x or y, -1 against it.
    float sign() const noexcept;
    virtual void show();

private:
    // The foreground's size along the direction, as it stands.
    void measure();

    float value_ = 1.0f;
    std::int32_t steps_ = 0;
    FillDirection direction_ = FillDirection::LeftToRight;
    Ref<Widget> foreground_;
    float fullSize_ = 0;
};

class Slider : public ProgressBar {
    ZOKA_HOST_CLASS(Slider)

public:
    Ref<Attachment> clone() const override { return make<Slider>(*this); }

protected:
    // The distance that moves the value from 0 to 1.
    virtual float span() const { return fullSize(); }
    void onDrag(const Vector2& delta) override;
};

class ScrollBar : public Slider {
    ZOKA_HOST_CLASS(ScrollBar)

public:
    Ref<Attachment> clone() const override { return make<ScrollBar>(*this); }

    float barSize() const noexcept { return barSize_; }
    // Clamped to 0..1.
    void setBarSize(float size);

protected:
    float span() const override { return fullSize() * (1 - barSize_); }
    void show() override;

private:
    float barSize_ = 1.0f;
};

const HostType& hostEnumType(ProgressBar::FillDirection);

}  // namespace zoka::engine::ui
