#include "core/string.h"

#include "core/binder.h"
#include "core/utf.h"

namespace zoka {

const HostType& String::staticType() {
    static const HostType type = describe<String>(u"System", u"String", [](TypeBuilder<String>& b) {
        b.property(u"Length", [](const String& s) { return static_cast<std::int32_t>(s.length()); })
            .indexer([](const String& s, std::int32_t index) {
                if (index < 0 || static_cast<std::size_t>(index) >= s.length())
                    throwError(ErrorKind::IndexOutOfRange);
                return s.text()[static_cast<std::size_t>(index)];
            })
            .arg(u"index");
    });
    return type;
}

Ref<String> String::fromUtf8(std::string_view utf8) { return make(utf8ToUtf16(utf8)); }

const Ref<String>& String::empty() {
    static const Ref<String> e = make(std::u16string());
    return e;
}

std::string String::toUtf8() const { return utf16ToUtf8(text_); }

Ref<String> String::toString() const { return Ref<String>(const_cast<String*>(this)); }

bool String::equals(const Object& other) const {
    if (this == &other) return true;
    const auto* s = dynamic_cast<const String*>(&other);
    return s && s->text_ == text_;
}

std::size_t String::hashCode() const {
    // The text never changes, so racing first computations store the same value.
    std::size_t h = hash_.load(std::memory_order_relaxed);
    if (h == 0) {
        h = std::hash<std::u16string>{}(text_);
        if (h == 0) h = 1;
        hash_.store(h, std::memory_order_relaxed);
    }
    return h;
}

}  // namespace zoka
