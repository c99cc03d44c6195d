#pragma once
// The toolkit's stock tweens: the scale or the local position of their node
// between two points, and the alpha of the widget on their node. Each
// starter takes or adds the tween through `Tween::begin`, starts from the
// current value toward the given one, and with a duration of 0 or less
// lands on the end at once, disabled.

#include "engine/float3.h"
#include "engine/ui/tween.h"

namespace zoka::engine::ui {

class ScaleTween : public Tween {
    ZOKA_HOST_CLASS(ScaleTween)

public:
    Float3 from{1, 1, 1};
    Float3 to{1, 1, 1};

    Ref<Attachment> clone() const override { return make<ScaleTween>(*this); }
    static ScaleTween& begin(Node& node, float duration, const Float3& scale);
    void setStartToCurrentValue() override;
    void setEndToCurrentValue() override;

protected:
    void onUpdate(float factor, bool finished) override;
};

class PositionTween : public Tween {
    ZOKA_HOST_CLASS(PositionTween)

public:
    Float3 from;
    Float3 to;

    Ref<Attachment> clone() const override { return make<PositionTween>(*this); }
    static PositionTween& begin(Node& node, float duration, const Float3& position);
    void setStartToCurrentValue() override;
    void setEndToCurrentValue() override;

protected:
    void onUpdate(float factor, bool finished) override;
};

// Without a widget on its node the tween changes nothing.
class AlphaTween : public Tween {
    ZOKA_HOST_CLASS(AlphaTween)

public:
    float from = 1.0f;
    float to = 1.0f;

    Ref<Attachment> clone() const override { return make<AlphaTween>(*this); }
    static AlphaTween& begin(Node& node, float duration, float alpha);
    // The alpha of the widget, 1 without one.
    float value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

}  // namespace zoka::engine::ui
