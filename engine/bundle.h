#pragma once
// Bundles: our own file of named assets, the stand-in for the engine's asset
// bundles. The client keeps a script bundle, a table bundle and lists of
// content bundles; it asks them whether they hold a name, loads assets by
// name and unloads them when a newer bundle replaces them.
//
// File layout, every integer little-endian:
//
//   offset  size  content
//   0       8     "ZKBUNDLE"
//   8       4     format version, 1
//   12      4     asset count N
//   16      ...   N index entries: name length (u32), the name's UTF-8 bytes,
//                 asset type (u8, below), data offset (u32, from the start
//                 of the data area), data size (u32)
//   ...     ...   the data area, right after the index
//
// Asset types and their data:
//   0 text      UTF-8 text, an optional byte-order mark first
//   1 bytes     any bytes
//   2 template  the UTF-8 path of a template registered in code
//               (engine/templates.h), such as "Prefab/UI/MessageBox": the
//               bundle names the template, the program builds it
//   3 clip      a sound clip: its length in milliseconds (u32)
//   4 texture   a picture: the bytes of a PNG or JPEG file
// engine/bundle_entries.h writes and reads the data of types 2 and 3.
//
// Opening checks the whole index against the file's size and refuses
// duplicate names, so a load never reads outside the file, and entries
// whose data overlap, so the loaded assets together never hold more bytes
// than the file. Names are matched exactly as written; the client
// lower-cases them where its bundles do (table names, content names).
// `load` gives an entry of any type as its raw asset; engine/content.h
// loads entries by type.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/object.h"

namespace zoka::engine {

class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AssetType : std::uint8_t { Text = 0, Bytes = 1, Template = 2, Clip = 3, Texture = 4 };
inline constexpr AssetType kLastAssetType = AssetType::Texture;

// A text or byte asset loaded from a bundle or from the built-in resources.
// Its bytes never change, so any thread may read it. Unloading its bundle
// with its objects destroys it: it then reads as empty.
class TextAsset final : public Object {
    ZOKA_HOST_CLASS(TextAsset)

public:
    TextAsset(std::string name, AssetType type, std::vector<std::uint8_t> bytes)
        : name_(std::move(name)), type_(type), bytes_(std::move(bytes)) {}

    const std::string& name() const noexcept { return name_; }
    AssetType type() const noexcept { return type_; }
    std::span<const std::uint8_t> bytes() const;
    // The bytes as UTF-8 text without a leading byte-order mark; bad
    // sequences read as U+FFFD.
    std::u16string text() const;

    bool isDestroyed() const noexcept { return destroyed_.load(std::memory_order_acquire); }
    void destroy() noexcept { destroyed_.store(true, std::memory_order_release); }

private:
    std::string name_;
    AssetType type_;
    std::vector<std::uint8_t> bytes_;
    std::atomic<bool> destroyed_{false};
};

class Bundle final : public Object {
    ZOKA_HOST_CLASS(Bundle)

public:
    // Both throw BundleError for a file that is missing, unreadable or not a
    // well-formed bundle.
    static Ref<Bundle> openFile(const std::filesystem::path& path);
    static Ref<Bundle> openBytes(std::vector<std::uint8_t> bytes);

    // False for every name once the bundle is unloaded.
    bool contains(std::string_view name) const;
    // The asset of that name, the same object on every load; none when the
    // bundle has no such asset or is unloaded.
    Ref<TextAsset> load(std::string_view name);
    // Every text asset (not byte assets), in index order.
    std::vector<Ref<TextAsset>> allTextAssets();
    // Forgets the contents; with `unloadAllLoadedObjects` every asset loaded
    // from the bundle is destroyed as well.
    void unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const;
    // Bundles are not tied to scenes (a scene load never unloads one), so
    // this only records that the owner asked for it.
    void keepAcrossScenes();
    bool keptAcrossScenes() const;

private:
    struct Entry {
        AssetType type;
        std::size_t offset;
        std::size_t size;
    };
    explicit Bundle(std::vector<std::uint8_t> bytes);
    // Throws BundleError unless every entry's data lies inside a data area
    // of `dataSize` bytes, apart from the others.
    void checkData(std::size_t dataSize) const;
    Ref<TextAsset> loadLocked(const std::string& name, const Entry& entry);

    mutable std::mutex mutex_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::string, Entry>> index_;  // in file order
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<std::string, Ref<TextAsset>, std::less<>> loaded_;
    bool unloaded_ = false;
    bool kept_ = false;
};

// Builds bundle files, for test fixtures and tools.
class BundleWriter {
public:
    BundleWriter& add(std::string name, AssetType type, std::span<const std::uint8_t> bytes);
    BundleWriter& addText(std::string name, std::string_view utf8);
    std::vector<std::uint8_t> bytes() const;
    // Throws BundleError when the file cannot be written.
    void writeFile(const std::filesystem::path& path) const;

private:
    struct Item {
        std::string name;
        AssetType type;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Item> items_;
};

}  // namespace zoka::engine
