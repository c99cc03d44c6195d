#pragma once
// The widgets: plain state that tests and scripts read; nothing is drawn.
//
//   WidgetRect     what has an alpha: widgets and panels; the final alpha
//                  multiplies in the alpha of the nearest rect of each
//                  ancestor
//   Widget         colour (its alpha is the widget's alpha), width, height,
//                  depth, a pivot, a change counter that `markAsChanged`
//                  raises, and the box collider (BoxCollider3) on the same node
//                  that the pointer hits, which can follow its size
//   Label          text with inline colour markup (engine/ui/markup.h),
//                  effect colour and style, font size, a case modifier, a
//                  printed height, and an overflow rule that can resize it
//   BasicSprite    the fill amount, kind, fill direction and flip shared by
//                  the picture widgets
//   AtlasSprite    one picture of an atlas: its place and size in the atlas
//                  and its borders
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
#include <vector>

#include "engine/attachment.h"
#include "engine/color.h"
#include "engine/rect.h"
#include "engine/render.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

class WidgetRect : public Attachment {
    ZOKA_HOST_CLASS(WidgetRect)

public:
    virtual float alpha() const noexcept = 0;
    virtual void setAlpha(float a) noexcept = 0;
    // The alpha times that of the first rect on each ancestor.
    float finalAlpha() const;

protected:
    WidgetRect() = default;
    WidgetRect(const WidgetRect&) = default;
};

class Widget : public WidgetRect {
    ZOKA_HOST_CLASS(Widget)

public:
    // Where the widget's node sits on its rectangle.
    enum class Pivot : std::int32_t {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    const Color& color() const noexcept { return color_; }
    void setColor(const Color& c) noexcept { color_ = c; }
    float alpha() const noexcept override { return color_.a; }
    void setAlpha(float a) noexcept override { color_.a = a; }

    Pivot pivot() const noexcept { return pivot_; }
    void setPivot(Pivot p) noexcept;
    // The pivot as a fraction of the size: (0, 1) top left to (1, 0) bottom
    // right.
    Vector2 pivotOffset() const noexcept;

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

    // With the flag set, the BoxCollider3 on the widget's node (when it has one)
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
    Pivot pivot_ = Pivot::Center;
};

class Label : public Widget {
    ZOKA_HOST_CLASS(Label)

public:
    // What a text does that does not fit: Shrink and Clamp are drawing
    // rules; ResizeFreely makes the widget as wide as its longest line and
    // as high as its lines, ResizeHeight as high as its printed height.
    enum class Overflow : std::int32_t { Shrink, Clamp, ResizeFreely, ResizeHeight };
    enum class Effect : std::int32_t { None, Shadow, Outline, Outline8 };
    enum class Modifier : std::int32_t { None, ToUppercase, ToLowercase };

    Ref<Attachment> clone() const override { return make<Label>(*this); }

    const std::u16string& text() const noexcept { return text_; }
    void setText(std::u16string text);
    // The text as printed: the modifier applied (the markup stays).
    std::u16string processedText() const;
    Modifier modifier() const noexcept { return modifier_; }
    void setModifier(Modifier m);
    Overflow overflow() const noexcept { return overflow_; }
    void setOverflow(Overflow o);
    // The drawn effect; effectColor is its colour.
    Effect effectStyle = Effect::None;
    const Color& effectColor() const noexcept { return effectColor_; }
    void setEffectColor(const Color& c) noexcept { effectColor_ = c; }
    std::int32_t fontSize() const noexcept { return fontSize_; }
    // Below 1 becomes 1.
    void setFontSize(std::int32_t size);

    std::int32_t lineCount() const;
    std::int32_t printedHeight() const { return lineCount() * fontSize_; }

private:
    // Applies the overflow rule and asks for a redraw.
    void changed();

    std::u16string text_;
    Color effectColor_ = Color::black();
    std::int32_t fontSize_ = 16;
    Modifier modifier_ = Modifier::None;
    Overflow overflow_ = Overflow::Shrink;
};

class BasicSprite : public Widget {
    ZOKA_HOST_CLASS(BasicSprite)

public:
    enum class Type : std::int32_t { Simple, Sliced, Tiled, Filled, Advanced };
    enum class FillDirection : std::int32_t {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360
    };
    enum class Flip : std::int32_t { Nothing, Horizontally, Vertically, Both };

    // Kept as given, also outside 0..1 (an overshooting tween drives it).
    float fillAmount() const noexcept { return fillAmount_; }
    void setFillAmount(float f);
    Type type = Type::Simple;
    FillDirection fillDirection = FillDirection::Radial360;
    bool invert = false;
    Flip flip = Flip::Nothing;

protected:
    BasicSprite() = default;
    BasicSprite(const BasicSprite&) = default;

private:
    float fillAmount_ = 1.0f;
};

class AtlasSprite final : public Object {
    ZOKA_HOST_CLASS(AtlasSprite)

public:
    std::u16string name;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;

    bool hasBorder() const noexcept {
        return (borderLeft | borderRight | borderTop | borderBottom) != 0;
    }
};

// The pictures an atlas holds, by name.
class Atlas final : public Object {
    ZOKA_HOST_CLASS(Atlas)

public:
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // A picture of that size at (0, 0), replacing one of the same name.
    void add(std::u16string name, Size size);
    // The picture as given, under its name.
    void add(Ref<AtlasSprite> sprite);
    const AtlasSprite* find(std::u16string_view name) const;
    std::vector<std::u16string> names() const;

private:
    std::map<std::u16string, Ref<AtlasSprite>, std::less<>> pictures_;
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

    const Ref<TextureBase>& mainTexture() const noexcept { return texture_; }
    void setMainTexture(Ref<TextureBase> t);
    const Ref<Material>& material() const noexcept { return material_; }
    void setMaterial(Ref<Material> m);
    const Rect& uvRect() const noexcept { return uvRect_; }
    void setUvRect(const Rect& r);

private:
    Ref<TextureBase> texture_;
    Ref<Material> material_;
    Rect uvRect_{0, 0, 1, 1};
};

const HostType& hostEnumType(Widget::Pivot);
const HostType& hostEnumType(Label::Overflow);
const HostType& hostEnumType(Label::Effect);
const HostType& hostEnumType(Label::Modifier);
const HostType& hostEnumType(BasicSprite::Type);
const HostType& hostEnumType(BasicSprite::FillDirection);
const HostType& hostEnumType(BasicSprite::Flip);

}  // namespace zoka::engine::ui
