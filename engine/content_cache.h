#pragma once
// ContentCache: the engine's cache of downloaded content, the folder "cache"
// under the local data folder (made on first use). An entry is a file under
// a relative name from outside input (UTF-8, "/" between folders), joined
// with joinInside, so no name reaches out of the cache: a name that leaves
// it, or names the cache itself, is refused with FolderError. A download
// (WebRequest::download) to pathOf(name) fills an entry.
//
// It keeps no state of its own, so any thread may use it; two threads
// writing one entry at once are the callers' concern.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/host_type.h"

namespace zoka::engine {

struct ContentCache {
    static std::filesystem::path folder();
    static std::filesystem::path pathOf(std::string_view name);
    // Whether the entry is there as a regular file.
    static bool isCached(std::string_view name);
    // Removes every entry; false when one could not be removed (the others
    // are gone).
    static bool clear();
    // The bytes of every regular file in the cache; links are not followed.
    static std::uint64_t spaceOccupied();
};

// The script face, the static type Engine.ContentCache: path, PathOf,
// IsCached, Clear, spaceOccupied. A refused name is an argument error.
const HostType& contentCacheType();

}  // namespace zoka::engine
