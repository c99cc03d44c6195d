#pragma once
// System.Text.StringBuilder: a mutable UTF-16 buffer. Append and its kin
// return the builder itself, so calls chain as on the platform.

#include <cstdint>
#include <span>
#include <string>

#include "core/host_type.h"

namespace zoka {

class StringBuilder final : public Object {
    ZOKA_HOST_CLASS(StringBuilder)

public:
    StringBuilder() = default;
    explicit StringBuilder(std::u16string text) : text_(std::move(text)) {}

    const std::u16string& text() const noexcept { return text_; }
    std::int32_t length() const noexcept { return static_cast<std::int32_t>(text_.size()); }
    // Shortens, or pads with NUL characters, as the platform does.
    void setLength(std::int32_t n);
    std::int32_t capacity() const noexcept { return static_cast<std::int32_t>(text_.capacity()); }
    void setCapacity(std::int32_t n);
    char16_t at(std::int32_t index) const;
    void setAt(std::int32_t index, char16_t c);

    Ref<StringBuilder> append(std::u16string_view text);
    Ref<StringBuilder> appendValue(const Var& value);
    Ref<StringBuilder> appendRepeated(char16_t c, std::int32_t count);
    Ref<StringBuilder> appendRange(Ref<String> text, std::int32_t start, std::int32_t count);
    Ref<StringBuilder> appendFormat(Ref<String> format, std::span<const Var> args);
    Ref<StringBuilder> insert(std::int32_t index, const Var& value);
    Ref<StringBuilder> remove(std::int32_t start, std::int32_t length);
    Ref<StringBuilder> replaceText(Ref<String> from, Ref<String> to);
    Ref<StringBuilder> replaceChar(char16_t from, char16_t to);
    Ref<StringBuilder> clear();
    Ref<String> substring(std::int32_t start, std::int32_t length) const;

    Ref<String> toString() const override;

private:
    Ref<StringBuilder> self() { return Ref<StringBuilder>(this); }

    std::u16string text_;
};

}  // namespace zoka
