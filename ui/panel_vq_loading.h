#pragma once
// The loading overlay on "Prefab/UI/PanelVQLoading": a bar that eases
// towards a limit the callers raise, and a background picture drawn at
// random from "LoginBg0.jpg" .. "LoginBg4.jpg" of the path "Login", never
// the same one twice in a row. One overlay is made on first use and then
// shown and hidden; each show starts the bar at 0.
//
// Late in each frame while shown: past its limit the overlay hides; else
// the bar moves by (limit - shown) x min(scaled frame time, 0.05) x speed
// (the factor held to 0..1), and hides at 0.99.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ui/widget.h"

namespace zoka {

class PanelVQLoading final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelVQLoading)

public:
    PanelVQLoading() = default;
    PanelVQLoading(const PanelVQLoading& other)
        : engine::Behaviour(other), texBg(other.texBg), processBarFront(other.processBarFront) {}
    Ref<engine::Attachment> clone() const override { return make<PanelVQLoading>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::TextureWidget> texBg;
    Ref<engine::ui::BasicSprite> processBarFront;

    static inline float loadingStep = 0.0f;
    static inline float loadingStepLimit = 0.0f;
    static inline float speed = 1.0f;
    static inline std::int32_t lastRandomIndex = -1;
    static inline Ref<PanelVQLoading> mSelfInstance;

    static constexpr std::int32_t kBackgrounds = 5;
    // Shows a picture of the content on the texture widget: the image
    // loader's, or a test's; none leaves the widget as it is.
    using PictureLoader = void (*)(engine::ui::TextureWidget& tex, std::string_view path,
                                   std::string_view fileName);
    static void loadContentPicture(engine::ui::TextureWidget& tex, std::string_view path,
                                   std::string_view fileName);
    static inline PictureLoader loadPicture = &loadContentPicture;

    static void ShowLoading();
    static void HideLoading();
    // A new background, while an overlay exists.
    static void ForceChangeBg();
    // Raises the limit, at most to 1.
    static void setLoadingStepIn(float v);
    // "shown/limit", each with two decimals.
    static std::u16string strPercent();
    static bool activeSelf();

    void onLateFrame() override;
    // Draws the next background.
    void onDisable() override;

private:
    static PanelVQLoading* live();
    void hide();
    void changeBg();
};

}  // namespace zoka
