#pragma once
// The engine layer's message texts, in one place so that tests and callers
// agree on them. A text ending in ": " is followed by the detail it names.

#include <string_view>

namespace zoka::engine::msg {

// Joining a folder with a relative path from outside input.
inline constexpr std::string_view kPathHasNul = "path contains a NUL character";
inline constexpr std::string_view kPathAbsolute = "path is not relative: ";
inline constexpr std::string_view kPathLeavesFolder = "path leaves its folder: ";
inline constexpr std::string_view kPathLeavesThroughLink =
    "path leaves its folder through a symbolic link: ";
inline constexpr std::string_view kPathBrokenLink =
    "path goes through a symbolic link that does not resolve: ";
inline constexpr std::string_view kPathUnresolvable = "path cannot be resolved: ";
inline constexpr std::string_view kFolderUnresolvable = "folder cannot be resolved: ";

// Configuring and creating the folders.
inline constexpr std::string_view kFolderUnknown = "no folder known for ";
inline constexpr std::string_view kFolderUnknownHint =
    ": set HOME, XDG_DATA_HOME, or the folder's option or variable";
inline constexpr std::string_view kOptionNeedsValue = "option needs a folder: ";
inline constexpr std::string_view kCannotCreateFolder = "cannot create folder ";

// Opening bundles and loading built-in resources.
inline constexpr std::string_view kBundleCannotRead = "cannot read bundle: ";
inline constexpr std::string_view kBundleCannotWrite = "cannot write bundle: ";
inline constexpr std::string_view kBundleNotABundle = "not a bundle (bad head or version)";
inline constexpr std::string_view kBundleTruncated = "bundle index runs past the end of the file";
inline constexpr std::string_view kBundleBadType = "bundle asset has an unknown type: ";
inline constexpr std::string_view kBundleDataOutside = "bundle asset data lies outside the file: ";
inline constexpr std::string_view kBundleDuplicateName = "bundle holds a name twice: ";
inline constexpr std::string_view kResourcePathRefused = "built-in resource path refused: ";

// The main-thread inbox.
inline constexpr std::string_view kInboxTaskFailed = "main-thread task failed: ";

}  // namespace zoka::engine::msg
