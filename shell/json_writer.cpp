// The writer half of JsonEx: one builder, values written by kind in the
// order the codec tests them. Everything is appended to the builder
// directly; nothing makes a text of its own on the way but keys that are
// not texts and numbers that need the full general format.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/array.h"
#include "core/collections.h"
#include "core/number_text.h"
#include "shell/json_ex.h"

namespace zoka {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

// Whether a unit is written as an escape rather than as itself.
constexpr bool needsEscape(char16_t c) {
    return c < 32 || c > 126 || c == u'"' || c == u'\\';
}

// Eight units at once: lanes of 16 bits, which the compiler maps onto the
// machine's vector compares (or plain words where there are none).
using Units = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Units) / sizeof(char16_t);
static_assert(std::endian::native == std::endian::little, "lane k is bits 16k to 16k+15");

// The first of the kBlock units at `p` that needs an escape, or kBlock.
std::size_t firstEscape(const char16_t* p) {
    Units u;
    std::memcpy(&u, p, sizeof u);
    // The constants as lane values: clang 14 crashes comparing the lanes
    // with char16_t operands.
    constexpr auto quote = static_cast<std::uint16_t>(u'"');
    constexpr auto backslash = static_cast<std::uint16_t>(u'\\');
    const Units escaped = (u - 32 > 94) | (u == quote) | (u == backslash);
    std::uint64_t halves[2];
    std::memcpy(halves, &escaped, sizeof halves);
    if (halves[0] != 0) return static_cast<std::size_t>(std::countr_zero(halves[0])) / 16;
    if (halves[1] != 0) return 4 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 16;
    return kBlock;
}

