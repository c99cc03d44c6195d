#include "shell/value_format.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "core/array.h"
#include "core/collections.h"
#include "core/exception.h"
#include "core/plain_value.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "shell/messages.h"

namespace zoka::valueformat {
namespace {

constexpr std::string_view kMagic = "ZKVF";

constexpr std::uint8_t kNone = 0x00;
constexpr std::uint8_t kObjectType = 0x0F;
constexpr std::uint8_t kString = 0x10;
constexpr std::uint8_t kArray = 0x20;
constexpr std::uint8_t kList = 0x21;
constexpr std::uint8_t kArrayList = 0x22;
constexpr std::uint8_t kDictionary = 0x23;
constexpr std::uint8_t kHashtable = 0x24;

// The scalar tags are the value kinds Bool .. Decimal; the format is fixed,
// so these must not move.
static_assert(static_cast<int>(Kind::Bool) == 0x01 && static_cast<int>(Kind::Char) == 0x02 &&
              static_cast<int>(Kind::SByte) == 0x03 && static_cast<int>(Kind::Int32) == 0x07 &&
              static_cast<int>(Kind::UInt64) == 0x0A && static_cast<int>(Kind::Single) == 0x0B &&
              static_cast<int>(Kind::Decimal) == 0x0D);

constexpr bool isScalarTag(std::uint8_t tag) {
    return tag >= static_cast<std::uint8_t>(Kind::Bool) &&
           tag <= static_cast<std::uint8_t>(Kind::Decimal);
}

// Payload bytes of each scalar tag, by tag.
constexpr std::size_t scalarSize(std::uint8_t tag) {
    switch (static_cast<Kind>(tag)) {
        case Kind::Bool:
        case Kind::SByte:
        case Kind::Byte:
            return 1;
        case Kind::Char:
        case Kind::Int16:
        case Kind::UInt16:
            return 2;
        case Kind::Int32:
        case Kind::UInt32:
        case Kind::Single:
            return 4;
        case Kind::Decimal:
            return 16;
        default:
            return 8;
    }
}

[[noreturn]] void notSupported(std::u16string_view what) {
    throwError(ErrorKind::NotSupported,
               std::u16string(shell::msg::kNotSerialisable) + std::u16string(what));
}

// ---- Writing --------------------------------------------------------------------------

class Writer {
public:
    std::vector<std::uint8_t> out;

    void value(const Var& v, int depth) {
        if (depth > kMaxDepth) notSupported(shell::msg::kSerialiseTooDeep);
        const Kind k = v.kind();
        if (k == Kind::None) return byte(kNone);
        if (k != Kind::Enum && k != Kind::Object) return scalar(v);
        const Object* o = v.object();
        if (const auto* s = v.as<String>()) return text(s->view());
        if (const auto* a = v.as<Array>()) {
            byte(kArray);
            type(a->elementType(), depth);
            return items(a->items(), depth);
        }
        if (const auto* l = v.as<List>()) {
            if (&l->hostType() == &List::arrayListType()) {
                byte(kArrayList);
            } else {
                byte(kList);
                type(l->elementType(), depth);
            }
            return items(l->copyItems(), depth);
        }
        if (const auto* d = v.as<Dictionary>()) {
            if (d->isHashtable()) {
                byte(kHashtable);
            } else {
                byte(kDictionary);
                type(d->keyType(), depth);
                type(d->valueType(), depth);
            }
            return pairs(*d, depth);
        }
        notSupported(o ? o->hostType().fullName() : u"enum " + v.enumType().fullName());
    }

private:
    void byte(std::uint8_t b) { out.push_back(b); }
    void u32(std::uint32_t n) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    void u64(std::uint64_t n) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    void count(std::size_t n) {
        if (n > UINT32_MAX) notSupported(shell::msg::kSerialiseTooLong);
        u32(static_cast<std::uint32_t>(n));
    }

