/*
 * Fetches, opens and registers the patch bundles of four kinds of content (scripts, tables, actors
 * and images), each kind in its own named routine on the login panel. A starter compares the key
 * of what it is given with the key started last and, when they differ, stops the running routine
 * and starts a new one. The routine then compares with the key loaded last, downloads what is
 * needed, opens the bundles and notes the key once it is through. PanelPatchLoaders is the way in:
 * it ties one set of loaders to the current login panel and replaces it when the panel changes.
 */
#include "login/patch_loaders.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "assets/background_downloads.h"
#include "core/utf.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/load_request.h"
#include "engine/node.h"
#include "engine/web_request.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "login/fetch.h"
#include "login/login_requests.h"
#include "login/messages.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {

// What one list loader fetches and where it notes what it loaded.
struct PatchLoaders::ListJob {
    // The routine's name, kept so that a retry runs under the same name and stopRoutines still
    // reaches it.
    std::string_view name;
    AssetKind kind;
    std::vector<Ref<AssetContent>> entries;
    // Points at a string inside the loaders, so the routine has to be stopped before they are
    // destroyed.
    std::u16string* startedKey;
    std::u16string* loadedKey;
};

// The address and the size with nothing between them: "ui.ab" of 120 bytes gives "ui.ab120". A
// changed size alone makes the entry count as new.
std::u16string PatchLoaders::Key(const AssetContent& entry) {
    return entry.url + utf8ToUtf16(std::to_string(entry.size));
}

// The order of the entries matters, so a reordered list counts as changed. Entries must not be
// null. An empty list has an empty key, which equals a started key that is still empty, so
// startList then starts nothing.
std::u16string PatchLoaders::Key(const std::vector<Ref<AssetContent>>& entries) {
    std::u16string key;
    for (const Ref<AssetContent>& e : entries) key += Key(*e);
    return key;
}

// Forgets what was loaded, but leaves the started keys alone: loaders that have already started a
// list still turn the same list away.
void PatchLoaders::ResetState() {
    mStrLastCsFileNameAndCRC.clear();
    mStrLastCsvFileNameAndCRC.clear();
    mStrLastcsActorsFileNameAndCRC.clear();
    mStrLastImagesFileNameAndCRC.clear();
    mMinWaitTime = 0;
    bLoadActorFailed = false;
    PatchState::bWaitLoadActor = false;
}

void PatchLoaders::StopAll(engine::Behaviour& panel) {
    for (std::string_view name : {kCorLoadCS, kCorLoadCSV, kCorLoadActors, kCorLoadImages})
        panel.stopRoutines(name);
}

// ---- Starters.

void PatchLoaders::StartCorLoadCS(Ref<AssetContent> entry) {
    if (!entry) return;
    // Taken before the entry is moved into the routine below.
    std::u16string key = Key(*entry);
    // Holds while the load runs and after it succeeds. CorLoadCS empties the started key when the
    // bundle cannot be registered, which lets the same entry in again.
    if (key == strLoadingCS) return;
    strLoadingCS = std::move(key);
    panel_.stopRoutines(kCorLoadCS);
    panel_.startRoutine(std::string(kCorLoadCS), CorLoadCS(std::move(entry)));
}

void PatchLoaders::StartCorLoadCSV(Ref<AssetContent> entry) {
    if (!entry) return;
    startList(kCorLoadCSV, strLoadingCSV,
              {kCorLoadCSV,
               AssetKind::Csv,
               {std::move(entry)},
               &strLoadingCSV,
               &mStrLastCsvFileNameAndCRC});
}

void PatchLoaders::StartCorLoadActors(std::vector<Ref<AssetContent>> entries) {
    startList(kCorLoadActors, strLoadingActors,
              {kCorLoadActors, AssetKind::Actor, std::move(entries), &strLoadingActors,
               &mStrLastcsActorsFileNameAndCRC});
}

void PatchLoaders::StartCorLoadImages(std::vector<Ref<AssetContent>> entries) {
    startList(kCorLoadImages, strLoadingImages,
              {kCorLoadImages, AssetKind::Image, std::move(entries), &strLoadingImages,
               &mStrLastImagesFileNameAndCRC});
}

