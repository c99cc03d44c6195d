/*
 * Turns a resource path into an asset by trying one extension after another below the root and
 * taking the first file that can be read. The text and picture loaders share that search and
 * differ only in their extension list and in the type they give the result. The process-wide
 * instance sits behind an atomic pointer, which a scoped replacement swaps and later puts back.
 */
#include "engine/resources.h"

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace fs = std::filesystem;
namespace {

// The order decides between files of the same stem: with both "a.txt" and "a.json" present, "a"
// loads "a.txt". The empty entry at the end also lets a path that already spells out its extension
// match.
constexpr std::array<std::string_view, 5> kExtensions = {".txt", ".csv", ".json", ".bytes", ""};
constexpr std::array<std::string_view, 2> kPictureExtensions = {".png", ".jpg"};
constexpr std::string_view kResourcesInPackage = "resources";

std::atomic<BuiltInResources*>& current() {
    static BuiltInResources defaults;
    static std::atomic<BuiltInResources*> instance{&defaults};
    return instance;
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    std::error_code ec;
    // The error_code overload reports a missing path as false instead of throwing, so the search
    // moves on to the next extension. An empty file still yields an empty vector, which counts as
    // found.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

void BuiltInResources::setRoot(fs::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
}

fs::path BuiltInResources::root() {
    std::lock_guard lock(mutex_);
    // If the folder lookup throws, `root_` stays unset and the next call tries again. The result
    // is returned by value, so a later setRoot() cannot change it under a running load.
    if (!root_) root_ = folders().path(Folder::Package) / kResourcesInPackage;
    return *root_;
}

template <std::size_t N, class TypeOf>
Ref<TextAsset> BuiltInResources::loadFirst(std::string_view resourcePath,
                                           const std::array<std::string_view, N>& extensions,
                                           TypeOf typeOf) {
    try {
        const fs::path base = root();
        for (std::string_view extension : extensions) {
            std::string relative(resourcePath);
            relative.append(extension);
            if (auto bytes = readFile(joinInside(base, relative)))
                return make<TextAsset>(std::string(resourcePath), typeOf(extension),
                                       std::move(*bytes));
        }
    } catch (const FolderError& e) {
        // A refused path ends the whole search, not just the current extension, and the caller
        // gets none as for a missing file.
        std::string line(msg::kResourcePathRefused);
        line.append(e.what());
        writeLog(LogSeverity::Warning, line);
    }
    return {};
}

Ref<TextAsset> BuiltInResources::loadText(std::string_view resourcePath) {
    return loadFirst(resourcePath, kExtensions, [](std::string_view extension) {
        return extension == ".bytes" ? AssetType::Bytes : AssetType::Text;
    });
}

Ref<TextAsset> BuiltInResources::loadPicture(std::string_view resourcePath) {
    return loadFirst(resourcePath, kPictureExtensions,
                     [](std::string_view) { return AssetType::Texture; });
}

BuiltInResources& builtInResources() {
    return *current().load(std::memory_order_acquire);
}

// Each scope remembers what it replaced, so nested scopes must end in reverse order, and
// `replacement` must outlive its scope.
ScopedBuiltInResources::ScopedBuiltInResources(BuiltInResources& replacement)
    : previous_(current().exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedBuiltInResources::~ScopedBuiltInResources() {
    current().store(previous_, std::memory_order_release);
}

}  // namespace zoka::engine
