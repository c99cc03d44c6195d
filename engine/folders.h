#pragma once
// The folders service: where the client keeps its writable data, where the
// installed package and its streaming assets are, and where photos go.
//
// Each folder defaults to a place under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share) in the subfolder "zlclient":
//
//   folder            option                   variable                   default
//   local data        --data-dir               ZOKA_DATA_DIR              zlclient/local
//   package           --package-dir            ZOKA_PACKAGE_DIR           zlclient/package
//   streaming assets  --streaming-assets-dir   ZOKA_STREAMING_ASSETS_DIR  <package>/assets
//   photos            --photos-dir             ZOKA_PHOTOS_DIR            zlclient/photos
//
// Options take "--opt DIR" or "--opt=DIR"; an empty variable counts as unset.
// The programs read the variables first and the options after, so an option
// wins. Relative folders are made absolute against the working directory.
//
// Every path built from outside input (a file name from the server, a
// script, a bundle) goes through joinInside, which refuses any result that
// leaves its folder; a whole path text (a folder's path joined with such a
// name, as the client builds them) goes through checkedPath.

#include <array>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zoka::engine {

enum class Folder { LocalData, Package, StreamingAssets, Photos };
inline constexpr std::size_t kFolderCount = 4;

// A folder that cannot be known or made, a bad option, or a path that would
// leave its folder.
class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one environment variable; no value when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup processEnvironment();

class Folders {
public:
    // Defaults from the user's data folder as `env` gives it.
    explicit Folders(const EnvironmentLookup& env);
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    void set(Folder folder, const std::filesystem::path& path);
    void configureFromEnvironment(const EnvironmentLookup& env = processEnvironment());
    // Applies the folder options and returns the other arguments in order.
    // Options after "--" are left alone.
    std::vector<std::string> configureFromArgs(std::span<const std::string> args);

    // The folder's absolute path. The local data folder is created on first
    // use; a folder that cannot be known or created throws FolderError.
    std::filesystem::path path(Folder folder);
    // joinInside(path(folder), relative).
    std::filesystem::path inside(Folder folder, std::string_view relative);
    // The absolute path text `path` (UTF-8) when it lies inside one of the
    // folders: the rest after the folder's own path is checked with
    // joinInside, so ".." and symbolic links cannot take it out. A relative
    // text, or one that begins with none of the folders, is refused with
    // FolderError; so is a text that begins with a folder and then leaves it.
    std::filesystem::path checkedPath(std::string_view path);

private:
    std::filesystem::path pathLocked(Folder folder) const;

    std::mutex mutex_;
    std::optional<std::filesystem::path> base_;
    std::array<std::optional<std::filesystem::path>, kFolderCount> chosen_;
    bool localDataMade_ = false;
};

// The process-wide folders, first set from the process environment's
// defaults; the programs then call configureFromEnvironment and
// configureFromArgs on it.
Folders& folders();

// Makes `replacement` the process-wide folders for its lifetime (tests).
class ScopedFolders {
public:
    explicit ScopedFolders(Folders& replacement);
    ~ScopedFolders();
    ScopedFolders(const ScopedFolders&) = delete;
    ScopedFolders& operator=(const ScopedFolders&) = delete;

private:
    Folders* previous_;
};

// `root` joined with a relative path (UTF-8 bytes from outside input). "."
// and ".." are resolved by name; the join is refused with FolderError when
// the text holds a NUL, is absolute, climbs above `root`, passes a symbolic
// link that does not resolve, or ends up outside `root` once existing links
// are followed. Links made after the check are not seen.
std::filesystem::path joinInside(const std::filesystem::path& root, std::string_view relative);

}  // namespace zoka::engine
