#pragma once
// Immutable UTF-16 text, the host's string (only a holder of the one
// reference may append, since no one else can read the text then). Scripts index strings by UTF-16
// code unit and a char is 16 bits, so the payload is a std::u16string; UTF-8
// appears only at the edges (utf.h).

#include <atomic>
#include <string>
#include <string_view>

#include "core/object.h"

namespace zoka {

class String final : public Object {
    ZOKA_HOST_CLASS(String)

public:
    explicit String(std::u16string text) noexcept : text_(std::move(text)) {}

    static Ref<String> make(std::u16string text) {
        return Ref<String>(new String(std::move(text)));
    }
    static Ref<String> fromUtf8(std::string_view utf8);
    // The shared empty string.
    static const Ref<String>& empty();

    const std::u16string& text() const noexcept { return text_; }
    std::u16string_view view() const noexcept { return text_; }
    std::size_t length() const noexcept { return text_.size(); }
    std::string toUtf8() const;
    // Appends `more`. Only for the caller whose reference is the only one.
    void appendUnshared(std::u16string_view more) {
        text_.append(more);
        hash_.store(0, std::memory_order_relaxed);
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;

private:
    std::u16string text_;
    // 0 until first computed; a real hash of 0 is stored as 1.
    mutable std::atomic<std::size_t> hash_{0};
};

// The text of a possibly null string ("" for none).
inline std::u16string_view textOf(const Ref<String>& s) noexcept {
    return s ? s->view() : std::u16string_view{};
}

// Whether two texts are the same. Names and keys are short, so a plain loop
// beats the library's ordering compare.
inline bool sameText(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace zoka
