#include "core/string_builder.h"

#include <algorithm>

#include "core/array.h"
#include "core/binder.h"
#include "core/composite_format.h"
#include "core/detail/string_ops.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/reflection.h"

namespace zoka {
namespace {

using core::msg::kCountNegative;
using core::msg::kLengthNegative;
using core::msg::kStartNegative;

[[noreturn]] void outOfRange(std::u16string_view message, std::u16string_view param) {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, message, param);
}

// The line end of the platform on this system.
constexpr std::u16string_view kNewLine = u"\n";

}  // namespace

void StringBuilder::setLength(std::int32_t n) {
    if (n < 0) outOfRange(kLengthNegative, u"value");
    text_.resize(static_cast<std::size_t>(n), u'\0');
}

void StringBuilder::setCapacity(std::int32_t n) {
    if (n < length()) outOfRange(u"Capacity cannot be less than the current size.", u"value");
    text_.reserve(static_cast<std::size_t>(n));
}

char16_t StringBuilder::at(std::int32_t index) const {
    if (index < 0 || index >= length()) throwError(ErrorKind::IndexOutOfRange);
    return text_[static_cast<std::size_t>(index)];
}

void StringBuilder::setAt(std::int32_t index, char16_t c) {
    if (index < 0 || index >= length()) outOfRange(core::msg::kIndexOutOfRange, u"index");
    text_[static_cast<std::size_t>(index)] = c;
}

Ref<StringBuilder> StringBuilder::append(std::u16string_view text) {
    text_ += text;
    return self();
}

Ref<StringBuilder> StringBuilder::appendValue(const Var& value) {
    // A number's text goes in as it is formatted, with no string made of it.
    if (value.isNone() || value.object()) return append(reflect::textOf(value)->view());
    return append(formatScalar(value));
}

Ref<StringBuilder> StringBuilder::appendRepeated(char16_t c, std::int32_t count) {
    if (count < 0) outOfRange(kCountNegative, u"repeatCount");
    text_.append(static_cast<std::size_t>(count), c);
    return self();
}

