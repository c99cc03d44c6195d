#pragma once
// Fonts as data, since nothing is drawn.
//
//   Font        a dynamic font by name: the characters asked for become
//               available, as a font fills its texture on request
//   BitmapFont  a fixed table of glyph advances and a line height; a text's
//               printed width is that of its widest line, markup stripped,
//               a character without a glyph taking no room

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/object.h"

namespace zoka::engine::ui {

class Font final : public Object {
    ZOKA_HOST_CLASS(Font)

public:
    explicit Font(std::u16string name = {}) : name_(std::move(name)) {}

    const std::u16string& name() const noexcept { return name_; }
    void requestCharacters(std::u16string_view text) { chars_.insert(text.begin(), text.end()); }
    bool hasCharacter(char16_t c) const { return chars_.contains(c); }
    std::int32_t characterCount() const noexcept {
        return static_cast<std::int32_t>(chars_.size());
    }

private:
    std::u16string name_;
    std::set<char16_t> chars_;
};

class BitmapFont final : public Object {
    ZOKA_HOST_CLASS(BitmapFont)

public:
    std::int32_t lineHeight = 16;

    void addGlyph(char16_t c, std::int32_t advance) { glyphs_[c] = advance; }
    bool hasGlyph(char16_t c) const { return glyphs_.contains(c); }
    std::int32_t printedWidth(std::u16string_view text) const;
    // Every line (an empty one too) is one line height.
    std::int32_t printedHeight(std::u16string_view text) const;

private:
    std::map<char16_t, std::int32_t> glyphs_;
};

}  // namespace zoka::engine::ui
