/*
 * Implements a dissolve effect driven by a material value and a holder that loads an effect node
 * on demand. For the dissolve, SetTextureName chooses picture, direction and starting progress,
 * and onFrame then moves the progress on the same shared material. The holder uses its `goEffects`
 * list as its state: empty means a load may start, and an entry means one is running or done.
 */
#include "assets/effect_behaviours.h"

#include <algorithm>
#include <cmath>

#include "assets/presentation_messages.h"
#include "assets/resource_manager.h"
#include "assets/vector_boxing.h"
#include "core/binder.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {

using engine::Node;

namespace {

// Cuts out matches wherever they stand, not just at the end: "a.png.b" becomes "a.b". `what` must
// not be empty, or the loop would match at the same place forever.
void eraseAll(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

}  // namespace

// ---- TextureDissolutionEffect ----------------------------------------------------

void TextureDissolutionEffect::onStart() {
    // Until this has run, SetTextureName has no renderer to put a picture on, though it still sets
    // the progress.
    mSpriteRenderer = Ref<engine::SpriteDrawable>(node()->attachment<engine::SpriteDrawable>());
}

Node* TextureDissolutionEffect::SetTextureName(std::string_view path, std::string_view fileName,
                                               bool isDissolve) {
    mIsDissolve = isDissolve;
    std::string name(fileName);
    eraseAll(name, ".png");
    eraseAll(name, ".jpg");
    engine::writeLog(engine::LogSeverity::Warning,
                     std::u16string(assets::msg::kDissolvePath) + utf8ToUtf16(name));
    const Ref<engine::Texture2> texture =
        engine::Engine::running().content().load<engine::Texture2>("Image/" + std::string(path) +
                                                                   "/" + name);
    if (mSpriteRenderer && texture) {
        const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height()));
        mSpriteRenderer->setSprite(engine::Sprite::create(texture, whole, {0, 0}));
    }
    // Looked up as any drawable, apart from the sprite renderer above. If there is none, a
    // material found by an earlier call stays in use.
    if (auto* renderer = node()->attachment<engine::Drawable>())
        mSharedMaterial = renderer->sharedMaterial();
    if (mSharedMaterial) mSharedMaterial->setFloat(kProgress, isDissolve ? 0.0f : 1.0f);
    return texture ? node() : nullptr;
}

// Dissolving moves by a fixed step and lands on 1 once within a step: with Speed 2 and a frame of
// 0.05 s the step is 0.1, so 0.5 becomes 0.6 and 0.95 becomes 1. Going back takes a share of the
// rest: 1, 0.9, 0.81. The clamp keeps a long frame from passing below 0.
void TextureDissolutionEffect::onFrame() {
    if (!mSharedMaterial) return;
    const float d = static_cast<float>(engine::Engine::running().clock().deltaTime()) * Speed;
    const float progress = mSharedMaterial->getFloat(kProgress);
    float next;
    if (mIsDissolve)
        next = std::abs(1.0f - progress) <= d ? 1.0f : progress + (progress < 1.0f ? d : -d);
    else
        next = progress + (0.0f - progress) * std::clamp(d, 0.0f, 1.0f);
    mSharedMaterial->setFloat(kProgress, next);
}

// ---- LoadEffect ------------------------------------------------------------------

LoadEffect::LoadEffect() : goEffects(List::make(Node::staticType())) {}

// The copy gets a list of its own; sharing one would make its onEnable see the other's effect and
// load nothing.
LoadEffect::LoadEffect(const LoadEffect& other)
    : Behaviour(other),
      effectName(other.effectName),
      effectPos(other.effectPos),
      effectScale(other.effectScale),
      effectDestroyTime(other.effectDestroyTime),
      effectFlip(other.effectFlip),
      effectDestroyAfterDisable(other.effectDestroyAfterDisable),
      goEffects(List::make(Node::staticType())) {}

Node* LoadEffect::loaded() const {
    if (goEffects->size() == 0) return nullptr;
    Node* first = goEffects->at(0).as<Node>();
    return first && first->alive() ? first : nullptr;
}

void LoadEffect::onEnable() {
    // The entry of a running load counts too, so switching off and on during a load does not start
    // a second one.
    if (goEffects->size() != 0 || effectName.empty()) return;
    ResourceManager::LoadEffectAsync(goEffects.get(), effectName, node(), effectPos, effectScale,
                                     effectDestroyTime, effectFlip, nullptr, nullptr);
}

void LoadEffect::onDisable() {
    if (!effectDestroyAfterDisable) return;
    if (Node* effect = loaded()) {
        Main::DestoryDelay(effect, 0.0f);
        // Emptying the list lets the next onEnable load again. While the load is still running,
        // loaded gives null and the list is kept.
        goEffects->clear();
    }
}

// Applies to the present effect only; `effectScale`, used for the next load, is unchanged.
void LoadEffect::ChangeEffectScale(const engine::Float3& scale) {
    if (Node* effect = loaded()) effect->setLocalScale(scale);
}

// ---- Bindings --------------------------------------------------------------------

const HostType& TextureDissolutionEffect::staticType() {
    using T = TextureDissolutionEffect;
    static const HostType type =
        describe<T>(u"", u"TextureDissolutionEffect", [](TypeBuilder<T>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"Speed", &T::Speed)
                .method(u"SetTextureName",
                        [](T& t, std::u16string_view path, std::u16string_view fileName,
                           bool isDissolve) {
                            return Ref<Node>(t.SetTextureName(utf16ToUtf8(path),
                                                              utf16ToUtf8(fileName), isDissolve));
                        })
                .args(u"path", u"fileName", u"isDissolve");
        });
    return type;
}

const HostType& LoadEffect::staticType() {
    // Only the base is described here, so the description itself adds none of the effect fields.
    static const HostType type = describe<LoadEffect>(
        u"", u"LoadEffect", [](TypeBuilder<LoadEffect>& b) { b.base<engine::Behaviour>(); });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::TextureDissolutionEffect::staticType())