Ref<StringBuilder> StringBuilder::appendRange(Ref<String> text, std::int32_t start,
                                              std::int32_t count) {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (count < 0) outOfRange(kCountNegative, u"count");
    if (!text) {
        if (start == 0 && count == 0) return self();
        throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    }
    // Nothing to append is no error, wherever it would start.
    if (count == 0) return self();
    if (start > static_cast<std::int32_t>(text->length()) - count)
        outOfRange(core::msg::kIndexOutOfRange, u"startIndex");
    return append(
        text->view().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

Ref<StringBuilder> StringBuilder::appendFormat(Ref<String> format, std::span<const Var> args) {
    if (!format) throwArgumentError(ErrorKind::ArgumentNull, {}, u"format");
    return append(formatComposite(format->view(), args));
}

Ref<StringBuilder> StringBuilder::insert(std::int32_t index, const Var& value) {
    if (index < 0 || index > length()) outOfRange(core::msg::kIndexOutOfRange, u"index");
    text_.insert(static_cast<std::size_t>(index), reflect::textOf(value)->view());
    return self();
}

Ref<StringBuilder> StringBuilder::remove(std::int32_t start, std::int32_t count) {
    if (count < 0) outOfRange(kLengthNegative, u"length");
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (count > length() - start) outOfRange(core::msg::kIndexOutOfRange, u"length");
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    return self();
}

Ref<StringBuilder> StringBuilder::replaceText(Ref<String> from, Ref<String> to) {
    if (!from) throwArgumentError(ErrorKind::ArgumentNull, {}, u"oldValue");
    if (from->length() == 0)
        throwArgumentError(ErrorKind::Argument, core::msg::kEmptyName, u"oldValue");
    std::u16string out;
    std::size_t pos = 0;
    for (std::size_t at; (at = text_.find(from->text(), pos)) != std::u16string::npos;
         pos = at + from->length()) {
        out.append(text_, pos, at - pos);
        out += textOf(to);
    }
    out.append(text_, pos);
    text_ = std::move(out);
    return self();
}

Ref<StringBuilder> StringBuilder::replaceChar(char16_t from, char16_t to) {
    std::replace(text_.begin(), text_.end(), from, to);
    return self();
}

Ref<StringBuilder> StringBuilder::clear() {
    text_.clear();
    return self();
}

Ref<String> StringBuilder::substring(std::int32_t start, std::int32_t count) const {
    if (start < 0) outOfRange(kStartNegative, u"startIndex");
    if (start > length()) outOfRange(core::msg::kStartBeyondLength, u"startIndex");
    if (count < 0) outOfRange(kLengthNegative, u"length");
    if (start > length() - count) outOfRange(core::msg::kIndexAndLength, u"length");
    return String::make(
        text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

Ref<String> StringBuilder::toString() const {
    return String::make(text_);
}

namespace {

Ref<StringBuilder> withCapacity(std::int32_t capacity) {
    if (capacity < 0) outOfRange(u"'capacity' must be greater than zero.", u"capacity");
    Ref<StringBuilder> sb = make<StringBuilder>();
    sb->setCapacity(capacity);
    return sb;
}

Ref<StringBuilder> appendAny(StringBuilder& sb, const Var& v) {
    return sb.appendValue(v);
}

// Append has one overload per scalar type on the platform; each writes the
// value's text, so one thunk serves them all. The string and scalar forms
// get shortcuts: their call sites pass only values of exactly that type.
void bindAppends(TypeBuilder<StringBuilder>& b) {
    b.method<&appendAny>(u"Append").arg(u"value").params({&types::string()});
    for (int k = static_cast<int>(Kind::Bool); k <= static_cast<int>(Kind::Decimal); ++k)
        b.method<&appendAny>(u"Append").arg(u"value").params({types::scalar(static_cast<Kind>(k))});
    b.method(u"Append", appendAny)
        .arg(u"value")
        .method(u"Append", [](StringBuilder& sb,
                              const Array* chars) { return sb.append(strings::charsOf(chars)); })
        .arg(u"value")
        .params({&HostType::arrayOf(*types::scalar(Kind::Char))})
        .method(u"Append", &StringBuilder::appendRepeated)
        .args(u"value", u"repeatCount")
        .method(u"Append", &StringBuilder::appendRange)
        .args(u"value", u"startIndex", u"count")
        .method(u"AppendLine", [](StringBuilder& sb) { return sb.append(kNewLine); })
        .method(u"AppendLine",
                [](StringBuilder& sb, Ref<String> s) {
                    sb.append(textOf(s));
                    return sb.append(kNewLine);
                })
        .arg(u"value");
}

// AppendFormat takes "params object[]", beside the platform's own forms for
// one to three values.
void bindAppendFormats(TypeBuilder<StringBuilder>& b) {
    b.method(u"AppendFormat",
             [](StringBuilder& sb, Ref<String> f, const Var& a) {
                 return sb.appendFormat(std::move(f), {&a, 1});
             })
        .args(u"format", u"arg0")
        .method(u"AppendFormat",
                [](StringBuilder& sb, Ref<String> f, const Var& a, const Var& c) {
                    const Var args[] = {a, c};
                    return sb.appendFormat(std::move(f), args);
                })
        .args(u"format", u"arg0", u"arg1")
        .method(u"AppendFormat",
                [](StringBuilder& sb, Ref<String> f, const Var& a, const Var& c, const Var& d) {
                    const Var args[] = {a, c, d};
                    return sb.appendFormat(std::move(f), args);
                })
        .args(u"format", u"arg0", u"arg1", u"arg2")
        .method(u"AppendFormat",
                [](StringBuilder& sb, Ref<String> f, const Array* args) {
                    if (!args) throwArgumentError(ErrorKind::ArgumentNull, {}, u"args");
                    return sb.appendFormat(std::move(f), args->items());
                })
        .args(u"format", u"args")
        .params({&types::string(), &HostType::arrayOf(types::object())})
        .paramArray();
}

void bindStringBuilder(TypeBuilder<StringBuilder>& b) {
    b.ctor<>()
        .ctor(&withCapacity)
        .arg(u"capacity")
        .ctor([](Ref<String> s) { return make<StringBuilder>(std::u16string(textOf(s))); })
        .arg(u"value")
        .ctor([](Ref<String> s, std::int32_t capacity) {
            Ref<StringBuilder> sb = withCapacity(capacity);
            sb->append(textOf(s));
            return sb;
        })
        .args(u"value", u"capacity")
        .property(u"Length", &StringBuilder::length, &StringBuilder::setLength)
        .property(u"Capacity", &StringBuilder::capacity, &StringBuilder::setCapacity)
        .indexer(&StringBuilder::at, &StringBuilder::setAt)
        .method(u"Insert", &StringBuilder::insert)
        .args(u"index", u"value")
        .method(u"Remove", &StringBuilder::remove)
        .args(u"startIndex", u"length")
        .method(u"Replace", &StringBuilder::replaceText)
        .args(u"oldValue", u"newValue")
        .method(u"Replace", &StringBuilder::replaceChar)
        .args(u"oldChar", u"newChar")
        .method(u"Clear", &StringBuilder::clear)
        .method(u"ToString", [](const StringBuilder& sb) { return sb.toString(); })
        .method(u"ToString", &StringBuilder::substring)
        .args(u"startIndex", u"length");
    bindAppends(b);
    bindAppendFormats(b);
}

}  // namespace

const HostType& StringBuilder::staticType() {
    static const HostType type =
        describe<StringBuilder>(u"System.Text", u"StringBuilder", &bindStringBuilder);
    return type;
}

}  // namespace zoka
