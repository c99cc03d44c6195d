// The writer half of JsonEx: one builder, values written by kind in the
// order the codec tests them.

#include <charconv>
#include <cmath>

#include "core/array.h"
#include "core/collections.h"
#include "core/number_text.h"
#include "shell/json_ex.h"

namespace zoka {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

class Writer {
public:
    Writer() { out_.reserve(JsonEx::BUILDER_CAPACITY); }

    bool value(const Var& v, int depth) {
        switch (v.kind()) {
            case Kind::None:
                append(u"null");
                return true;
            case Kind::Bool:
                append(v.asBool() ? u"true" : u"false");
                return true;
            case Kind::Char: {
                const char16_t c = v.asChar();
                string(std::u16string_view(&c, 1));
                return true;
            }
            case Kind::Object:
                return object(*v.object(), depth);
            default:
                return isNumericKind(v.kind()) && number(v);
        }
    }

    std::u16string take() { return std::move(out_); }

private:
    void append(std::u16string_view s) { out_.append(s); }

    // Texts, fixed-size arrays, hash tables, Dictionary<string,string> and
    // ArrayList; nothing else, List<int> included. The classes are told
    // apart by their descriptors, which is cheaper than casting to each.
    bool object(const Object& o, int depth) {
        const HostType& type = o.hostType();
        if (&type == &String::staticType()) {
            string(static_cast<const String&>(o).view());
            return true;
        }
        if (depth >= JsonEx::kMaxDepth) return false;
        if (type.isArray()) return array(static_cast<const Array&>(o).items(), depth + 1);
        if (&type == &Dictionary::hashtableType() ||
            type.genericDefinition() == &Dictionary::definition())
            return dictionary(static_cast<const Dictionary&>(o), depth + 1);
        if (&type == &List::arrayListType())
            return array(static_cast<const List&>(o).items(), depth + 1);
        return false;
    }

    bool array(const std::vector<Var>& items, int depth) {
        out_.push_back(u'[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out_.push_back(u',');
            if (!value(items[i], depth)) return false;
        }
        out_.push_back(u']');
        return true;
    }

    // A hash table with any values, or a Dictionary<string,string>, whose
    // values must then be texts.
    bool dictionary(const Dictionary& d, int depth) {
        const HostType& text = types::string();
        const bool textMap = &d.keyType() == &text && &d.valueType() == &text;
        if (!d.isHashtable() && !textMap) return false;
        out_.push_back(u'{');
        bool first = true;
        const VarMap& map = d.map();
        for (std::size_t i = 0; i < map.slotCount(); ++i) {
            const VarMap::Slot& slot = map.slot(i);
            if (!slot.used) continue;
            if (!first) out_.push_back(u',');
            first = false;
            string(keyText(slot.key));
            out_.push_back(u':');
            if (textMap && !isText(slot.value)) return false;
            if (!value(slot.value, depth)) return false;
        }
        out_.push_back(u'}');
        return true;
    }

    static bool isText(const Var& v) {
        return v.isObject() && &v.object()->hostType() == &String::staticType();
    }

    static std::u16string keyText(const Var& key) {
        if (isText(key)) return static_cast<const String*>(key.object())->text();
        if (Object* o = key.object()) return std::u16string(textOf(o->toString()));
        return formatScalar(key);
    }

    // Runs of units that need no escape are appended whole.
    void string(std::u16string_view s) {
        out_.push_back(u'"');
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char16_t c = s[i];
            if (c >= 32 && c <= 126 && c != u'"' && c != u'\\') continue;
            out_.append(s.substr(run, i - run));
            escape(c);
            run = i + 1;
        }
        out_.append(s.substr(run));
        out_.push_back(u'"');
    }

    void escape(char16_t c) {
        switch (c) {
            case u'\b':
                append(u"\\b");
                return;
            case u'\t':
                append(u"\\t");
                return;
            case u'\n':
                append(u"\\n");
                return;
            case u'\f':
                append(u"\\f");
                return;
            case u'\r':
                append(u"\\r");
                return;
            case u'"':
                append(u"\\\"");
                return;
            case u'\\':
                append(u"\\\\");
                return;
            default:
                break;
        }
        const char16_t unit[] = {u'\\',
                                 u'u',
                                 kHexDigits[(c >> 12) & 15],
                                 kHexDigits[(c >> 8) & 15],
                                 kHexDigits[(c >> 4) & 15],
                                 kHexDigits[c & 15]};
        out_.append(unit, 6);
    }

    // Every primitive number is written as the double it converts to; a
    // decimal cannot be written, and neither can a non-finite double, which
    // no reader could read back.
    bool number(const Var& v) {
        double d;
        switch (v.kind()) {
            case Kind::Decimal:
                return false;
            case Kind::Single:
                d = v.asSingle();
                break;
            case Kind::Double:
                d = v.asDouble();
                break;
            case Kind::Byte:
            case Kind::UInt16:
            case Kind::UInt32:
            case Kind::UInt64:
                d = static_cast<double>(v.asUnsigned());
                break;
            default:
                d = static_cast<double>(v.asSigned());
                break;
        }
        if (!std::isfinite(d)) return false;
        // Integral values below 1E+15 print as plain integers in the general
        // format; writing them directly spares the formatter.
        if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(d));
            for (const char* p = buf; p != r.ptr; ++p) out_.push_back(static_cast<char16_t>(*p));
        } else {
            append(formatDouble(d));
        }
        return true;
    }

    std::u16string out_;
};

}  // namespace

std::optional<std::u16string> JsonEx::write(const Var& value) {
    Writer w;
    if (!w.value(value, 0)) return std::nullopt;
    return w.take();
}

}  // namespace zoka
