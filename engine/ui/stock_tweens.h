#pragma once
// The toolkit's stock tweens: the scale, local position or local rotation
// (Euler degrees) of their node between two points, or between the
// transforms of two other nodes; the alpha, colour, width or height of the
// widget on their node; the volume of its sound source; the field of view
// or orthographic size of its camera. Each starter takes or adds the tween
// through `Tween::begin`, starts from the current value toward the given
// one, and with a duration of 0 or less lands on the end at once, disabled.
// Without the thing it drives on its node a tween changes nothing.

#include "engine/color.h"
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

class RotationTween : public Tween {
    ZOKA_HOST_CLASS(RotationTween)

public:
    Float3 from;
    Float3 to;

    Ref<Attachment> clone() const override { return make<RotationTween>(*this); }
    static RotationTween& begin(Node& node, float duration, const Float3& euler);
    void setStartToCurrentValue() override;
    void setEndToCurrentValue() override;

protected:
    void onUpdate(float factor, bool finished) override;
};

class ColourTween : public Tween {
    ZOKA_HOST_CLASS(ColourTween)

public:
    Color from = Color::white();
    Color to = Color::white();

    Ref<Attachment> clone() const override { return make<ColourTween>(*this); }
    static ColourTween& begin(Node& node, float duration, const Color& colour);
    // The colour of the widget, white without one.
    Color value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

// The width or height of the widget, rounded to whole pixels.
class WidthTween : public Tween {
    ZOKA_HOST_CLASS(WidthTween)

public:
    std::int32_t from = 100;
    std::int32_t to = 100;

    Ref<Attachment> clone() const override { return make<WidthTween>(*this); }
    static WidthTween& begin(Node& node, float duration, std::int32_t width);
    // The width of the widget, 0 without one.
    std::int32_t value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

class HeightTween : public Tween {
    ZOKA_HOST_CLASS(HeightTween)

public:
    std::int32_t from = 100;
    std::int32_t to = 100;

    Ref<Attachment> clone() const override { return make<HeightTween>(*this); }
    static HeightTween& begin(Node& node, float duration, std::int32_t height);
    std::int32_t value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

// From the local transform of one node to that of another; without `from`
// it starts where its node was when it began.
class TransformTween : public Tween {
    ZOKA_HOST_CLASS(TransformTween)

public:
    Ref<Node> from;
    Ref<Node> to;

    Ref<Attachment> clone() const override { return make<TransformTween>(*this); }
    void remapRefs(const CloneMap& map) override;
    static TransformTween& begin(Node& node, float duration, Node* to);

protected:
    void onUpdate(float factor, bool finished) override;

private:
    struct Pose {
        Float3 position, euler, scale;
    };
    Pose start_;
};

// The volume of the sound source on its node.
class VolumeTween : public Tween {
    ZOKA_HOST_CLASS(VolumeTween)

public:
    float from = 1.0f;
    float to = 1.0f;

    Ref<Attachment> clone() const override { return make<VolumeTween>(*this); }
    static VolumeTween& begin(Node& node, float duration, float volume);
    float value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

// The field of view (degrees) of the camera on its node.
class FovTween : public Tween {
    ZOKA_HOST_CLASS(FovTween)

public:
    float from = 60.0f;
    float to = 60.0f;

    Ref<Attachment> clone() const override { return make<FovTween>(*this); }
    static FovTween& begin(Node& node, float duration, float fieldOfView);
    float value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

class OrthoSizeTween : public Tween {
    ZOKA_HOST_CLASS(OrthoSizeTween)

public:
    float from = 1.0f;
    float to = 1.0f;

    Ref<Attachment> clone() const override { return make<OrthoSizeTween>(*this); }
    static OrthoSizeTween& begin(Node& node, float duration, float size);
    float value() const;
    void setStartToCurrentValue() override { from = value(); }
    void setEndToCurrentValue() override { to = value(); }

protected:
    void onUpdate(float factor, bool finished) override;
};

}  // namespace zoka::engine::ui