void PatchLoaders::startList(std::string_view name, std::u16string& startedKey, ListJob job) {
    std::u16string key = Key(job.entries);
    if (key == startedKey) return;
    startedKey = std::move(key);
    // A changed character list is waited for again.
    if (job.kind == AssetKind::Actor && *job.loadedKey != startedKey) {
        // While this is false, the showcase's opening fill falls back to its waiting partner. For
        // a list that is already loaded the flag must stay as it is, because CorLoadList returns
        // early and would not set it again.
        PatchState::bWaitLoadActor = false;
        bLoadActorFailed = false;
    }
    panel_.stopRoutines(name);
    panel_.startRoutine(std::string(name), CorLoadList(std::move(job)));
}

// ---- The loaders.

void PatchLoaders::restartLoaderPanel(engine::Node& panelObject) {
    panelObject.setActive(false);
    panelObject.setActive(true);
    // The clock counts in ticks of 100 ns, so one second is 10,000,000 ticks.
    mMinWaitTime = engine::Engine::running().clock().localTicks() +
                   static_cast<std::int64_t>(kMinWaitSeconds * 1e7);
}

// Loads the entries one after another. The loaded key is written after the last one, so a load
// that stops halfway is done again from the first entry.
engine::Routine PatchLoaders::CorLoadList(ListJob job) {
    const std::u16string key = Key(job.entries);
    if (key == *job.loadedKey) co_return;
    // The table bundle is dropped just before its replacement loads; the
    // content kinds drop all theirs first.
    if (job.kind == AssetKind::Actor) ResourceManager::ClearActorAB(true, true);
    if (job.kind == AssetKind::Image) ResourceManager::ClearImageAB(true, true);
    for (const Ref<AssetContent>& entry : job.entries) {
        Ref<engine::WebRequest> download = startPatchDownload(*entry, kDownloadTimeout);
        // Without a request there is nothing to wait for, and the bundle is opened straight away.
        if (download) {
            co_await download->send();
            if (!patchDownloaded(*download, *entry)) {
                co_await engine::wait::seconds(kRetryDelay);
                // A failed download is tried again after the delay, with no limit on the number of
                // tries. The started key stays set meanwhile, so a repeated call with the same
                // list does not start a second load beside this one.
                panel_.startRoutine(std::string(job.name), CorLoadList(job));
                co_return;
            }
        }
        if (job.kind == AssetKind::Csv) ResourceManager::ClearCsvAB(true);
        Ref<engine::BundleRequest> open = openPatchBundle(*entry);
        co_await Ref<engine::AsyncOperation>(open);
        if (!registerPatchBundle(*open, *entry, job.kind)) {
            // Unlike a failed download, this is not retried here; emptying the key lets the next
            // call with the same list start it again.
            job.startedKey->clear();
            if (job.kind == AssetKind::Actor) bLoadActorFailed = true;
            co_return;
        }
    }
    *job.loadedKey = key;
    if (job.kind == AssetKind::Actor) PatchState::bWaitLoadActor = true;
}

// Other code can follow the load through kScriptBundleState: -1 from the end of the download, 1
// once the loader panel has been restarted and the delay has passed.
engine::Routine PatchLoaders::CorLoadCS(Ref<AssetContent> entry) {
    const std::u16string key = Key(*entry);
    GlobalData& store = *Main::globalData();
    // 1. The same bundle: only the loader panel starts anew.
    if (key == mStrLastCsFileNameAndCRC) {
        DynScirptBehaviour* panel = DynScirptBehaviour::GetHotUpdatePanel(kLoaderPanel);
        if (!panel) co_return;
        restartLoaderPanel(*panel->node());
        co_await engine::wait::seconds(kStateDelay);
        store.SetInt(kScriptBundleState, 1);
        co_return;
    }
    // 2. A new bundle.
    if (Ref<engine::WebRequest> download = startPatchDownload(*entry, kDownloadTimeout)) {
        co_await download->send();
        if (!patchDownloaded(*download, *entry)) {
            co_await engine::wait::seconds(kRetryDelay);
            panel_.startRoutine(std::string(kCorLoadCS), CorLoadCS(entry));
            co_return;
        }
    }
    // Set after the download, so the state keeps its old value while the bundle is still being
    // fetched or retried.
    store.SetInt(kScriptBundleState, -1);
    // A noted key means an earlier script bundle is in use. Its panel is hidden and the boot
    // script started again before that bundle is dropped below.
    if (!mStrLastCsFileNameAndCRC.empty()) {
        ForTestScript::Init();
        DynScirptBehaviour::HideHotUpdatePanel(kLoaderPanel, false);
        Main::StartBootScript();
    }
    // 3.
    ResourceManager::ClearCsAB(true);
    Ref<engine::BundleRequest> open = openPatchBundle(*entry);
    co_await Ref<engine::AsyncOperation>(open);
    if (!registerPatchBundle(*open, *entry, AssetKind::Cs)) {
        strLoadingCS.clear();
        co_return;
    }
    // 4.
    DynScirptBehaviour* panel = nullptr;
    // Polls without a time limit; the routine goes on once the panel is registered.
    while (!(panel = DynScirptBehaviour::GetHotUpdatePanel(kLoaderPanel)))
        co_await engine::wait::seconds(kPanelPoll);
    restartLoaderPanel(*panel->node());
    co_await engine::wait::seconds(kStateDelay);
    store.SetInt(kScriptBundleState, 1);
    // Noted last, so a routine stopped at one of the waits above leaves the old key, and the next
    // one takes the full road again.
    mStrLastCsFileNameAndCRC = key;
}

}  // namespace zoka::login

