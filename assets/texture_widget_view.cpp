/*
 * Puts pictures on texture widgets and lets routines that work on the same widget share one view.
 * A process-wide map finds the view by the widget's address but holds it weakly, so the caller of
 * of() must keep the pointer for the view to live on. Showing a look lets go of the old picture
 * first, then builds a new material for the next one.
 */
#include "assets/texture_widget_view.h"

#include <map>
#include <string>

#include "assets/messages.h"
#include "assets/names.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace zoka::assets {
namespace {

constexpr std::string_view kOwnTexture = "__";
constexpr std::string_view kMaskProperty = "_Mask";

// Views by widget; a view lives while a routine holds it.
std::map<const engine::ui::TextureWidget*, std::weak_ptr<TextureWidgetView>>& views() {
    static std::map<const engine::ui::TextureWidget*, std::weak_ptr<TextureWidgetView>> all;
    return all;
}

Ref<engine::Shader> shaderOf(const ImageLook& look) {
    if (Ref<engine::Shader> s = engine::Shader::find(look.shader)) return s;
    if (!look.fallbackShader.empty()) return engine::Shader::find(look.fallbackShader);
    return {};
}

Ref<engine::TextureBase> textureOf(const Ref<Object>& o) {
    return refCast<engine::TextureBase>(o);
}

}  // namespace

std::shared_ptr<TextureWidgetView> TextureWidgetView::of(engine::ui::TextureWidget& widget) {
    auto& all = views();
    // Expired entries go before the lookup, as their widget may be gone and its address taken by
    // another. A live view holds a reference to its widget, so its key stays good.
    std::erase_if(all, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<TextureWidgetView>& slot = all[&widget];
    if (std::shared_ptr<TextureWidgetView> held = slot.lock()) return held;
    auto made = std::make_shared<TextureWidgetView>(widget);
    slot = made;
    return made;
}

engine::Node* TextureWidgetView::node() {
    engine::Node* n = widget_->node();
    return n && n->alive() ? n : nullptr;
}

void TextureWidgetView::show(ImageLook look) {
    engine::ui::TextureWidget& widget = *widget_;
    // With destroyPrevious set, a texture named "__icon" is destroyed here, while one named "icon"
    // is only taken off the widget.
    if (Ref<engine::TextureBase> old = textureOf(widget.mainTexture());
        old && look.destroyPrevious && old->alive() && old->name().starts_with(kOwnTexture))
        old->destroy();
    widget.setMainTexture({});
    const Ref<engine::TextureBase> picture = textureOf(look.texture);
    if (Ref<engine::Shader> shader = shaderOf(look)) {
        Ref<engine::Material> material = make<engine::Material>(shader);
        if (Ref<engine::TextureBase> mask = textureOf(look.mask)) {
            // This renames the mask texture itself, so other holders of the same texture see the
            // new name too.
            mask->setName(look.maskName);
            material->setTexture(kMaskProperty, mask);
        }
        material->setMainTexture(picture);
        // A look without an offset or scale leaves the new material's own values in place.
        if (look.offset) material->setMainTextureOffset({look.offset->x, look.offset->y});
        if (look.scale) material->setMainTextureScale({look.scale->x, look.scale->y});
        widget.setMaterial(material);
    } else {
        logWarning(joined(msg::kNoShader, look.shader));
        widget.setMaterial({});
    }
    widget.setMainTexture(picture);
    widget.setUvRect({look.uv.x, look.uv.y, look.uv.width, look.uv.height});
}

}  // namespace zoka::assets
