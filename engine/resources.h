#pragma once
// Built-in resources: the content that ships inside the program's package,
// the stand-in for the engine's resources folder. A resource path such as
// "CSV/ST_Localization" names a file below the resources root by its path
// without extension; the file may carry one of the extensions
//
//   ".txt", ".csv", ".json", ".bytes", or none
//
// tried in that order; a picture (loadPicture) may carry ".png" or ".jpg".
// The root is the folder "resources" in the package
// folder (engine/folders.h) unless set otherwise. Paths come from tables,
// scripts and bundles, so each goes through joinInside: a path that would
// leave the root loads nothing.

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/bundle.h"

namespace zoka::engine {

class BuiltInResources {
public:
    // Rooted at the package folder's "resources", looked up on first use.
    BuiltInResources() = default;
    explicit BuiltInResources(std::filesystem::path root) : root_(std::move(root)) {}
    BuiltInResources(const BuiltInResources&) = delete;
    BuiltInResources& operator=(const BuiltInResources&) = delete;

    void setRoot(std::filesystem::path root);
    // Throws FolderError when the package folder cannot be known.
    std::filesystem::path root();

    // The text asset at `resourcePath`, or none when no file matches or the
    // path is refused (a warning line names it).
    Ref<TextAsset> loadText(std::string_view resourcePath);
    // The picture file at `resourcePath` as a texture entry, or none.
    Ref<TextAsset> loadPicture(std::string_view resourcePath);

private:
    // The first file of `resourcePath` with one of `extensions`, typed by it.
    template <std::size_t N, class TypeOf>
    Ref<TextAsset> loadFirst(std::string_view resourcePath,
                             const std::array<std::string_view, N>& extensions, TypeOf typeOf);

    std::mutex mutex_;
    std::optional<std::filesystem::path> root_;
};

// The process-wide built-in resources.
BuiltInResources& builtInResources();

// Makes `replacement` the process-wide resources for its lifetime (tests).
class ScopedBuiltInResources {
public:
    explicit ScopedBuiltInResources(BuiltInResources& replacement);
    ~ScopedBuiltInResources();
    ScopedBuiltInResources(const ScopedBuiltInResources&) = delete;
    ScopedBuiltInResources& operator=(const ScopedBuiltInResources&) = delete;

private:
    BuiltInResources* previous_;
};

}  // namespace zoka::engine
