/*
 * Parses a bundle held in memory, checks its whole index before the object exists, and then hands
 * out assets on request. The constructor fills an index in file order and a map from name to index
 * position; loads go through both and keep each asset they make in a cache. One mutex guards that
 * state, because loading and unloading may come from different threads. The writer produces the
 * same layout that the constructor reads, and both asset and bundle are described as host types
 * for scripts.
 */
#include "engine/bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/byte_reader.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/host_bytes.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

constexpr std::string_view kMagic = "ZKBUNDLE";
constexpr std::uint32_t kVersion = 1;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string concat(std::string_view a, std::string_view b) {
    std::string s(a);
    s.append(b);
    return s;
}

}  // namespace

// ---- TextAsset ----------------------------------------------------------------------

std::span<const std::uint8_t> TextAsset::bytes() const {
    // The flag only changes what later calls return. The vector itself is left alone until the
    // asset is freed, so a span taken before destroy() still points at valid bytes.
    if (isDestroyed()) return {};
    return bytes_;
}

std::u16string TextAsset::text() const {
    // Going through bytes() rather than the field makes a destroyed asset give empty text.
    const auto b = bytes();
    std::string_view utf8(reinterpret_cast<const char*>(b.data()), b.size());
    if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
    return utf8ToUtf16(utf8);
}

const HostType& TextAsset::staticType() {
    static const HostType type =
        describe<TextAsset>(u"Engine", u"TextAsset", [](TypeBuilder<TextAsset>& b) {
            b.base(engineObjectType())
                .property(u"name", [](const TextAsset& a) { return utf8ToUtf16(a.name()); })
                .property(u"text", &TextAsset::text)
                .property(u"bytes", [](const TextAsset& a) { return hostByteArray(a.bytes()); });
        });
    return type;
}

// ---- Bundle ---------------------------------------------------------------------------

namespace {

// Loads by type, the asynchronous ones and keeping go through the running
// engine's content (engine/content.h).
void bindTypedLoads(TypeBuilder<Bundle>& b) {
    // The single type argument decides what the load yields. The plain LoadAsset bound in
    // staticType shares this name but returns the raw asset through Bundle::load.
    b.genericMethod(u"LoadAsset", 1,
                    [](const MethodInfo& m, Bundle& bundle, std::u16string name) {
                        return Var(Engine::running().content().loadFromBundle(
                            bundle, utf16ToUtf8(name), *m.genericArguments.at(0)));
                    })
        .arg(u"name")
        .genericMethod(u"LoadAssetAsync", 1,
                       [](const MethodInfo& m, Bundle& bundle, std::u16string name) {
                           return Engine::running().content().loadFromBundleAsync(
                               Ref<Bundle>(&bundle), utf16ToUtf8(name), *m.genericArguments.at(0));
                       })
        .arg(u"name")
        .method(u"KeepAcrossScenes", &Bundle::keepAcrossScenes)
        .staticMethod(u"OpenFileAsync",
                      [](std::u16string path) {
                          return Engine::running().content().openBundleAsync(
                              std::filesystem::path(utf16ToUtf8(path)));
                      })
        .arg(u"path");
}

}  // namespace

Bundle::Bundle(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    // The reader views bytes_, not the parameter, which has been moved from by now.
    ByteReader<BundleError> r(bytes_, msg::kBundleTruncated);
    const auto magic = r.take(kMagic.size());
    // take() has already proved that enough bytes are there for the comparison. The version is
    // read only if the magic matches, so a foreign file of sufficient length is reported as not a
    // bundle rather than as truncated.
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin()) || r.u32() != kVersion)
        throw BundleError(std::string(msg::kBundleNotABundle));
    const std::uint32_t count = r.u32();
    // Nothing is reserved from count, which comes from the file. A count larger than the real
    // index runs into the end of the bytes and throws there.
    for (std::uint32_t i = 0; i < count; ++i) {
        // The length is checked against the bytes that remain before the name is copied, so an
        // absurd length throws instead of allocating.
        const auto nameBytes = r.take(r.u32());
        std::string name(nameBytes.begin(), nameBytes.end());
        const std::uint8_t type = r.u8();
        if (type > static_cast<std::uint8_t>(kLastAssetType))
            throw BundleError(concat(msg::kBundleBadType, name));
        const std::size_t offset = r.u32();
        const std::size_t size = r.u32();
        // index_.size() is the position the push_back below will fill, so this must come first.
        // The name is copied here because that push_back moves it away.
        if (!byName_.emplace(name, index_.size()).second)
            throw BundleError(concat(msg::kBundleDuplicateName, name));
        index_.push_back({std::move(name), Entry{static_cast<AssetType>(type), offset, size}});
    }
    // The reader now stands at the start of the data area, and everything after it is data. The
    // check must run while offsets are still relative to that point; the loop below then makes
    // them positions in bytes_. With 100 bytes and an index ending at 60, the area is 40 bytes,
    // and an entry at offset 10 ends up at 70.
    checkData(bytes_.size() - r.position());
    for (auto& [name, entry] : index_) entry.offset += r.position();
}

