#pragma once
// Fitting the interface to the phone's screen:
//
//   PanelFixFullSrceen     stretches a full-screen picture across screens
//                          wider than the picture, in x only
//   PanelOffsetIphoneX     moves an element 50 units away from a notch
//   PanelOffSetEqualScale  holds a design size, and does nothing with it

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/vectors.h"

namespace zoka {

class PanelFixFullSrceen : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelFixFullSrceen)

public:
    // The aspect assumed without a picture (57/32, not 16/9).
    static constexpr float kDefaultAspect = 1.78125f;
    // Frames that wait for the texture widget's picture before giving up.
    static constexpr int kMaxLooks = 300;

    Ref<engine::Attachment> clone() const override { return make<PanelFixFullSrceen>(*this); }

protected:
    // On a landscape screen with the picture known (or no texture widget),
    // adjusts at once; otherwise waits for both, a look a frame.
    void onStart() override;

private:
    engine::Routine waitAndAdjust();
    // When the screen is at least as wide as the picture, the x scale grows
    // by (screen aspect) / (picture aspect).
    void adjust();
};

class PanelOffsetIphoneX : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelOffsetIphoneX)

public:
    static constexpr float fOffset = 50.0f;
    // -1 not asked yet, 0 no notch, 1 notch.
    static inline std::int32_t mIsLiuHai = -1;

    bool isLeft = true;

    Ref<engine::Attachment> clone() const override { return make<PanelOffsetIphoneX>(*this); }

    // Asks the phone once a process; any failure answers no notch.
    static bool isLiuHai();

protected:
    // On a notched screen: x moves by +50 when `isLeft`, else by -50.
    void onStart() override;
};

class PanelOffSetEqualScale : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelOffSetEqualScale)

public:
    engine::Vector2 m_DefaultSize{1560.0f, 720.0f};

    Ref<engine::Attachment> clone() const override { return make<PanelOffSetEqualScale>(*this); }
};

}  // namespace zoka
