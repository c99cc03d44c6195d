#pragma once
// The widgets: plain state that tests and scripts read; nothing is drawn.
//
//   Widget         colour (its alpha is the widget's alpha), width, height,
//                  depth, a change counter that `markAsChanged` raises, and
//                  a box collider (HitBox) on the same node that can follow
//                  its size
//   Label          text with inline colour markup (engine/ui/markup.h),
//                  effect colour, font size and a printed height
//   BasicSprite    the fill amount shared by the picture widgets
//   SpriteWidget   a picture of an atlas, by name, sized to it on request
//   TextureWidget  a texture through a material, with a UV rectangle
//
// The printed height of a label follows one simple rule, since no font is
// drawn: every character (after the markup is stripped) is one font size
// wide; a line that is wider than a positive widget width wraps onto as
// many lines as it needs; every line (an empty one too) is one font size
// high. So a width of 0 never wraps, and "" prints one line.

#include <cstdint>
#include <map>
#include <string>

#include "engine/attachment.h"
#include "engine/color.h"
#include "engine/float3.h"
#include "engine/rect.h"
#include "engine/ui/render_handles.h"

namespace zoka::engine::ui {

// The box that the toolkit's pointer events hit: a centre and a size in the
// node's space.
class HitBox : public Attachment {
    ZOKA_HOST_CLASS(HitBox)

public:
    Float3 center;
    Float3 size;

    Ref<Attachment> clone() const override { return make<HitBox>(*this); }
};

class Widget : public Attachment {
    ZOKA_HOST_CLASS(Widget)

public:
    const Color& color() const noexcept { return color_; }
    void setColor(const Color& c) noexcept { color_ = c; }
    float alpha() const noexcept { return color_.a; }
    void setAlpha(float a) noexcept { color_.a = a; }

    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    // Sizes below 2 become 2, as a widget cannot shrink to nothing.
    void setWidth(std::int32_t w);
    void setHeight(std::int32_t h);
    std::int32_t depth() const noexcept { return depth_; }
    void setDepth(std::int32_t d) noexcept { depth_ = d; }

    // Asks for a redraw; the counter tells tests how often that was asked.
    void markAsChanged() noexcept { ++changes_; }
    std::int32_t changeCount() const noexcept { return changes_; }

    // With the flag set, the HitBox on the widget's node (when it has one)
    // takes the widget's size now and after every size change.
    bool autoResizeBoxCollider() const noexcept { return autoResize_; }
    void setAutoResizeBoxCollider(bool on);
    void resizeCollider();

protected:
    Widget() = default;
    Widget(const Widget&) = default;

private:
    Color color_ = Color::white();
    std::int32_t width_ = 100;
    std::int32_t height_ = 100;
    std::int32_t depth_ = 0;
    std::int32_t changes_ = 0;
    bool autoResize_ = false;
};

class Label : public Widget {
    ZOKA_HOST_CLASS(Label)

public:
    Ref<Attachment> clone() const override { return make<Label>(*this); }

    const std::u16string& text() const noexcept { return text_; }
    void setText(std::u16string text);
    const Color& effectColor() const noexcept { return effectColor_; }
    void setEffectColor(const Color& c) noexcept { effectColor_ = c; }
    std::int32_t fontSize() const noexcept { return fontSize_; }
    // Below 1 becomes 1.
    void setFontSize(std::int32_t size);

    std::int32_t lineCount() const;
    std::int32_t printedHeight() const { return lineCount() * fontSize_; }

private:
    std::u16string text_;
    Color effectColor_ = Color::black();
    std::int32_t fontSize_ = 16;
};

class BasicSprite : public Widget {
    ZOKA_HOST_CLASS(BasicSprite)

public:
    // Kept as given, also outside 0..1 (an overshooting tween drives it).
    float fillAmount() const noexcept { return fillAmount_; }
    void setFillAmount(float f);

protected:
    BasicSprite() = default;
    BasicSprite(const BasicSprite&) = default;

private:
    float fillAmount_ = 1.0f;
};

// A table of the pictures an atlas holds, by name, with their pixel sizes.
class Atlas final : public Object {
    ZOKA_HOST_CLASS(Atlas)

public:
    struct Picture {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    void add(std::u16string name, Picture picture) { pictures_[std::move(name)] = picture; }
    const Picture* find(std::u16string_view name) const;

private:
    std::map<std::u16string, Picture, std::less<>> pictures_;
};

class SpriteWidget : public BasicSprite {
    ZOKA_HOST_CLASS(SpriteWidget)

public:
    Ref<Attachment> clone() const override { return make<SpriteWidget>(*this); }

    const Ref<Atlas>& atlas() const noexcept { return atlas_; }
    void setAtlas(Ref<Atlas> atlas) { atlas_ = std::move(atlas); }
    const std::u16string& spriteName() const noexcept { return spriteName_; }
    void setSpriteName(std::u16string name);

    // Takes the pixel size of its picture; without the atlas or the picture
    // the size stays.
    void makePixelPerfect();

private:
    Ref<Atlas> atlas_;
    std::u16string spriteName_;
};

class TextureWidget : public BasicSprite {
    ZOKA_HOST_CLASS(TextureWidget)

public:
    Ref<Attachment> clone() const override { return make<TextureWidget>(*this); }

    const TextureHandle& mainTexture() const noexcept { return texture_; }
    void setMainTexture(TextureHandle t);
    const MaterialHandle& material() const noexcept { return material_; }
    void setMaterial(MaterialHandle m);
    const Rect& uvRect() const noexcept { return uvRect_; }
    void setUvRect(const Rect& r);

private:
    TextureHandle texture_;
    MaterialHandle material_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace zoka::engine::ui