    void scalar(const Var& v) {
        const auto tag = static_cast<std::uint8_t>(v.kind());
        byte(tag);
        switch (v.kind()) {
            case Kind::Single:
                return u32(std::bit_cast<std::uint32_t>(v.asSingle()));
            case Kind::Double:
                return u64(std::bit_cast<std::uint64_t>(v.asDouble()));
            case Kind::Decimal: {
                const Decimal& m = v.asDecimal();
                for (std::uint32_t part : {m.lo, m.mid, m.hi, m.flags}) u32(part);
                return;
            }
            default: {
                // Every integer kind, bool and char: the low bytes of the bits.
                const std::uint64_t bits = v.asUnsigned();
                for (std::size_t i = 0; i < scalarSize(tag); ++i)
                    byte(static_cast<std::uint8_t>(bits >> (8 * i)));
            }
        }
    }

    void text(std::u16string_view s) {
        byte(kString);
        count(s.size());
        for (char16_t c : s) {
            byte(static_cast<std::uint8_t>(c));
            byte(static_cast<std::uint8_t>(c >> 8));
        }
    }

    void type(const HostType& t, int depth) {
        if (depth > kMaxDepth) notSupported(shell::msg::kSerialiseTooDeep);
        if (&t == &types::object()) return byte(kObjectType);
        if (&t == &types::string()) return byte(kString);
        if (&t == &List::arrayListType()) return byte(kArrayList);
        if (&t == &Dictionary::hashtableType()) return byte(kHashtable);
        if (t.isArray()) {
            byte(kArray);
            return type(*t.elementType(), depth + 1);
        }
        const HostType* definition = t.genericDefinition();
        if (definition == &List::definition()) {
            byte(kList);
            return type(*t.genericArguments()[0], depth + 1);
        }
        if (definition == &Dictionary::definition()) {
            byte(kDictionary);
            type(*t.genericArguments()[0], depth + 1);
            return type(*t.genericArguments()[1], depth + 1);
        }
        const Kind k = t.isEnum() ? Kind::None : t.scalarKind();
        if (!isScalarTag(static_cast<std::uint8_t>(k))) notSupported(t.fullName());
        byte(static_cast<std::uint8_t>(k));
    }

    void items(const std::vector<Var>& values, int depth) {
        count(values.size());
        for (const Var& v : values) value(v, depth + 1);
    }

    void pairs(const Dictionary& d, int depth) {
        count(d.size());
        d.forEach([&](const Var& key, const Var& v) {
            value(key, depth + 1);
            value(v, depth + 1);
        });
    }
};

// ---- Reading --------------------------------------------------------------------------

// A failed read: the reason, with the offset where it was found.
struct Malformed {
    std::string reason;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t start) : bytes_(bytes), at_(start) {}

    std::size_t left() const { return bytes_.size() - at_; }

    [[noreturn]] void fail(std::string_view why) const {
        throw Malformed{std::string(why) + " at offset " + std::to_string(at_)};
    }

    std::uint8_t byte() {
        if (left() < 1) fail(shell::msg::kReadTruncated);
        return bytes_[at_++];
    }
    std::uint64_t little(std::size_t n) {
        if (left() < n) fail(shell::msg::kReadTruncated);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += n;
        return v;
    }
    // A count of items that each take at least `itemBytes` bytes.
    std::size_t count(std::size_t itemBytes) {
        const auto n = static_cast<std::size_t>(little(4));
        if (n > left() / itemBytes) fail(shell::msg::kReadCountTooLarge);
        return n;
    }

    const HostType& type(int depth) {
        if (depth > kMaxDepth) fail(shell::msg::kReadTooDeep);
        const std::uint8_t tag = byte();
        switch (tag) {
            case kObjectType:
                return types::object();
            case kString:
                return types::string();
            case kArrayList:
                return List::arrayListType();
            case kHashtable:
                return Dictionary::hashtableType();
            case kArray:
                return HostType::arrayOf(type(depth + 1));
            case kList:
                return List::typeOf(type(depth + 1));
            case kDictionary: {
                const HostType& key = type(depth + 1);
                return Dictionary::typeOf(key, type(depth + 1));
            }
            default:
                if (isScalarTag(tag)) return *types::scalar(static_cast<Kind>(tag));
                unknownTag(tag);
        }
    }

