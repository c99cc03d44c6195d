#pragma once
// Background downloads: the bundles the gateway names for later (interface,
// image, sound, actor and effect bundles) are fetched one at a time into the
// local data folder, those already present are loaded beside them, and each
// loaded bundle goes to the extra list of its kind; a second job copies the
// pictures of the table "ST_DownloadPictrue" from the content server. Both
// run as routines on the service object.
//
// Only the content kinds above are taken: an entry of another kind (the
// script or table bundle) is skipped with a warning, since replacing those
// needs the script pool's restart. A downloaded file whose length differs
// from its entry is deleted and neither registered nor cached. Stopping a
// routine (ClearAssetBundleInBackground) ends its web call, so no partial
// file stays behind, and the clear unloads what it registered.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assets/resource_manager.h"

namespace zoka::assets {

// One patch entry of the gateway's background list.
struct BundleEntry {
    ResourceManager::AssetKind rt = ResourceManager::AssetKind::MAX;
    std::string url;
    // The last segment of the address; checked before it is joined.
    std::string fileName;
    std::int32_t size = 0;
    bool isStreamingAssets = false;
    bool isExist = false;

    // The packaged file under "AssetBundles/" of the streaming assets, else
    // the file in the local data folder; none for a refused file name.
    std::optional<std::filesystem::path> urlLocal() const;
    // Present: packaged, or a local file of exactly `size` bytes.
    void CheckExist();
};

// Records a loaded entry in the local patch cache; the login layer installs
// it. Without one nothing is recorded.
using PatchCacheHook = void (*)(const BundleEntry& entry);
void installPatchCacheHook(PatchCacheHook hook);

class BackgroundDownloads {
public:
    static inline std::vector<BundleEntry> downloadAssetBundles;
    // -2 nothing to do (or cleared), 0..100 percent of the missing bytes,
    // -1 every download tried.
    static inline std::int32_t downloadAssetBundleState = -2;
    static inline bool loadedAssetBundle = false;

    static constexpr std::string_view kDownloadRoutine = "CorDownloadAssetBundleInBackground";
    static constexpr std::string_view kLoadRoutine = "CorLoadAssetBundleInBackground";

    // Stops both bundle routines, forgets the list and unloads the extra
    // lists with their objects.
    static void ClearAssetBundleInBackground();
    static void DownloadAssetBundleInBackground();
    static void DownloadPictureInBackground();
};

}  // namespace zoka::assets
