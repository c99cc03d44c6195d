#pragma once
// Screen effects that templates carry:
//
//   GaussianBlur        a blurred snapshot of the screen fading in behind a
//                       popup, with the CPU scale and blur of a texture
//   ClipPanelTest       clips the particle effects below a soft-clipping
//                       panel to its area, twice a second
//   AnimationIgronTime  plays a legacy clip on real time, so it goes on
//                       while the game's time scale is 0
//   TimeScaleCtrl       a timed sequence of global time scales, counted on
//                       unscaled time from its reset
//   ParabolaScript      throws its node along a parabola for a while

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/texture.h"
#include "engine/ui/layout.h"
#include "engine/vectors.h"

namespace zoka {

class GaussianBlur : public engine::Behaviour {
    ZOKA_HOST_CLASS(GaussianBlur)

public:
    static constexpr bool useAlpha = true;
    static constexpr std::string_view kCaptureShader = "Unlit/Transparent Colored";
    static constexpr std::string_view kBlurShader = "Fenlo/GaussianBlur";

    Ref<engine::Attachment> clone() const override { return make<GaussianBlur>(*this); }
    const engine::BehaviourTable& table() const override;

    // A 24-bit texture of the whole screen, as it shows now.
    static Ref<engine::Texture2> GetTexture();
    // Every scale-th pixel in both directions (scale at least 1).
    static Ref<engine::Texture2> ScaleTexture(const engine::Texture2& source, std::int32_t scale);
    // The fixed 3 x 3 blur; a neighbour outside the texture counts as the
    // weighted centre (0.18 x the pixel), so edges are not normalised.
    static Ref<engine::Texture2> BlurTexture(const engine::Texture2& source);

    // Replaces the node's texture widget by one showing the screen through
    // the blur shader, and fades it in over 0.5 s.
    engine::Routine CorFadeIn();

protected:
    void onEnable() override;
};

class ClipPanelTest : public engine::Behaviour {
    ZOKA_HOST_CLASS(ClipPanelTest)

public:
    static constexpr float ClipInterval = 0.5f;
    static constexpr std::string_view kArea = "_Area";

    Ref<engine::Attachment> clone() const override { return make<ClipPanelTest>(*this); }

    // (left, bottom, right, top) of the panel's clip region in world units;
    // zeros without a panel.
    engine::Vector4 CalcClipArea() const;
    // The area goes to "_Area" of the own material of every active particle
    // system and UV-scrolling effect below the node.
    void Clip();

protected:
    void onStart() override;

private:
    engine::Routine repeatClip();

    Ref<engine::ui::Panel> m_targetPanel;
};

class AnimationIgronTime : public engine::Behaviour {
    ZOKA_HOST_CLASS(AnimationIgronTime)

public:
    std::string clipName;

    Ref<engine::Attachment> clone() const override { return make<AnimationIgronTime>(*this); }

    // Plays the clip; unless `useTimeScale`, moves it at the end of every
    // frame by the real time passed, wrapping a loop and ending otherwise.
    static engine::Routine PlayIgronAnimation(Ref<engine::ClipPlayer> ani, std::string clipName,
                                              bool useTimeScale);

protected:
    void onStart() override;
};

class TimeScaleCtrl : public engine::Behaviour {
    ZOKA_HOST_CLASS(TimeScaleCtrl)

public:
    struct TimeScaleInfo {
        float fTime = 0.0f;
        float fScale = 0.0f;
    };

    // A negative value leaves the time scale alone.
    float org = -1.0f;
    float afterDestroy = -1.0f;
    std::vector<float> times;
    std::vector<float> scales;
    bool resetWhileOnEnable = false;
    std::vector<TimeScaleInfo> mTimeScales;
    float mDelta = 0.0f;

    Ref<engine::Attachment> clone() const override { return make<TimeScaleCtrl>(*this); }

    // Starts the steps again from the lists; lists of different lengths
    // are refused with an error and the steps stay as they were.
    void Reset();

protected:
    void onWake() override;
    void onEnable() override;
    // At most one step a frame; step times count from the reset.
    void onFrame() override;
    void onDestroy() override;
};

class ParabolaScript : public engine::Behaviour {
    ZOKA_HOST_CLASS(ParabolaScript)

public:
    float g = -98.0f;
    engine::Float3 speed{0.0f, 100.0f, 0.0f};
    float duration = 1.0f;
    float timeScale = 1.0f;
    float mDeltaTime = 0.0f;
    engine::Float3 mStartPosition;

    Ref<engine::Attachment> clone() const override { return make<ParabolaScript>(*this); }

protected:
    void onWake() override;
    // Scaled time x `timeScale`, up to `duration`: start + speed t + (0, g t^2 / 2, 0).
    void onFrame() override;
};

}  // namespace zoka
