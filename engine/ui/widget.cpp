#include "engine/ui/widget.h"

#include <algorithm>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/markup.h"

namespace zoka::engine::ui {

void Widget::setWidth(std::int32_t w) {
    width_ = std::max(w, 2);
    if (autoResize_) resizeCollider();
}

void Widget::setHeight(std::int32_t h) {
    height_ = std::max(h, 2);
    if (autoResize_) resizeCollider();
}

void Widget::setAutoResizeBoxCollider(bool on) {
    autoResize_ = on;
    if (on) resizeCollider();
}

void Widget::resizeCollider() {
    HitBox* box = node() ? node()->attachment<HitBox>() : nullptr;
    if (!box) return;
    box->center = Float3{};
    box->size = Float3{static_cast<float>(width_), static_cast<float>(height_), 0.0f};
}

void Label::setText(std::u16string text) {
    if (text == text_) return;
    text_ = std::move(text);
    markAsChanged();
}

void Label::setFontSize(std::int32_t size) {
    fontSize_ = std::max(size, 1);
    markAsChanged();
}

std::int32_t Label::lineCount() const {
    const std::u16string plain = stripMarkup(text_);
    const std::size_t perLine =
        width() > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(width() / fontSize_)) : 0;
    std::int32_t lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(plain.find(u'\n', start), plain.size());
        const std::size_t length = end - start;
        lines += perLine == 0 || length == 0
                     ? 1
                     : static_cast<std::int32_t>((length + perLine - 1) / perLine);
        if (end == plain.size()) return lines;
        start = end + 1;
    }
}

void BasicSprite::setFillAmount(float f) {
    if (f == fillAmount_) return;
    fillAmount_ = f;
    markAsChanged();
}

const Atlas::Picture* Atlas::find(std::u16string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

void SpriteWidget::setSpriteName(std::u16string name) {
    if (name == spriteName_) return;
    spriteName_ = std::move(name);
    markAsChanged();
}

void SpriteWidget::makePixelPerfect() {
    const Atlas::Picture* picture = atlas_ ? atlas_->find(spriteName_) : nullptr;
    if (!picture) return;
    setWidth(picture->width);
    setHeight(picture->height);
    markAsChanged();
}

void TextureWidget::setMainTexture(TextureHandle t) {
    texture_ = std::move(t);
    markAsChanged();
}

void TextureWidget::setMaterial(MaterialHandle m) {
    material_ = std::move(m);
    markAsChanged();
}

void TextureWidget::setUvRect(const Rect& r) {
    uvRect_ = r;
    markAsChanged();
}

// ---- What scripts see. ----

const HostType& HitBox::staticType() {
    static const HostType type = describe<HitBox>(
        u"Engine.UI", u"HitBox", [](TypeBuilder<HitBox>& b) { b.base<Attachment>(); });
    return type;
}

const HostType& Widget::staticType() {
    static const HostType type = describe<Widget>(
        u"Engine.UI", u"Widget",
        [](TypeBuilder<Widget>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(
                    u"color", [](const Widget& w) { return make<Color>(w.color()); },
                    [](Widget& w, const Color& c) { w.setColor(c); })
                .property(u"alpha", &Widget::alpha, &Widget::setAlpha)
                .property(u"width", &Widget::width, &Widget::setWidth)
                .property(u"height", &Widget::height, &Widget::setHeight)
                .property(u"depth", &Widget::depth, &Widget::setDepth)
                .property(u"autoResizeBoxCollider", &Widget::autoResizeBoxCollider,
                          &Widget::setAutoResizeBoxCollider)
                .method(u"markAsChanged", &Widget::markAsChanged)
                .method(u"resizeCollider", &Widget::resizeCollider);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& Label::staticType() {
    static const HostType type = describe<Label>(u"Engine.UI", u"Label", [](TypeBuilder<Label>& b) {
        b.guard(&requireMainThread)
            .base<Widget>()
            .property(u"text", &Label::text,
                      [](Label& l, std::u16string text) { l.setText(std::move(text)); })
            .property(
                u"effectColor", [](const Label& l) { return make<Color>(l.effectColor()); },
                [](Label& l, const Color& c) { l.setEffectColor(c); })
            .property(u"fontSize", &Label::fontSize, &Label::setFontSize)
            .property(u"printedHeight", &Label::printedHeight);
    });
    return type;
}

const HostType& BasicSprite::staticType() {
    static const HostType type = describe<BasicSprite>(
        u"Engine.UI", u"BasicSprite",
        [](TypeBuilder<BasicSprite>& b) {
            b.guard(&requireMainThread)
                .base<Widget>()
                .property(u"fillAmount", &BasicSprite::fillAmount, &BasicSprite::setFillAmount);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& Atlas::staticType() {
    static const HostType type =
        describe<Atlas>(u"Engine.UI", u"Atlas", [](TypeBuilder<Atlas>&) {});
    return type;
}

const HostType& SpriteWidget::staticType() {
    static const HostType type =
        describe<SpriteWidget>(u"Engine.UI", u"SpriteWidget", [](TypeBuilder<SpriteWidget>& b) {
            b.guard(&requireMainThread)
                .base<BasicSprite>()
                .property(
                    u"spriteName", &SpriteWidget::spriteName,
                    [](SpriteWidget& s, std::u16string name) { s.setSpriteName(std::move(name)); })
                .property(
                    u"atlas", [](const SpriteWidget& s) { return s.atlas(); },
                    [](SpriteWidget& s, Atlas* a) { s.setAtlas(Ref<Atlas>(a)); })
                .method(u"makePixelPerfect", &SpriteWidget::makePixelPerfect);
        });
    return type;
}

const HostType& TextureWidget::staticType() {
    static const HostType type =
        describe<TextureWidget>(u"Engine.UI", u"TextureWidget", [](TypeBuilder<TextureWidget>& b) {
            b.guard(&requireMainThread)
                .base<BasicSprite>()
                .property(
                    u"mainTexture", [](const TextureWidget& t) { return Var(t.mainTexture()); },
                    [](TextureWidget& t, Var v) { t.setMainTexture(v.ref()); })
                .property(
                    u"material", [](const TextureWidget& t) { return Var(t.material()); },
                    [](TextureWidget& t, Var v) { t.setMaterial(v.ref()); })
                .property(
                    u"uvRect", [](const TextureWidget& t) { return make<Rect>(t.uvRect()); },
                    [](TextureWidget& t, const Rect& r) { t.setUvRect(r); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(HitBox::staticType())
ZOKA_DESCRIBE_AT_START(Widget::staticType())
ZOKA_DESCRIBE_AT_START(Label::staticType())
ZOKA_DESCRIBE_AT_START(BasicSprite::staticType())
ZOKA_DESCRIBE_AT_START(Atlas::staticType())
ZOKA_DESCRIBE_AT_START(SpriteWidget::staticType())
ZOKA_DESCRIBE_AT_START(TextureWidget::staticType())

}  // namespace zoka::engine::ui
