#pragma once
// The message texts of the render stages, the layering and effect
// behaviours, the screen adaptation and screen effects, and the game's own
// tweens. Texts that take a detail are followed (or preceded) by it directly.

#include <string_view>

namespace zoka::assets::msg {

// ---- Render stages. ----
inline constexpr std::string_view kStagesFull = "RenderTextureRoot:is max";
inline constexpr std::string_view kStageLoadFailed = "RenderTextureRoot:Load faild";
inline constexpr std::string_view kStageInstantiateFailed = "RenderTextureRoot:Instantiate faild";
inline constexpr std::string_view kOneParticleStage = "RenderTextureRoot:only show 1";

// ---- Dissolving sprites (the colon is U+FF1A). ----
inline constexpr std::u16string_view kDissolvePath = u"path\uff1a";

// ---- Screen effects; the object's name comes first. ----
inline constexpr std::string_view kNoClipPanel = "Cann't find the right UIPanel";
inline constexpr std::string_view kNoNeedToClip = "Don't need to clip";
inline constexpr std::string_view kNoAnimation = " not has Animation";
inline constexpr std::string_view kTimeScaleLists = "times.Count != scales.Count";

// ---- Tweens. ----
inline constexpr std::u16string_view kNumberSpriteNeeds =
    u"TweenNumberSprite needs an UISprite and UIGrid to work with";

}  // namespace zoka::assets::msg