// Every load copies its asset's bytes, so entries that share bytes would let
// a small file fill memory many times its size: the data of the entries must
// lie inside the data area and apart. The sum is checked first, in one pass,
// and refuses the worst files (many entries over the same bytes) before the
// ranges are sorted.
void Bundle::checkData(std::size_t dataSize) const {
    std::size_t total = 0;
    for (const auto& [name, entry] : index_) {
        // Written as a subtraction so that offset plus size is never formed before it is known to
        // fit; the first test keeps the subtraction from wrapping. With 40 bytes of data, offset
        // 30 and size 11 is refused since only 10 remain, while offset 40 and size 0 passes.
        if (entry.offset > dataSize || entry.size > dataSize - entry.offset)
            throw BundleError(concat(msg::kBundleDataOutside, name));
        total += entry.size;  // no overflow: both are at most dataSize
        if (total > dataSize) throw BundleError(concat(msg::kBundleDataTooLarge, name));
    }
    std::vector<std::size_t> byOffset;
    byOffset.reserve(index_.size());
    for (std::size_t i = 0; i < index_.size(); ++i)
        if (index_[i].second.size > 0) byOffset.push_back(i);  // an empty range shares nothing
    // Sorting positions instead of entries leaves index_ in file order, which byName_ and
    // allTextAssets() depend on.
    std::stable_sort(byOffset.begin(), byOffset.end(), [&](std::size_t a, std::size_t b) {
        return index_[a].second.offset < index_[b].second.offset;
    });
    // Comparing neighbours is enough: once each range ends before the next begins, no two ranges
    // further apart can meet. Ranges 0 to 8 and 8 to 12 touch and pass; 0 to 10 and 8 to 12 fail
    // because 10 is greater than 8.
    for (std::size_t k = 1; k < byOffset.size(); ++k) {
        const auto& [before, earlier] = index_[byOffset[k - 1]];
        const auto& [name, entry] = index_[byOffset[k]];
        if (earlier.offset + earlier.size > entry.offset)
            throw BundleError(concat(msg::kBundleDataShared, before + ", " + name));
    }
}

// The constructor is private, so bundles are created here, and openFile ends here too. If a check
// throws, no Bundle comes into being.
Ref<Bundle> Bundle::openBytes(std::vector<std::uint8_t> bytes) {
    return Ref<Bundle>(new Bundle(std::move(bytes)));
}

Ref<Bundle> Bundle::openFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BundleError(concat(msg::kBundleCannotRead, path.string()));
    // Stream buffer iterators take the raw bytes; formatted input would skip whitespace.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) throw BundleError(concat(msg::kBundleCannotRead, path.string()));
    return openBytes(std::move(bytes));
}

bool Bundle::contains(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return !unloaded_ && byName_.contains(name);
}

// The caller must hold mutex_, which is not recursive, so this must not lock it again. The bytes
// are copied into the asset, which lets it outlive unload() clearing bytes_. The cache entry is
// what makes repeated loads return the same object.
Ref<TextAsset> Bundle::loadLocked(const std::string& name, const Entry& entry) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(entry.offset);
    Ref<TextAsset> asset = make<TextAsset>(
        name, entry.type,
        std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(entry.size)));
    loaded_.emplace(name, asset);
    return asset;
}