namespace zoka::login {

void PanelPatchLoaders::stopRunning() {
    if (panel_ && panel_->alive()) PatchLoaders::StopAll(*panel_);
}

// Gives the loaders of the live login panel, or null when there is none. A new panel gets new
// loaders, whose started keys are empty, so lists the last panel had started are accepted again.
PatchLoaders* PanelPatchLoaders::current() {
    engine::Behaviour* panel = Main::panelVQLogin.get();
    if (!panel || !panel->alive()) return nullptr;
    if (panel != panel_.get()) {
        // The last visit's routines point into the loaders replaced here.
        stopRunning();
        panel_ = Ref<engine::Behaviour>(panel);
        loaders_ = std::make_unique<PatchLoaders>(*panel);
    }
    return loaders_.get();
}

// Another panel than the one the loaders belong to gets four empty keys.
PatchLoaderLink::StartedKeys PanelPatchLoaders::startedKeys(const engine::Behaviour& panel) const {
    if (!loaders_ || panel_.get() != &panel) return {};
    return {loaders_->strLoadingCS, loaders_->strLoadingCSV, loaders_->strLoadingActors,
            loaders_->strLoadingImages};
}

// Without a live login panel the request is dropped, here and in the three starters below.
void PanelPatchLoaders::startLoadCs(Ref<AssetContent> entry) {
    if (PatchLoaders* l = current()) l->StartCorLoadCS(std::move(entry));
}

void PanelPatchLoaders::startLoadCsv(Ref<AssetContent> entry) {
    if (PatchLoaders* l = current()) l->StartCorLoadCSV(std::move(entry));
}

void PanelPatchLoaders::startLoadActors(std::vector<Ref<AssetContent>> entries) {
    if (PatchLoaders* l = current()) l->StartCorLoadActors(std::move(entries));
}

void PanelPatchLoaders::startLoadImages(std::vector<Ref<AssetContent>> entries) {
    if (PatchLoaders* l = current()) l->StartCorLoadImages(std::move(entries));
}

void PanelPatchLoaders::setContentServerUrl(std::u16string url) {
    ResourceManager::SetContentURL(utf16ToUtf8(url));
}

void PanelPatchLoaders::clearBackgroundDownloads() {
    assets::BackgroundDownloads::ClearAssetBundleInBackground();
}

// Adds a copy of the entry to the list, with its texts turned into UTF-8; the entry must not be
// null. Nothing is downloaded by this call itself, so the list can be cleared and filled before
// startBackgroundDownloads.
void PanelPatchLoaders::addBackgroundDownload(Ref<AssetContent> entry) {
    assets::BundleEntry e;
    e.rt = entry->rt;
    e.url = utf16ToUtf8(entry->url);
    e.fileName = utf16ToUtf8(entry->fileName);
    e.size = entry->size;
    e.isStreamingAssets = entry->isStreamingAssets;
    e.isExist = entry->isExist;
    assets::BackgroundDownloads::downloadAssetBundles.push_back(std::move(e));
}

void PanelPatchLoaders::startBackgroundDownloads() {
    assets::BackgroundDownloads::DownloadAssetBundleInBackground();
}

}  // namespace zoka::login