    Var value(int depth) {
        if (depth > kMaxDepth) fail(shell::msg::kReadTooDeep);
        const std::uint8_t tag = byte();
        switch (tag) {
            case kNone:
                return {};
            case kString:
                return text();
            case kArray: {
                const HostType& element = type(depth + 1);
                const std::size_t n = count(1);
                Ref<Array> a = Array::make(element, n);
                for (std::size_t i = 0; i < n; ++i)
                    a->set(static_cast<std::int64_t>(i), item(element, depth));
                return Var(std::move(a));
            }
            case kList:
                return list(List::make(type(depth + 1)), depth);
            case kArrayList:
                return list(List::makeArrayList(), depth);
            case kDictionary: {
                const HostType& key = type(depth + 1);
                return map(Dictionary::make(key, type(depth + 1)), depth);
            }
            case kHashtable:
                return map(Dictionary::makeHashtable(), depth);
            default:
                if (isScalarTag(tag)) return scalar(static_cast<Kind>(tag));
                unknownTag(tag);
        }
    }

private:
    [[noreturn]] void unknownTag(std::uint8_t tag) {
        --at_;
        constexpr std::string_view kHex = "0123456789ABCDEF";
        fail(std::string(shell::msg::kReadUnknownTag) + kHex[tag >> 4] + kHex[tag & 15]);
    }

    Var scalar(Kind k) {
        if (k == Kind::Decimal) return decimal();
        const std::uint64_t bits = little(scalarSize(static_cast<std::uint8_t>(k)));
        if (k == Kind::Bool && bits > 1) fail(shell::msg::kReadBadBool);
        return plain::unpack(k, bits);
    }

    Var decimal() {
        Decimal m;
        m.lo = static_cast<std::uint32_t>(little(4));
        m.mid = static_cast<std::uint32_t>(little(4));
        m.hi = static_cast<std::uint32_t>(little(4));
        m.flags = static_cast<std::uint32_t>(little(4));
        const std::uint32_t scale = (m.flags >> 16) & 0xFF;
        if ((m.flags & ~(Decimal::kSignBit | 0x00FF0000u)) != 0 || scale > Decimal::kMaxScale)
            fail(shell::msg::kReadBadDecimal);
        return Var(m);
    }

    Var text() {
        const std::size_t n = count(2);
        std::u16string s(n, u'\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(little(2));
        return Var(String::make(std::move(s)));
    }

    // An element of a collection whose elements are `element`s.
    Var item(const HostType& element, int depth) {
        Var v = value(depth + 1);
        if (!fits(element, v)) fail(shell::msg::kReadBadElement);
        return v;
    }

    static bool fits(const HostType& t, const Var& v) {
        if (v.isNone()) return !t.isValueType();
        if (&t == &types::object()) return true;
        if (!v.isObject()) return t.scalarKind() == v.kind() && !t.isEnum();
        return v.runtimeType() == &t;
    }

    Var list(Ref<List> l, int depth) {
        const HostType& element = l->elementType();
        const std::size_t n = count(1);
        l->reserve(n);
        for (std::size_t i = 0; i < n; ++i) l->add(item(element, depth));
        return Var(std::move(l));
    }

    Var map(Ref<Dictionary> d, int depth) {
        const HostType& keyType = d->keyType();
        const HostType& valueType = d->valueType();
        const std::size_t n = count(2);
        d->reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            Var key = item(keyType, depth);
            if (key.isNone()) fail(shell::msg::kReadNullKey);
            if (d->containsKey(key)) fail(shell::msg::kReadRepeatedKey);
            d->set(std::move(key), item(valueType, depth));
        }
        return Var(std::move(d));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
};

}  // namespace

std::vector<std::uint8_t> write(const Var& value) {
    Writer w;
    w.out.assign(kMagic.begin(), kMagic.end());
    w.out.push_back(kVersion);
    w.value(value, 0);
    return std::move(w.out);
}

ReadResult read(std::span<const std::uint8_t> bytes) {
    ReadResult result;
    if (bytes.size() < kMagic.size() + 1 ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        result.error = shell::msg::kReadNotOurs;
        return result;
    }
    if (bytes[kMagic.size()] != kVersion) {
        result.error =
            std::string(shell::msg::kReadUnknownVersion) + std::to_string(bytes[kMagic.size()]);
        return result;
    }
    Reader r(bytes, kMagic.size() + 1);
    try {
        Var v = r.value(0);
        if (r.left() != 0) r.fail(shell::msg::kReadExtraBytes);
        result.value = std::move(v);
    } catch (const Malformed& m) {
        result.error = m.reason;
    }
    return result;
}

}  // namespace zoka::valueformat
