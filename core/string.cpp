#include "core/string.h"

#include "core/binder.h"
#include "core/detail/string_ops.h"
#include "core/enumerator_object.h"
#include "core/messages.h"
#include "core/utf.h"

namespace zoka {
namespace {

using namespace strings;

void bindSearches(TypeBuilder<String>& b) {
    const HostType* chars = &charArrayType();
    b.method<&indexOfChar>(u"IndexOf")
        .arg(u"value")
        .method(u"IndexOf", &indexOfCharFrom)
        .args(u"value", u"startIndex")
        .method(u"IndexOf", &indexOfCharRange)
        .args(u"value", u"startIndex", u"count")
        .method<&indexOfText>(u"IndexOf")
        .arg(u"value")
        .method(u"IndexOf", &indexOfTextFrom)
        .args(u"value", u"startIndex")
        .method(u"IndexOf", &indexOfTextRange)
        .args(u"value", u"startIndex", u"count")
        .method(u"LastIndexOf", &lastIndexOfChar)
        .arg(u"value")
        .method(u"LastIndexOf", &lastIndexOfCharFrom)
        .args(u"value", u"startIndex")
        .method(u"LastIndexOf", &lastIndexOfText)
        .arg(u"value")
        .method(u"LastIndexOf", &lastIndexOfTextFrom)
        .args(u"value", u"startIndex")
        .method(u"IndexOfAny", &indexOfAny)
        .arg(u"anyOf")
        .params({chars})
        .method(u"LastIndexOfAny", &lastIndexOfAny)
        .arg(u"anyOf")
        .params({chars})
        .method<&contains>(u"Contains")
        .arg(u"value")
        .method<&startsWith>(u"StartsWith")
        .arg(u"value")
        .method(u"EndsWith", &endsWith)
        .arg(u"value");
}

// Trim, Split and their kin take "params char[]"; the forms with one char or
// none beside them are the platform's own overloads.
void bindEdits(TypeBuilder<String>& b) {
    const HostType* chars = &charArrayType();
    b.method<&substring>(u"Substring")
        .arg(u"startIndex")
        .method<&substringLength>(u"Substring")
        .args(u"startIndex", u"length")
        .method(u"Replace", &replaceChar)
        .args(u"oldChar", u"newChar")
        .method(u"Replace", &replaceText)
        .args(u"oldValue", u"newValue")
        .method(u"Insert", &insert)
        .args(u"startIndex", u"value")
        .method(u"Remove", &removeFrom)
        .arg(u"startIndex")
        .method(u"Remove", &removeRange)
        .args(u"startIndex", u"count")
        .method(u"Trim", &trim)
        .method(u"Trim", &trimChars)
        .arg(u"trimChars")
        .params({chars})
        .paramArray()
        .method(u"Trim", &trimChar)
        .arg(u"trimChar")
        .method(u"TrimStart", [](const String& s) { return trimStart(s, nullptr); })
        .method(u"TrimStart", &trimStart)
        .arg(u"trimChars")
        .params({chars})
        .paramArray()
        .method(u"TrimStart", &trimStartChar)
        .arg(u"trimChar")
        .method(u"TrimEnd", [](const String& s) { return trimEnd(s, nullptr); })
        .method(u"TrimEnd", &trimEnd)
        .arg(u"trimChars")
        .params({chars})
        .paramArray()
        .method(u"TrimEnd", &trimEndChar)
        .arg(u"trimChar")
        .method(u"PadLeft", [](const String& s, std::int32_t w) { return padLeft(s, w, u' '); })
        .arg(u"totalWidth")
        .method(u"PadLeft", &padLeft)
        .args(u"totalWidth", u"paddingChar")
        .method(u"PadRight", [](const String& s, std::int32_t w) { return padRight(s, w, u' '); })
        .arg(u"totalWidth")
        .method(u"PadRight", &padRight)
        .args(u"totalWidth", u"paddingChar")
        .method(u"ToLower", &toLower)
        .method(u"ToLowerInvariant", &toLower)
        .method(u"ToUpper", &toUpper)
        .method(u"ToUpperInvariant", &toUpper)
        .method(u"Split",
                [](const String& s, const Array* sep) { return split(s, sep, INT32_MAX); })
        .arg(u"separator")
        .params({chars})
        .paramArray()
        .returns(stringArrayType())
        .method(u"Split", &split)
        .args(u"separator", u"count")
        .params({chars, &hostTypeFor<std::int32_t>()})
        .returns(stringArrayType())
        .method(u"Split", &splitChar)
        .arg(u"separator")
        .returns(stringArrayType())
        .method(u"ToCharArray", &toCharArray)
        .returns(*chars)
        .method(u"ToCharArray", &toCharArrayRange)
        .args(u"startIndex", u"length")
        .returns(*chars);
}

void bindComparisons(TypeBuilder<String>& b) {
    const HostType* str = &types::string();
    b.method(u"CompareTo", &compareTo)
        .arg(u"strB")
        .params({str})
        .method(u"CompareTo", &compareTo)
        .arg(u"value")
        .method(u"Equals",
                [](const String& s, Text o) { return equals(Text(const_cast<String*>(&s)), o); })
        .arg(u"value")
        .staticMethod(u"Equals", &equals)
        .args(u"a", u"b")
        .staticMethod(u"Compare", [](Text a, Text b) { return compare(a, b, false); })
        .args(u"strA", u"strB")
        .staticMethod(u"Compare", &compare)
        .args(u"strA", u"strB", u"ignoreCase")
        .staticMethod(u"CompareOrdinal", &compareOrdinal)
        .args(u"strA", u"strB")
        .staticMethod(u"op_Equality", &equals)
        .args(u"a", u"b")
        .staticMethod(u"op_Inequality", [](Text a, Text x) { return !equals(a, x); })
        .args(u"a", u"b");
}

// Format, Concat and Join take params arrays; the fixed forms of one to
// three (four) values beside them are the platform's own overloads, which
// the binder prefers.
void bindStatics(TypeBuilder<String>& b) {
    const HostType* objects = &HostType::arrayOf(types::object());
    const HostType* str = &types::string();
    const HostType* int32 = &hostTypeFor<std::int32_t>();
    b.staticField(u"Empty", &String::empty())
        .staticMethod(u"IsNullOrEmpty", &isNullOrEmpty)
        .arg(u"value")
        .staticMethod(u"IsNullOrWhiteSpace", &isNullOrWhiteSpace)
        .arg(u"value")
        .staticMethod(u"Format",
                      [](Text f, const Var& a) {
                          return format(f, {&a, 1});
                      })
        .args(u"format", u"arg0")
        .staticMethod(u"Format",
                      [](Text f, const Var& a, const Var& c) {
                          const Var args[] = {a, c};
                          return format(f, args);
                      })
        .args(u"format", u"arg0", u"arg1")
        .staticMethod(u"Format",
                      [](Text f, const Var& a, const Var& c, const Var& d) {
                          const Var args[] = {a, c, d};
                          return format(f, args);
                      })
        .args(u"format", u"arg0", u"arg1", u"arg2")
        .staticMethod(u"Format",
                      [](Text f, const Array* args) {
                          if (!args) throwArgumentError(ErrorKind::ArgumentNull, {}, u"args");
                          return format(f, args->items());
                      })
        .args(u"format", u"args")
        .params({str, objects})
        .paramArray()
        .staticMethod(u"Concat",
                      [](const Var& a) {
                          return concat({&a, 1});
                      })
        .arg(u"arg0")
        .staticMethod(u"Concat",
                      [](const Var& a, const Var& c) {
                          const Var parts[] = {a, c};
                          return concat(parts);
                      })
        .args(u"arg0", u"arg1")
        .staticMethod(u"Concat",
                      [](const Var& a, const Var& c, const Var& d) {
                          const Var parts[] = {a, c, d};
                          return concat(parts);
                      })
        .args(u"arg0", u"arg1", u"arg2")
        .staticMethod(u"Concat",
                      [](const Var& a, const Var& c, const Var& d, const Var& e) {
                          const Var parts[] = {a, c, d, e};
                          return concat(parts);
                      })
        .args(u"arg0", u"arg1", u"arg2", u"arg3")
        .staticMethod(u"Concat",
                      [](const Array* parts) {
                          if (!parts) throwArgumentError(ErrorKind::ArgumentNull, {}, u"args");
                          return concat(parts->items());
                      })
        .arg(u"args")
        .params({objects})
        .paramArray()
        .staticMethod(u"Join", &joinArray)
        .args(u"separator", u"value")
        .params({str, &stringArrayType()})
        .paramArray()
        .staticMethod(u"Join", &joinArray)
        .args(u"separator", u"values")
        .params({str, objects})
        .paramArray()
        .staticMethod(u"Join", &joinRange)
        .args(u"separator", u"value", u"startIndex", u"count")
        .params({str, &stringArrayType(), int32, int32})
        // Join<T>(string, IEnumerable<T>), for any enumerable. C# takes a
        // text given alone as the one element of params string[], not as an
        // IEnumerable<char>, and so does this.
        .staticMethod(u"Join",
                      [](Text separator, const Var& values) {
                          if (auto* text = values.as<String>()) return Text(text);
                          return join(std::move(separator), values);
                      })
        .args(u"separator", u"values")
        .params({str, &EnumeratorObject::enumerableInterface()});
}

// new string(chars) (none gives the empty text) and new string(c, count).
Text fromChars(const Array* chars) {
    if (!chars) return String::empty();
    std::u16string text;
    text.reserve(chars->length());
    for (const Var& c : chars->items()) text += c.asChar();
    return String::make(std::move(text));
}

Text repeated(char16_t c, std::int32_t count) {
    if (count < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kCountNegative, u"count");
    return String::make(std::u16string(static_cast<std::size_t>(count), c));
}

void bindString(TypeBuilder<String>& b) {
    b.ctor(&fromChars)
        .arg(u"value")
        .params({&charArrayType()})
        .ctor(&repeated)
        .args(u"c", u"count")
        .implements(EnumeratorObject::enumerableInterface())
        .property<[](const String& s) { return static_cast<std::int32_t>(s.length()); }>(u"Length")
        .method<[](const String& s, std::int32_t index) {
            if (index < 0 || static_cast<std::size_t>(index) >= s.length())
                throwError(ErrorKind::IndexOutOfRange);
            return s.text()[static_cast<std::size_t>(index)];
        }>(u"get_Item")
        .arg(u"index")
        .method(u"GetEnumerator", [](const Var& s) { return EnumeratorObject::of(s); })
        .returns(EnumeratorObject::enumeratorInterface());
    bindSearches(b);
    bindEdits(b);
    bindComparisons(b);
    bindStatics(b);
}

}  // namespace

const HostType& String::staticType() {
    static const HostType type = describe<String>(u"System", u"String", &bindString);
    return type;
}
ZOKA_DESCRIBE_AT_START(String::staticType())

Ref<String> String::fromUtf8(std::string_view utf8) {
    return make(utf8ToUtf16(utf8));
}

const Ref<String>& String::empty() {
    static const Ref<String> e = make(std::u16string());
    return e;
}

std::string String::toUtf8() const {
    return utf16ToUtf8(text_);
}

Ref<String> String::toString() const {
    return Ref<String>(const_cast<String*>(this));
}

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
