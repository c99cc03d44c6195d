#pragma once
// Interned identifier texts. The compiler interns every name it puts into a
// tree, so the run time compares names by address; a name that arrives from
// the host is interned on its way in.

#include <string>
#include <string_view>

#include "core/string.h"

namespace zoka {

class Ident {
public:
    constexpr Ident() noexcept = default;
    // The interned form of `text` (process-wide, never freed, thread-safe).
    static Ident of(std::u16string_view text);
    // Ident::of(u"this"), with no look-up: reads compare names with it.
    static Ident thisIdent() noexcept { return Ident(&kThis); }
    // A name no text interns to: equal to no identifier of a script.
    static Ident none() noexcept { return Ident(&kNone); }

    const std::u16string& text() const noexcept { return *text_; }
    std::u16string_view view() const noexcept { return *text_; }
    bool empty() const noexcept { return text_->empty(); }
    // Whether this is the interned form of `text`; at once when `text` is
    // this identifier's own view.
    bool is(std::u16string_view text) const noexcept {
        return text.data() == text_->data() ? text.size() == text_->size() : sameText(*text_, text);
    }

    friend bool operator==(Ident a, Ident b) noexcept { return a.text_ == b.text_; }

private:
    explicit Ident(const std::u16string* t) noexcept : text_(t) {}
    static const std::u16string kEmpty;
    static const std::u16string kThis;
    static const std::u16string kNone;
    const std::u16string* text_ = &kEmpty;
};

}  // namespace zoka
