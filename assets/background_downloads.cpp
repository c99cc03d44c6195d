/*
 * Fetches and registers asset bundles and copies pictures, in coroutines that run on the service
 * object and wait between steps. The bundle routine sorts the shared list into present and missing
 * entries, hands the present ones to a second routine and downloads the rest itself; both end in
 * registerLoaded. Progress is published through the static fields of BackgroundDownloads, which
 * the clear resets after use. The picture routine is separate and walks a table row by row until
 * it meets an incomplete row.
 */
#include "assets/background_downloads.h"

#include <charconv>
#include <system_error>

#include "assets/checked_path.h"
#include "assets/images.h"
#include "assets/messages.h"
#include "assets/names.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/routine.h"
#include "engine/web_request.h"
#include "shell/global_data.h"
#include "shell/main.h"

namespace zoka::assets {
namespace {

using AssetKind = ResourceManager::AssetKind;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kBundleTimeout = 900s;
constexpr auto kPictureTimeout = 120s;
constexpr float kBytesPerMB = 1048576.0f;

PatchCacheHook& cacheHook() {
    static PatchCacheHook hook = nullptr;
    return hook;
}

// The range is half-open, so the order of the enum matters. An entry whose rt was left at the
// default MAX is refused.
bool takenInBackground(AssetKind kind) {
    return kind >= AssetKind::Interface && kind < AssetKind::MAX;
}

// Invariant "F2".
std::string megabytes(float bytes) {
    char text[32];
    // For 1572864 bytes this writes "1.50". to_chars ignores the locale and adds no terminator, so
    // r.ptr marks the end.
    const auto r =
        std::to_chars(text, text + sizeof text, bytes / kBytesPerMB, std::chars_format::fixed, 2);
    return std::string(text, r.ptr);
}

std::string progressText(int count, std::size_t of, float done, float total) {
    return joined("count", std::to_string(count), "/", std::to_string(of), ",size", megabytes(done),
                  "MB/", megabytes(total), "MB");
}

// Ends a request still running when its routine is dropped; the web worker
// then discards the partial temporary file.
struct DownloadGuard {
    Ref<engine::WebRequest> request;
    fs::path target;
    ~DownloadGuard() {
        if (!request || request->isDone()) return;
        request->dispose();
        // With an error_code a failed removal does not throw; an exception leaving this destructor
        // would end the program.
        std::error_code ec;
        fs::remove(engine::temporaryPathFor(target), ec);
    }
};

// A null bundle is neither listed nor passed to the hook. The false given to AddAssetBundle
// selects the extra list.
void registerLoaded(const Ref<engine::Bundle>& bundle, const BundleEntry& entry) {
    if (!bundle) return;
    ResourceManager::AddAssetBundle(bundle, entry.rt, false);
    bundle->keepAcrossScenes();
    if (PatchCacheHook hook = cacheHook()) hook(entry);
}

// Takes the list by value so that the coroutine frame owns it across the waits. urlLocal() is
// dereferenced untested because the caller has already left out refused names.
engine::Routine corLoadAssetBundleInBackground(std::vector<BundleEntry> needLoads) {
    logInfo(msg::kLoadAssetsStart);
    for (const BundleEntry& entry : needLoads) {
        const std::string path = entry.urlLocal()->string();
        logInfo(joined(msg::kStartLoad, path));
        Ref<engine::BundleRequest> open = engine::Engine::running().content().openBundleAsync(path);
        co_await Ref<engine::AsyncOperation>(open);
        registerLoaded(open->bundle(), entry);
        logInfo(joined(msg::kStartLoad, path, msg::kLoadDone));
    }
    logInfo(msg::kLoadAssetsDone);
    BackgroundDownloads::loadedAssetBundle = true;
}

engine::Routine corDownloadAssetBundleInBackground() {
    using BD = BackgroundDownloads;
    // 1.
    if (BD::downloadAssetBundles.empty()) {
        BD::downloadAssetBundleState = -2;
        logInfo(msg::kNoDownloads);
        co_return;
    }
    // 2. Present entries load, missing ones download; other kinds and
    // refused names are left out.
    std::vector<BundleEntry> loads, downloads;
    float total = 0.0f;
    // Works on copies, so CheckExist and the moves leave the shared list as it was, and the waits
    // below do not depend on it.
    for (BundleEntry entry : BD::downloadAssetBundles) {
        if (!takenInBackground(entry.rt)) {
            logWarning(joined(msg::kKindNotInBackground, ResourceManager::KindName(entry.rt), " ",
                              entry.fileName));
            continue;
        }
        if (!entry.urlLocal()) continue;
        entry.CheckExist();
        if (entry.isExist) {
            loads.push_back(std::move(entry));
        } else {
            total += static_cast<float>(entry.size);
            downloads.push_back(std::move(entry));
        }
    }
    // 3.
    if (!loads.empty()) {
        // Cleared before the start, since the load routine sets it to true when it ends. The name
        // lets the clear find and stop that routine.
        BD::loadedAssetBundle = false;
        ResourceManager::Service()->startRoutine(std::string(BD::kLoadRoutine),
                                                 corLoadAssetBundleInBackground(std::move(loads)));
    }
    // 4.
    if (downloads.empty()) {
        // This speaks for the downloads alone: the load routine started above may still be
        // running, which loadedAssetBundle shows.
        BD::downloadAssetBundleState = -1;
        logInfo(msg::kAllDownloadDone);
        co_return;
    }
    // 5.
    float done = 0.0f;
    int count = 0;
    BD::downloadAssetBundleState = 0;
    logInfo(joined(msg::kStartDownload, progressText(count, downloads.size(), done, total)));
    // 6.
    for (BundleEntry& entry : downloads) {
        const fs::path target = *entry.urlLocal();
        // The guard lives in the coroutine frame, so its destructor also runs when the routine is
        // dropped while waiting for send().
        DownloadGuard guard{engine::WebRequest::download(entry.url, target.string()), target};
        guard.request->setTimeout(kBundleTimeout);
        co_await guard.request->send();
        if (!guard.request->error().empty()) {
            logWarning(
                joined(msg::kDownload, entry.url, msg::kDownloadError, guard.request->error()));
            // A failed entry adds nothing to done or count, so the percentage can stay under 100
            // until the final -1.
            continue;
        }
        guard.request = nullptr;
        entry.CheckExist();
        if (!entry.isExist) {
            // Whatever arrived is not the listed file.
            logWarning(joined(msg::kSizeMismatch, target.string()));
            std::error_code ec;
            fs::remove(target, ec);
            continue;
        }
        done += static_cast<float>(entry.size);
        logInfo(joined(msg::kDownloadDone, entry.url));
        co_await engine::wait::seconds(0.1);
        Ref<engine::BundleRequest> open =
            engine::Engine::running().content().openBundleAsync(target);
        co_await Ref<engine::AsyncOperation>(open);
        registerLoaded(open->bundle(), entry);
        // With 3 MB done of 8 MB this is 37, the fraction being cut off. The test on total avoids
        // a division by zero when the missing entries have size 0.
        BD::downloadAssetBundleState =
            total > 0.0f ? static_cast<std::int32_t>(done / total * 100.0f) : 0;
        ++count;
        logInfo(joined(msg::kDownloadSize, "count", std::to_string(count), "/",
                       std::to_string(downloads.size()), ",pecent",
                       std::to_string(BD::downloadAssetBundleState), "%,size", megabytes(done),
                       "MB/", megabytes(total), "MB"));
    }
    // 7.
    BD::downloadAssetBundleState = -1;
    logInfo(msg::kAllDownloadsDone);
}

std::string pictureCell(std::int32_t row, std::u16string_view column) {
    const Ref<GlobalData>& data = Main::globalData();
    if (!data) return {};
    return utf16ToUtf8(
        data->GetCsvString(u"ST_DownloadPictrue", utf8ToUtf16(std::to_string(row)), column));
}

engine::Routine corDownloadPictureInBackground() {
    logInfo(msg::kPicturesStart);
    co_await engine::wait::seconds(3.0);
    // The table's length is not asked for: the first row with an empty folder or name ends the
    // job, so a gap hides the rows after it. Without global data pictureCell returns empty text,
    // which ends the job at that row.
    for (std::int32_t row = 1;; ++row) {
        const std::string folder = pictureCell(row, u"folder");
        const std::string name = pictureCell(row, u"name");
        if (folder.empty() || name.empty()) break;
        const std::optional<std::string> rel = checkedRelative({folder, name});
        if (!rel) {
            co_await engine::wait::frame();
            continue;
        }
        const fs::path file = engine::folders().inside(engine::Folder::LocalData, *rel);
        std::error_code ec;
        if (fs::exists(file, ec)) {
            // Waiting a frame for each skipped row spreads a long run of present pictures over
            // many frames.
            co_await engine::wait::frame();
            continue;
        }
        const std::string base = ResourceManager::ContentURL();
        DownloadGuard guard{engine::WebRequest::get(joined(base, *rel)), {}};
        guard.request->setTimeout(kPictureTimeout);
        co_await guard.request->send();
        if (!guard.request->error().empty()) {
            logError(joined(msg::kLoad, base, *rel, msg::kFailedDueTo, guard.request->error()));
        } else if (!byte2Texture2D(guard.request->bytes(), name)) {
            // Decoding serves as a check: without a texture nothing is written, so a later run
            // finds the file absent and tries again.
            logWarning(joined(msg::kNotSaved, *rel));
        } else if (!fs::exists(file, ec)) {
            // The file was tested again because it may have appeared during the download. A failed
            // write is logged and the loop goes on; uncaught, it would end the routine.
            try {
                engine::writeFileAtomically(file, guard.request->bytes());
            } catch (const std::exception& e) {
                logWarning(joined(msg::kNotSaved, e.what()));
            }
        }
        guard.request = nullptr;
        co_await engine::wait::seconds(0.1);
    }
    logInfo(msg::kPicturesDone);
}

engine::Behaviour& service() {
    if (!ResourceManager::Service()) ResourceManager::Init();
    return *ResourceManager::Service();
}

}  // namespace

std::optional<fs::path> BundleEntry::urlLocal() const {
    const std::optional<std::string> name = checkedRelative({fileName});
    if (!name) return std::nullopt;
    if (isStreamingAssets)
        return engine::folders().inside(engine::Folder::StreamingAssets, "AssetBundles/" + *name);
    return engine::folders().inside(engine::Folder::LocalData, *name);
}

void BundleEntry::CheckExist() {
    if (isStreamingAssets) {
        isExist = true;
        return;
    }
    const std::optional<fs::path> path = urlLocal();
    std::error_code ec;
    // A failed file_size returns the largest uintmax_t, which a size of -1 would equal after the
    // cast; the tests on ec and size rule that out.
    isExist = path && fs::is_regular_file(*path, ec) &&
              fs::file_size(*path, ec) == static_cast<std::uintmax_t>(size) && !ec && size >= 0;
}

void installPatchCacheHook(PatchCacheHook hook) {
    cacheHook() = hook;
}

// The routines are stopped before the bundles are unloaded; one still waiting could otherwise
// resume later and register a bundle in a list just emptied.
void BackgroundDownloads::ClearAssetBundleInBackground() {
    loadedAssetBundle = true;
    downloadAssetBundleState = -2;
    downloadAssetBundles.clear();
    if (engine::Behaviour* s = ResourceManager::Service()) {
        s->stopRoutines(kDownloadRoutine);
        s->stopRoutines(kLoadRoutine);
    }
    ResourceManager::ClearActorAB(true, false);
    ResourceManager::ClearImageAB(true, false);
    ResourceManager::ClearInterfaceEffectSoundAB(true, false);
}

void BackgroundDownloads::DownloadAssetBundleInBackground() {
    service().startRoutine(std::string(kDownloadRoutine), corDownloadAssetBundleInBackground());
}

void BackgroundDownloads::DownloadPictureInBackground() {
    // Started without a name, so ClearAssetBundleInBackground, which stops routines by the two
    // bundle names, does not ask this one to stop.
    service().startRoutine(corDownloadPictureInBackground());
}

}  // namespace zoka::assets
