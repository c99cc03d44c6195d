/*
 * Keeps widget state consistent as it is set, and describes the widget, sprite and atlas types to
 * scripts. Setters store the value, correct it where a lower bound applies, and tell the rest of
 * the widget: a size change goes to the box collider, other changes raise the change counter. A
 * label's text, font size, modifier and overflow setters all meet in `changed`, which measures the
 * text and may resize the widget. The second half builds one HostType per class or enum in a
 * function-local static on the first call, and the start-up lines at the end call each of these
 * functions.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "core/binder.h"
#include "core/char_info.h"
#include "core/collections.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/markup.h"

namespace zoka::engine::ui {

// Worked out afresh on each call, so a change of an ancestor's alpha needs no notification. An
// alpha of 0.5 under a panel of 0.5 gives 0.25.
float WidgetRect::finalAlpha() const {
    float a = alpha();
    // The walk starts at the parent, so a second rect on the widget's own node does not count. An
    // unattached widget has no ancestors and returns its own alpha.
    for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (const WidgetRect* r = n->attachment<WidgetRect>()) a *= r->alpha();
    return a;
}

void Widget::setPivot(Pivot p) noexcept {
    pivot_ = p;
    markAsChanged();
}

// Relies on the enumerators running row by row, three to a row, from the top left. Right is 5:
// column 5 % 3 = 2 gives x = 1, and row 5 / 3 = 1 gives y = 0.5. The row is subtracted from 1
// because y grows upwards. Reordering Pivot would break this.
Vector2 Widget::pivotOffset() const noexcept {
    const auto i = static_cast<int>(pivot_);
    return {static_cast<float>(i % 3) / 2.0f, 1.0f - static_cast<float>(i / 3) / 2.0f};
}

// Only the collider follows a size change here; the change counter stays as it is, so a caller
// that wants a redraw asks for it itself.
void Widget::setWidth(std::int32_t w) {
    width_ = std::max(w, 2);
    if (autoResize_) resizeCollider();
}

void Widget::setHeight(std::int32_t h) {
    height_ = std::max(h, 2);
    if (autoResize_) resizeCollider();
}

// Switching the flag on fits the collider at once instead of waiting for the next size change.
// Switching it off leaves the collider at its last size.
void Widget::setAutoResizeBoxCollider(bool on) {
    autoResize_ = on;
    if (on) resizeCollider();
}

// Overwrites both centre and size, so values set by hand on the collider are lost. Does nothing
// while the widget has no node or the node has no box. It ignores the auto-resize flag, which lets
// scripts ask for a single fit.
void Widget::resizeCollider() {
    BoxCollider3* box = node() ? node()->attachment<BoxCollider3>() : nullptr;
    if (!box) return;
    box->center = Vector3{};
    box->size = Vector3{static_cast<float>(width_), static_cast<float>(height_), 0.0f};
}

void Label::setText(std::u16string text) {
    // Setting the same text again neither resizes the label nor raises the change counter, so
    // callers may set it every frame.
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Label::setFontSize(std::int32_t size) {
    // The lower bound also protects `lineCount`, which divides the width by the font size.
    fontSize_ = std::max(size, 1);
    changed();
}

void Label::setModifier(Modifier m) {
    modifier_ = m;
    changed();
}

void Label::setOverflow(Overflow o) {
    overflow_ = o;
    changed();
}

// Letters are mapped one code unit at a time, so the result is as long as the stored text. That is
// why the measuring code can use `text_` and ignore the modifier.
std::u16string Label::processedText() const {
    std::u16string out = text_;
    if (modifier_ == Modifier::None) return out;
    for (char16_t& c : out)
        c = modifier_ == Modifier::ToUppercase ? chars::toUpper(c) : chars::toLower(c);
    return out;
}

// Every setter that affects the printed text ends here, after storing its value, since the
// measuring reads the members. With ResizeFreely, "ab\nabcd" at font size 16 has a longest line of
// 4, so the width becomes 64 and the height, for two lines, 32.
void Label::changed() {
    if (overflow_ == Overflow::ResizeFreely) {
        const std::u16string plain = stripMarkup(text_);
        std::size_t longest = 0;
        for (std::size_t start = 0;;) {
            // `find` gives npos on the last line; the minimum turns that into the end of the text,
            // which is also what ends the loop.
            const std::size_t end = std::min(plain.find(u'\n', start), plain.size());
            longest = std::max(longest, end - start);
            if (end == plain.size()) break;
            start = end + 1;
        }
        // An empty text asks for 0 and gets the minimum width of 2.
        setWidth(static_cast<std::int32_t>(longest) * fontSize_);
    }
    // Must follow the width change: `printedHeight` wraps against the current width, and the old
    // one could add lines that the new width does not need.
    if (overflow_ == Overflow::ResizeFreely || overflow_ == Overflow::ResizeHeight)
        setHeight(printedHeight());
    markAsChanged();
}

// Wrapping is by character count alone and does not look for word boundaries. At width 100 and
// font size 16 a line holds 6 characters, so 13 characters take (13 + 5) / 6 = 3 lines.
std::int32_t Label::lineCount() const {
    const std::u16string plain = stripMarkup(text_);
    // A widget narrower than one character still holds one per line, which keeps the divisor below
    // from being 0: width 10 at font size 16 gives 10 / 16 = 0, raised to 1.
    const std::size_t perLine =
        width() > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(width() / fontSize_)) : 0;
    std::int32_t lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(plain.find(u'\n', start), plain.size());
        const std::size_t length = end - start;
        // The rounded-up division would give 0 for an empty line, so that case is counted as 1
        // separately.
        lines += perLine == 0 || length == 0
                     ? 1
                     : static_cast<std::int32_t>((length + perLine - 1) / perLine);
        if (end == plain.size()) return lines;
        // After a trailing line break `start` equals the text's size, and the next round counts
        // one more, empty line: "a\n" has two.
        start = end + 1;
    }
}

void BasicSprite::setFillAmount(float f) {
    // An exact comparison, so a tween that holds its value asks for no redraws, while the smallest
    // step still does.
    if (f == fillAmount_) return;
    fillAmount_ = f;
    markAsChanged();
}

// The borders keep their default of 0, so a picture added this way has no border.
void Atlas::add(std::u16string name, Size size) {
    Ref<AtlasSprite> sprite = make<AtlasSprite>();
    sprite->name = std::move(name);
    sprite->width = size.width;
    sprite->height = size.height;
    add(std::move(sprite));
}

void Atlas::add(Ref<AtlasSprite> sprite) {
    // A null sprite is ignored, so `find` returns null only for an unknown name. The key is a copy
    // of the name at this moment: renaming the sprite later leaves it under the old key.
    if (sprite) pictures_[sprite->name] = std::move(sprite);
}

// The result is borrowed: the atlas holds the reference, and replacing the picture may end its
// life. The map's transparent comparison lets a string view be looked up without building a
// string.
const AtlasSprite* Atlas::find(std::u16string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

// The names come in the map's sorted order, not in the order the pictures were added.
std::vector<std::u16string> Atlas::names() const {
    std::vector<std::u16string> out;
    for (const auto& [name, sprite] : pictures_) out.push_back(name);
    return out;
}

// Changes the name only; the widget keeps its size until `makePixelPerfect` is called.
void SpriteWidget::setSpriteName(std::u16string name) {
    if (name == spriteName_) return;
    spriteName_ = std::move(name);
    markAsChanged();
}

void SpriteWidget::makePixelPerfect() {
    const AtlasSprite* picture = atlas_ ? atlas_->find(spriteName_) : nullptr;
    if (!picture) return;
    // The usual minimum still applies, so a picture 1 pixel wide gives a width of 2.
    setWidth(picture->width);
    setHeight(picture->height);
    // The size setters do not count as a change, so one is raised here for both.
    markAsChanged();
}

// Assigning the same texture again still raises the change counter, as there is no comparison
// here, nor in the material and UV setters below.
void TextureWidget::setMainTexture(Ref<TextureBase> t) {
    texture_ = std::move(t);
    markAsChanged();
}

void TextureWidget::setMaterial(Ref<Material> m) {
    material_ = std::move(m);
    markAsChanged();
}

void TextureWidget::setUvRect(const Rect& r) {
    uvRect_ = r;
    markAsChanged();
}

// ---- What scripts see. ----

namespace {

// These tables list the names in the order of the enumerators in widget.h; an enumerator added or
// moved there needs the same change here. They stand at namespace scope because they are passed as
// template arguments, which requires static storage.
constexpr std::u16string_view kPivotNames[] = {u"TopLeft",    u"Top",    u"TopRight",
                                               u"Left",       u"Center", u"Right",
                                               u"BottomLeft", u"Bottom", u"BottomRight"};
constexpr std::u16string_view kOverflowNames[] = {u"Shrink", u"Clamp", u"ResizeFreely",
                                                  u"ResizeHeight"};
constexpr std::u16string_view kEffectNames[] = {u"None", u"Shadow", u"Outline", u"Outline8"};
constexpr std::u16string_view kModifierNames[] = {u"None", u"ToUppercase", u"ToLowercase"};
constexpr std::u16string_view kSpriteTypeNames[] = {u"Simple", u"Sliced", u"Tiled", u"Filled",
                                                    u"Advanced"};
constexpr std::u16string_view kFillDirectionNames[] = {u"Horizontal", u"Vertical", u"Radial90",
                                                       u"Radial180", u"Radial360"};
constexpr std::u16string_view kFlipNames[] = {u"Nothing", u"Horizontally", u"Vertically", u"Both"};

}  // namespace

// The parameter only selects the overload; its value is never read. The same holds for the enum
// functions that follow.
const HostType& hostEnumType(Widget::Pivot) {
    static const HostType type =
        describeEnum<Widget::Pivot, kPivotNames>(u"Engine.UI", u"Widget+Pivot");
    return type;
}

const HostType& hostEnumType(Label::Overflow) {
    static const HostType type =
        describeEnum<Label::Overflow, kOverflowNames>(u"Engine.UI", u"Label+Overflow");
    return type;
}

const HostType& hostEnumType(Label::Effect) {
    static const HostType type =
        describeEnum<Label::Effect, kEffectNames>(u"Engine.UI", u"Label+Effect");
    return type;
}

const HostType& hostEnumType(Label::Modifier) {
    static const HostType type =
        describeEnum<Label::Modifier, kModifierNames>(u"Engine.UI", u"Label+Modifier");
    return type;
}

const HostType& hostEnumType(BasicSprite::Type) {
    static const HostType type =
        describeEnum<BasicSprite::Type, kSpriteTypeNames>(u"Engine.UI", u"BasicSprite+Type");
    return type;
}

const HostType& hostEnumType(BasicSprite::FillDirection) {
    static const HostType type = describeEnum<BasicSprite::FillDirection, kFillDirectionNames>(
        u"Engine.UI", u"BasicSprite+FillDirection");
    return type;
}

const HostType& hostEnumType(BasicSprite::Flip) {
    static const HostType type =
        describeEnum<BasicSprite::Flip, kFlipNames>(u"Engine.UI", u"BasicSprite+Flip");
    return type;
}

const HostType& WidgetRect::staticType() {
    static const HostType type = describe<WidgetRect>(
        u"Engine.UI", u"WidgetRect",
        [](TypeBuilder<WidgetRect>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(u"alpha", &WidgetRect::alpha, &WidgetRect::setAlpha)
                .property(u"finalAlpha", &WidgetRect::finalAlpha);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& Widget::staticType() {
    static const HostType type = describe<Widget>(
        u"Engine.UI", u"Widget",
        [](TypeBuilder<Widget>& b) {
            // Colour and pivot offset are handed out as new boxes. A script that changes a
            // component of the returned colour does not touch the widget until it assigns the
            // colour back.
            b.guard(&requireMainThread)
                .base<WidgetRect>()
                .property(
                    u"color", [](const Widget& w) { return make<Color>(w.color()); },
                    [](Widget& w, const Color& c) { w.setColor(c); })
                .property(u"pivot", &Widget::pivot, &Widget::setPivot)
                .property(u"pivotOffset",
                          [](const Widget& w) { return make<Vector2>(w.pivotOffset()); })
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
        // `processedText` and `printedHeight` have no setter and are computed at each read.
        // `effectStyle` is bound as a plain field, so writing it does not pass through `changed`.
        b.guard(&requireMainThread)
            .base<Widget>()
            .ctor<>()
            .property(u"text", &Label::text,
                      [](Label& l, std::u16string text) { l.setText(std::move(text)); })
            .property(
                u"effectColor", [](const Label& l) { return make<Color>(l.effectColor()); },
                [](Label& l, const Color& c) { l.setEffectColor(c); })
            .property(u"fontSize", &Label::fontSize, &Label::setFontSize)
            .property(u"modifier", &Label::modifier, &Label::setModifier)
            .property(u"overflowMethod", &Label::overflow, &Label::setOverflow)
            .field(u"effectStyle", &Label::effectStyle)
            .property(u"processedText", &Label::processedText)
            .property(u"printedHeight", &Label::printedHeight);
    });
    return type;
}

const HostType& BasicSprite::staticType() {
    static const HostType type = describe<BasicSprite>(
        u"Engine.UI", u"BasicSprite",
        [](TypeBuilder<BasicSprite>& b) {
            // Only `fillAmount` goes through a setter that raises the change counter; the other
            // four are written directly.
            b.guard(&requireMainThread)
                .base<Widget>()
                .property(u"fillAmount", &BasicSprite::fillAmount, &BasicSprite::setFillAmount)
                .field(u"type", &BasicSprite::type)
                .field(u"fillDirection", &BasicSprite::fillDirection)
                .field(u"invert", &BasicSprite::invert)
                .field(u"flip", &BasicSprite::flip);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& AtlasSprite::staticType() {
    static const HostType type =
        describe<AtlasSprite>(u"Engine.UI", u"AtlasSprite", [](TypeBuilder<AtlasSprite>& b) {
            b.ctor<>()
                .field(u"name", &AtlasSprite::name)
                .field(u"x", &AtlasSprite::x)
                .field(u"y", &AtlasSprite::y)
                .field(u"width", &AtlasSprite::width)
                .field(u"height", &AtlasSprite::height)
                .field(u"borderLeft", &AtlasSprite::borderLeft)
                .field(u"borderRight", &AtlasSprite::borderRight)
                .field(u"borderTop", &AtlasSprite::borderTop)
                .field(u"borderBottom", &AtlasSprite::borderBottom)
                .property(u"hasBorder", &AtlasSprite::hasBorder);
        });
    return type;
}

const HostType& Atlas::staticType() {
    static const HostType type = describe<Atlas>(u"Engine.UI", u"Atlas", [](TypeBuilder<Atlas>& b) {
        b.ctor<>()
            .method(u"AddSprite", [](Atlas& a, AtlasSprite* s) { a.add(Ref<AtlasSprite>(s)); })
            .arg(u"sprite")
            .method(u"GetSprite",
                    [](const Atlas& a, std::u16string name) {
                        // The const is cast away because scripts receive the very sprite the atlas
                        // holds, so what they write to its fields shows in the atlas. An unknown
                        // name gives null.
                        return Ref<AtlasSprite>(const_cast<AtlasSprite*>(a.find(name)));
                    })
            .arg(u"name")
            .method(u"GetListOfSprites",
                    [](const Atlas& a) {
                        // A new list on each call, so a script may edit it without changing the
                        // atlas. Its element type is stated in `returns`, as Ref<List> alone does
                        // not carry it.
                        Ref<List> names = List::make(types::string());
                        for (std::u16string& n : a.names())
                            names->add(Var(String::make(std::move(n))));
                        return names;
                    })
            .returns(List::typeOf(types::string()));
    });
    return type;
}

const HostType& SpriteWidget::staticType() {
    static const HostType type =
        describe<SpriteWidget>(u"Engine.UI", u"SpriteWidget", [](TypeBuilder<SpriteWidget>& b) {
            b.guard(&requireMainThread)
                .base<BasicSprite>()
                .ctor<>()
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
            // The texture and material are shared with the script by reference, while `uvRect` is
            // handed out as a copy and has to be assigned back to take effect.
            b.guard(&requireMainThread)
                .base<BasicSprite>()
                .property(
                    u"mainTexture", [](const TextureWidget& t) { return t.mainTexture(); },
                    &TextureWidget::setMainTexture)
                .property(
                    u"material", [](const TextureWidget& t) { return t.material(); },
                    &TextureWidget::setMaterial)
                .property(
                    u"uvRect", [](const TextureWidget& t) { return make<Rect>(t.uvRect()); },
                    [](TextureWidget& t, const Rect& r) { t.setUvRect(r); });
        });
    return type;
}

// Listed with each base before its derived classes, and each enum before the classes whose members
// use it.
ZOKA_DESCRIBE_AT_START(WidgetRect::staticType())
ZOKA_DESCRIBE_AT_START(AtlasSprite::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(Widget::Pivot{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Label::Overflow{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Label::Effect{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Label::Modifier{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(BasicSprite::Type{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(BasicSprite::FillDirection{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(BasicSprite::Flip{}))
ZOKA_DESCRIBE_AT_START(Widget::staticType())
ZOKA_DESCRIBE_AT_START(Label::staticType())
ZOKA_DESCRIBE_AT_START(BasicSprite::staticType())
ZOKA_DESCRIBE_AT_START(Atlas::staticType())
ZOKA_DESCRIBE_AT_START(SpriteWidget::staticType())
ZOKA_DESCRIBE_AT_START(TextureWidget::staticType())

}  // namespace zoka::engine::ui
