#pragma once
// Two effect behaviours of the templates:
//
//   TextureDissolutionEffect  shows a built-in picture on the node's sprite
//                             renderer and moves the dissolve progress
//                             ("_Progress" of the renderer's shared material,
//                             so every user of it changes) toward 1 at
//                             `Speed` a second, or back toward 0 by the
//                             fraction frame time x `Speed` of what is left
//   LoadEffect                an effect holder: loads its effect when
//                             enabled, and may drop it when disabled

#include <string>

#include "core/collections.h"
#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/render.h"

namespace zoka {

class TextureDissolutionEffect : public engine::Behaviour {
    ZOKA_HOST_CLASS(TextureDissolutionEffect)

public:
    static constexpr std::string_view kProgress = "_Progress";

    float Speed = 0.0f;

    TextureDissolutionEffect() = default;
    // The copy has the speed only; it takes its renderer when it starts.
    TextureDissolutionEffect(const TextureDissolutionEffect& other)
        : Behaviour(other), Speed(other.Speed) {}
    Ref<engine::Attachment> clone() const override { return make<TextureDissolutionEffect>(*this); }

    // Shows "Image/" + path + "/" + fileName (with ".png" and ".jpg" taken
    // out) and starts from progress 0 when dissolving, else 1. The node, or
    // none when the picture is missing (the progress is set either way).
    engine::Node* SetTextureName(std::string_view path, std::string_view fileName, bool isDissolve);

    const Ref<engine::Material>& sharedMaterial() const noexcept { return mSharedMaterial; }
    bool dissolving() const noexcept { return mIsDissolve; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    Ref<engine::SpriteDrawable> mSpriteRenderer;
    bool mIsDissolve = false;
    Ref<engine::Material> mSharedMaterial;
};

class LoadEffect : public engine::Behaviour {
    ZOKA_HOST_CLASS(LoadEffect)

public:
    LoadEffect();
    // The copy holds no loaded effect.
    LoadEffect(const LoadEffect& other);
    Ref<engine::Attachment> clone() const override { return make<LoadEffect>(*this); }

    std::string effectName;
    engine::Float3 effectPos;
    float effectScale = 1.0f;
    float effectDestroyTime = 0.0f;
    bool effectFlip = false;
    bool effectDestroyAfterDisable = false;
    // The loaded effect: a null entry while the load runs.
    Ref<List> goEffects;

    // The local scale of the loaded effect, when there is one.
    void ChangeEffectScale(const engine::Float3& scale);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The first entry when it is a live effect.
    engine::Node* loaded() const;
};

}  // namespace zoka