// The index of the first unit from `i` on that needs an escape, or the size.
// Short rests (most keys) are scanned unit by unit; a longer one by blocks,
// the last block moved back to end with the text, over units it has seen.
std::size_t plainEnd(std::u16string_view s, std::size_t i) {
    if (s.size() - i < kBlock) {
        while (i < s.size() && !needsEscape(s[i])) ++i;
        return i;
    }
    for (;; i += kBlock) {
        i = std::min(i, s.size() - kBlock);
        const std::size_t first = firstEscape(s.data() + i);
        if (first < kBlock) return i + first;
        if (i + kBlock == s.size()) return s.size();
    }
}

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
        if (&type == stringType_) {
            string(static_cast<const String&>(o).view());
            return true;
        }
        if (depth >= JsonEx::kMaxDepth) return false;
        if (type.isArray()) return array(static_cast<const Array&>(o).items(), depth + 1);
        if (&type == hashtableType_ || type.genericDefinition() == dictionaryDefinition_)
            return dictionary(static_cast<const Dictionary&>(o), depth + 1);
        if (&type == arrayListType_)
            return array(*static_cast<const List&>(o).varItems(), depth + 1);
        return false;
    }

    bool array(const std::vector<Var>& items, int depth) {
        out_.push_back(u'[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            lookAhead(i, items.size(), [&](std::size_t k) -> const Var& { return items[k]; });
            if (i > 0) out_.push_back(u',');
            if (!value(items[i], depth)) return false;
        }
        out_.push_back(u']');
        return true;
    }

    // A hash table with any values, or a Dictionary<string,string>, whose
    // values must then be texts.
    bool dictionary(const Dictionary& d, int depth) {
        const bool textMap = &d.keyType() == textType_ && &d.valueType() == textType_;
        if (!d.isHashtable() && !textMap) return false;
        out_.push_back(u'{');
        bool first = true;
        const VarMap& map = *d.varMap();
        for (std::size_t i = 0; i < map.slotCount(); ++i) {
            lookAhead(i, map.slotCount(),
                      [&](std::size_t k) -> const Var& { return map.slot(k).value; });
            const VarMap::Slot& slot = map.slot(i);
            if (!slot.used()) continue;
            if (!first) out_.push_back(u',');
            first = false;
            key(slot.key);
            out_.push_back(u':');
            if (textMap && !isText(slot.value)) return false;
            if (!value(slot.value, depth)) return false;
        }
        out_.push_back(u'}');
        return true;
    }

    // A tree is written in order, but its objects lie anywhere on the heap,
    // and most lead on to storage of their own (a table's slots, a list's
    // items, a text's units). So while element i of n is written, the
    // writer asks for the object of an element further on and for the
    // storage of a nearer one, whose object has arrived by then: the loads
    // overlap instead of each waiting for the one before.
    template <class Element>
    void lookAhead(std::size_t i, std::size_t n, Element element) const {
        if (i == 0) {
            for (std::size_t k = 0; k < std::min(n, kObjectsAhead); ++k)
                __builtin_prefetch(element(k).object());
        }
        if (i + kObjectsAhead < n) __builtin_prefetch(element(i + kObjectsAhead).object());
        if (i + kStorageAhead < n) prefetchStorage(element(i + kStorageAhead).object());
    }

    void prefetchStorage(const Object* o) const {
        if (!o) return;
        const HostType& type = o->hostType();
        if (&type == stringType_) {
            __builtin_prefetch(static_cast<const String*>(o)->view().data());
        } else if (&type == hashtableType_) {
            const VarMap& map = *static_cast<const Dictionary*>(o)->varMap();
            // The first slots; the machine streams the rest in itself.
            for (std::size_t k = 0; k < std::min(map.slotCount(), kObjectsAhead); ++k)
                __builtin_prefetch(&map.slot(k));
        } else if (&type == arrayListType_) {
            __builtin_prefetch(static_cast<const List*>(o)->varItems()->data());
        }
    }

    bool isText(const Var& v) const {
        return v.isObject() && &v.object()->hostType() == stringType_;
    }

    // A key is written as its text form.
    void key(const Var& k) {
        if (isText(k)) return string(static_cast<const String*>(k.object())->view());
        if (Object* o = k.object()) return string(textOf(o->toString()));
        string(formatScalar(k));
    }

    // Runs of units that need no escape are appended whole.
    void string(std::u16string_view s) {
        out_.push_back(u'"');
        for (std::size_t run = 0;;) {
            const std::size_t end = plainEnd(s, run);
            out_.append(s.substr(run, end - run));
            if (end == s.size()) break;
            escape(s[end]);
            run = end + 1;
        }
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
        if (!plainNumber(d)) append(formatDouble(d));
        return true;
    }

    // Values that the general format shows in plain digits are written
    // here; false for the others. An integral value below 1E+15 is its
    // digits. Otherwise, when d·10^k rounds to an integer m below 1E+15 for
    // a small k, m/10^k lies within a relative 2^-53 of d, far nearer than
    // half a unit of the fifteenth digit (at least a relative 5E-16), so
    // rounding d to 15 digits gives m/10^k, which is plain from 1E-04 up.
    bool plainNumber(double d) {
        const double a = std::fabs(d);
        if (d == std::trunc(d) && a < 1e15) {
            appendDecimal(static_cast<std::int64_t>(d), 0);
            return true;
        }
        if (!(a >= 1e-4 && a < 1e15)) return false;
        for (std::size_t places = 1; places < std::size(kPowersOfTen); ++places) {
            const double scaled = d * kPowersOfTen[places];
            if (!(std::fabs(scaled) < 1e15)) return false;
            if (scaled == std::trunc(scaled)) {
                appendDecimal(static_cast<std::int64_t>(scaled), places);
                return true;
            }
        }
        return false;
    }

    // scaled / 10^places in plain digits, the fraction without trailing
    // zeros.
    void appendDecimal(std::int64_t scaled, std::size_t places) {
        char buf[24];
        const char* const digits = buf;
        const char* end = std::to_chars(buf, std::end(buf), scaled < 0 ? -scaled : scaled).ptr;
        while (places > 0 && end[-1] == '0') {
            --end;
            --places;
        }
        const auto count = static_cast<std::size_t>(end - digits);
        char16_t text[48];
        char16_t* p = text;
        if (scaled < 0) *p++ = u'-';
        if (count <= places) *p++ = u'0';
        const char* fraction = end - std::min(count, places);
        p = std::copy(digits, fraction, p);
        if (places > 0) {
            *p++ = u'.';
            p = std::fill_n(p, places - static_cast<std::size_t>(end - fraction), u'0');
            p = std::copy(fraction, end, p);
        }
        out_.append(text, static_cast<std::size_t>(p - text));
    }

    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                              1e6, 1e7, 1e8, 1e9, 1e10};

    static constexpr std::size_t kObjectsAhead = 8;
    static constexpr std::size_t kStorageAhead = 2;

    const HostType* const stringType_ = &String::staticType();
    const HostType* const textType_ = &types::string();
    const HostType* const hashtableType_ = &Dictionary::hashtableType();
    const HostType* const dictionaryDefinition_ = &Dictionary::definition();
    const HostType* const arrayListType_ = &List::arrayListType();
    std::u16string out_;
};

}  // namespace

std::optional<std::u16string> JsonEx::write(const Var& value) {
    Writer w;
    if (!w.value(value, 0)) return std::nullopt;
    return w.take();
}

}  // namespace zoka
