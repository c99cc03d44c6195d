// Loading by name from the registered bundles and the built-in resources,
// and the placement of instances under a parent.

#include <array>

#include "assets/messages.h"
#include "assets/names.h"
#include "assets/presentation_hooks.h"
#include "assets/resource_manager.h"
#include "engine/engine.h"
#include "engine/sound_clip.h"
#include "shell/main.h"

namespace zoka {
namespace {

using AssetKind = ResourceManager::AssetKind;

// The folders the synchronous effect loader tries after the bundles.
constexpr std::array<std::string_view, 8> kEffectFolders = {
    "Effect/",          "Effect/skill-eff/",        "Effect/UI-eff/",     "Effect/Other-eff/",
    "Effect/wuqi-eff/", "Effect/Create Character/", "Effect/A_Fenlo_uv/", "Effect/choubaobao/"};

// Callers test the result, so a path with no resource is no failure here and is not logged.
Ref<engine::Node> builtInTemplate(std::string_view path) {
    return engine::Engine::running().content().load<engine::Node>(path);
}

}  // namespace

// A miss returns an empty reference without a log line; telling the user is left to the callers.
// For example, "Fire" as an Effect is looked up as "fire" in the bundles and as "Effect/Fire" in
// the built-in resources.
Ref<Object> ResourceManager::Load(std::string_view fileName, AssetKind kind, const HostType& type) {
    // 1. The single-bundle kinds and the count have no lookup.
    if (kind == AssetKind::Cs || kind == AssetKind::Csv || kind >= AssetKind::MAX) return {};
    engine::Content& content = engine::Engine::running().content();
    // 2.-4. Extra bundles, then normal ones, by the lower-cased name.
    const std::string lower = assets::lowerName(fileName);
    // `false` selects the extra lists, so an asset in an extra bundle hides one of the same name
    // in a normal bundle.
    for (bool bNormal : {false, true}) {
        // The list is a copy made under the registry lock, so the lock is not held while assets
        // load, and the references keep the bundles alive if the registry list is cleared
        // meanwhile.
        for (const Ref<engine::Bundle>& b : GetAssetBundles(kind, bNormal)) {
            if (!b->contains(lower)) continue;
            // A bundle that has the name but yields nothing of this type does not end the search;
            // the next bundle is tried.
            if (Ref<Object> found = content.loadFromBundle(*b, lower, type)) return found;
        }
    }
    // 5. The built-in resource under the kind's folder, the name as written.
    return content.load(assets::joined(KindName(kind), "/", fileName), type);
}

// Neither refuses an empty name nor logs a miss, since LoadFuBen takes an empty result as the sign
// to try its own folder.
Ref<engine::Node> ResourceManager::LoadInterface(std::string_view fileName) {
    return refCast<engine::Node>(Load(fileName, AssetKind::Interface, engine::Node::staticType()));
}

Ref<Object> ResourceManager::LoadSound(std::string_view fileName) {
    if (fileName.empty()) {
        assets::logWarning(assets::msg::kSoundNameMissing);
        return {};
    }
    return Load(fileName, AssetKind::Sound, engine::SoundClip::staticType());
}

// Returns the shared template, not an instance; placing a copy in the world is left to the caller.
Ref<engine::Node> ResourceManager::LoadActor(std::string_view fileName) {
    if (fileName.empty()) {
        assets::logWarning(assets::msg::kActorNameMissing);
        return {};
    }
    Ref<engine::Node> templ =
        refCast<engine::Node>(Load(fileName, AssetKind::Actor, engine::Node::staticType()));
    if (!templ) {
        assets::logError(assets::joined(assets::msg::kCannotLoadActor, fileName));
        return {};
    }
    // On the template itself, so that every copy carries one.
    assets::ensureSkeletonLayer(*templ);
    return templ;
}

engine::Node* ResourceManager::LoadFuBen(std::string_view fileName, engine::Node* tParent,
                                         const engine::Float3& pos, float scale, float fDestroyTime,
                                         bool bFlip) {
    if (fileName.empty()) {
        assets::logWarning(assets::msg::kFuBenNameMissing);
        return nullptr;
    }
    // Interface bundles and the "Interface/" folder come first, the dungeon folder last.
    Ref<engine::Node> templ = LoadInterface(fileName);
    if (!templ) templ = builtInTemplate(assets::joined("Interface/Atlas/FuBenPrefabs/", fileName));
    if (!templ) {
        assets::logError(assets::joined(assets::msg::kFuBenLoad, fileName, assets::msg::kFailed));
        return nullptr;
    }
    // Place reports a failure as null, so a failed copy is logged with a different text than a
    // failed load.
    engine::Node* go = Place(*templ, tParent, pos, scale, fDestroyTime, bFlip);
    if (!go)
        assets::logError(
            assets::joined(assets::msg::kFuBenInstantiate, fileName, assets::msg::kFailed));
    return go;
}

engine::Node* ResourceManager::LoadEffect(std::string_view fileName, engine::Node* tParent,
                                          const engine::Float3& pos, float scale,
                                          float fDestroyTime, bool bFlip) {
    // The name "0" counts as no effect, just like an empty one.
    if (fileName.empty() || fileName == "0") {
        assets::logWarning(assets::msg::kEffectNameMissing);
        return nullptr;
    }
    Ref<engine::Node> templ =
        refCast<engine::Node>(Load(fileName, AssetKind::Effect, engine::Node::staticType()));
    // Stops at the first folder that has the effect. "fire" is tried as "Effect/fire", then
    // "Effect/skill-eff/fire", and so on; the order decides which one wins when two folders share
    // a name.
    for (std::size_t i = 0; !templ && i < kEffectFolders.size(); ++i)
        templ = builtInTemplate(assets::joined(kEffectFolders[i], fileName));
    if (!templ) {
        assets::logError(assets::joined(assets::msg::kEffectLoad, fileName, assets::msg::kFailed));
        return nullptr;
    }
    engine::Node* go = Place(*templ, tParent, pos, scale, fDestroyTime, bFlip);
    if (!go) {
        assets::logError(
            assets::joined(assets::msg::kEffectInstantiate, fileName, assets::msg::kFailed));
        return nullptr;
    }
    // Added to the instance, unlike in LoadActor, so the loaded template stays as it was.
    assets::ensureSkeletonLayer(*go);
    return go;
}

// Null is tested first because `alive` is read through the pointer; a non-null pointer must
// therefore still refer to a Node object.
bool ResourceManager::IsTransformDestoryed(const engine::Node* t) noexcept {
    return t == nullptr || !t->alive();
}

// Copies the template into the world and applies the parent, scale, position and life time in that
// order. An exception derived from std::exception in any of these steps becomes a null result,
// which the loaders log.
engine::Node* ResourceManager::Place(const engine::Node& templ, engine::Node* tParent,
                                     const engine::Float3& pos, float scale, float fDestroyTime,
                                     bool bFlip) {
    try {
        engine::World& world = engine::Engine::running().world();
        // 1.-2. At (0, 0, -5), then handed to the parent keeping its world values.
        engine::Node& go = world.instantiate(templ, engine::Float3{0.0f, 0.0f, -5.0f});
        // Must come before the scale and position: keeping the world values recomputes the local
        // ones, which would undo values set earlier. A null or dead parent is skipped and the
        // instance is still placed.
        if (!IsTransformDestoryed(tParent)) go.setParent(tParent, true);
        // 3. The flip mirrors x.
        go.setLocalScale({bFlip ? -scale : scale, scale, 1.0f});
        // 4. A prefab offset wins over the given position.
        std::optional<engine::Float3> offset;
        // The hook may be null when another set is installed, and may answer with nothing; in both
        // cases `pos` is used.
        if (auto hook = assets::presentationHooks().prefabOffset) offset = hook(go);
        go.setLocalPosition(offset.value_or(pos));
        // 5.
        if (fDestroyTime > 0.0f) Main::DestoryDelay(&go, fDestroyTime);
        return &go;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace zoka