Ref<TextAsset> Bundle::load(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (unloaded_) return {};
    const auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    const auto& [key, entry] = index_[it->second];
    return loadLocked(key, entry);
}

std::vector<Ref<TextAsset>> Bundle::allTextAssets() {
    std::lock_guard lock(mutex_);
    std::vector<Ref<TextAsset>> out;
    if (unloaded_) return out;
    // Text assets that were loaded before come from the cache, so they are the same objects that
    // load() returned.
    for (const auto& [name, entry] : index_)
        if (entry.type == AssetType::Text) out.push_back(loadLocked(name, entry));
    return out;
}

// Assets have to be destroyed before loaded_ is cleared, since that map is the only way to reach
// them from here. For the same reason, a call with false followed by one with true leaves the
// earlier assets alive: the second call finds the map empty.
void Bundle::unload(bool unloadAllLoadedObjects) {
    std::lock_guard lock(mutex_);
    if (unloadAllLoadedObjects)
        for (auto& [name, asset] : loaded_) asset->destroy();
    unloaded_ = true;
    loaded_.clear();
    index_.clear();
    byName_.clear();
    bytes_.clear();
    // clear() alone keeps the capacity, and the file's bytes are the bulk of what a bundle holds.
    bytes_.shrink_to_fit();
}

bool Bundle::isUnloaded() const {
    std::lock_guard lock(mutex_);
    return unloaded_;
}

void Bundle::keepAcrossScenes() {
    std::lock_guard lock(mutex_);
    kept_ = true;
}

bool Bundle::keptAcrossScenes() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

const HostType& Bundle::staticType() {
    static const HostType type = describe<Bundle>(u"Engine", u"Bundle", [](TypeBuilder<Bundle>& b) {
        b.method(u"Contains",
                 [](const Bundle& bundle, std::u16string name) {
                     return bundle.contains(utf16ToUtf8(name));
                 })
            .arg(u"name")
            .method(
                u"LoadAsset",
                [](Bundle& bundle, std::u16string name) { return bundle.load(utf16ToUtf8(name)); })
            .arg(u"name")
            .method(u"Unload", &Bundle::unload)
            .arg(u"unloadAllLoadedObjects");
        bindTypedLoads(b);
    });
    return type;
}

// ---- BundleWriter ---------------------------------------------------------------------

BundleWriter& BundleWriter::add(std::string name, AssetType type,
                                std::span<const std::uint8_t> bytes) {
    // Copies the bytes, so the caller's span need not outlive this call.
    items_.push_back(
        {std::move(name), type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    return *this;
}

BundleWriter& BundleWriter::addText(std::string name, std::string_view utf8) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    return add(std::move(name), AssetType::Text, std::span(p, utf8.size()));
}

// Field order and widths must stay in step with the Bundle constructor. Duplicate names are not
// looked for here; opening the result refuses them.
std::vector<std::uint8_t> BundleWriter::bytes() const {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(items_.size()));
    // Offsets count from the start of the data area, so the index can be written without knowing
    // its own length. Items of 3, 0 and 5 bytes get offsets 0, 3 and 3.
    std::uint32_t offset = 0;
    for (const Item& item : items_) {
        putU32(out, static_cast<std::uint32_t>(item.name.size()));
        out.insert(out.end(), item.name.begin(), item.name.end());
        out.push_back(static_cast<std::uint8_t>(item.type));
        putU32(out, offset);
        putU32(out, static_cast<std::uint32_t>(item.bytes.size()));
        offset += static_cast<std::uint32_t>(item.bytes.size());
    }
    // The data must follow in the same order as the index loop, because the offsets were summed in
    // that order.
    for (const Item& item : items_) out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    return out;
}

void BundleWriter::writeFile(const std::filesystem::path& path) const {
    // Built before the file is opened, so an exception while building leaves an existing file
    // untouched.
    const std::vector<std::uint8_t> data = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) throw BundleError(concat(msg::kBundleCannotWrite, path.string()));
}

ZOKA_DESCRIBE_AT_START(TextAsset::staticType())
ZOKA_DESCRIBE_AT_START(Bundle::staticType())

}  // namespace zoka::engine
