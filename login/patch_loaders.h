#pragma once
// The login panel's patch loaders: four routines that fetch and load what a
// gateway reply names outside the loading screen's kinds, the script bundle
// ("CorLoadCS"), the table bundle ("CorLoadCSV"), the character bundles
// ("CorLoadActors") and the image bundles ("CorLoadImages"). Each runs on
// the panel's behaviour and is restarted by its starter only when its
// entries changed.
//
// The key of an entry is its address followed by its size in decimal; the
// key of a list is its entries' keys joined. The keys started last belong
// to the panel; the keys loaded last, the main-scene time and the
// character flag are process-wide, so a return to the login screen with the
// same reply loads nothing again.
//
// A fetch downloads an entry that is neither present nor packaged (300 s)
// and loads its file as a bundle. A failed download, or a downloaded file
// that is not the listed one (size, digest; it is deleted), retries the
// whole loader 5 s later. A file that does not load as a bundle is logged
// and deleted, the loader's started key is released (the next reply naming
// it starts over with a fresh download) and the loader ends; for the
// characters `bLoadActorFailed` is raised, so the loading screen can give
// up instead of waiting for ever.
//
// The script bundle writes the store's int "CorLoadScriptBundle": -1 while
// a new one loads, 1 once it is loaded and the loader panel "TestBgMap"
// restarted; the scripts set 0 when they have taken it. A new bundle after
// an earlier one also replaces the environment pool and runs the boot
// script again. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "login/asset_content.h"

namespace zoka::login {

class PatchLoaders {
public:
    static constexpr std::string_view kCorLoadCS = "CorLoadCS";
    static constexpr std::string_view kCorLoadCSV = "CorLoadCSV";
    static constexpr std::string_view kCorLoadActors = "CorLoadActors";
    static constexpr std::string_view kCorLoadImages = "CorLoadImages";
    static constexpr std::u16string_view kLoaderPanel = u"TestBgMap";
    static constexpr std::u16string_view kScriptBundleState = u"CorLoadScriptBundle";
    static constexpr double kDownloadTimeout = 300.0;
    static constexpr double kRetryDelay = 5.0;
    static constexpr double kPanelPoll = 0.2;
    static constexpr double kStateDelay = 0.05;
    static constexpr double kMinWaitSeconds = 10.0;

    // The loaders run as routines of `panel`, which must outlive this object.
    explicit PatchLoaders(engine::Behaviour& panel) : panel_(panel) {}

    void StartCorLoadCS(Ref<AssetContent> entry);
    void StartCorLoadCSV(Ref<AssetContent> entry);
    void StartCorLoadActors(std::vector<Ref<AssetContent>> entries);
    void StartCorLoadImages(std::vector<Ref<AssetContent>> entries);

    static std::u16string Key(const AssetContent& entry);
    static std::u16string Key(const std::vector<Ref<AssetContent>>& entries);

    // The keys started last.
    std::u16string strLoadingCS, strLoadingCSV, strLoadingActors, strLoadingImages;

    // The keys loaded completely last.
    static inline std::u16string mStrLastCsFileNameAndCRC;
    static inline std::u16string mStrLastCsvFileNameAndCRC;
    static inline std::u16string mStrLastcsActorsFileNameAndCRC;
    static inline std::u16string mStrLastImagesFileNameAndCRC;
    // The earliest entry into the main scene, in local ticks of the engine's
    // clock; none (0) until the script-bundle loader sets it.
    static inline std::int64_t mMinWaitTime = 0;
    // A character bundle did not load; cleared when the loader starts again.
    static inline bool bLoadActorFailed = false;

    // Back to what a process starts with (tests).
    static void ResetState();
    // Ends every loader routine of `panel`.
    static void StopAll(engine::Behaviour& panel);

private:
    struct ListJob;

    void startList(std::string_view name, std::u16string& startedKey, ListJob job);
    engine::Routine CorLoadCS(Ref<AssetContent> entry);
    engine::Routine CorLoadList(ListJob job);
    // The loader panel's object switched off and on (its script starts
    // anew), and the main-scene time 10 s from now.
    static void restartLoaderPanel(engine::Node& panelObject);

    engine::Behaviour& panel_;
};

}  // namespace zoka::login

#include "login/login_links.h"

namespace zoka::login {

// The loaders the gateway reply starts, on the login panel of the visit
// (`Main::panelVQLogin`): a new panel gets new loaders, so the keys started
// last belong to it; without a panel nothing starts. The content-server
// address and the background downloads go to the assets layer.
class PanelPatchLoaders final : public PatchLoaderLink {
public:
    PanelPatchLoaders() = default;
    PanelPatchLoaders(const PanelPatchLoaders&) = delete;
    PanelPatchLoaders& operator=(const PanelPatchLoaders&) = delete;
    // The loaders' routines end with the loaders they belong to.
    ~PanelPatchLoaders() override { stopRunning(); }

    void startLoadCs(Ref<AssetContent> entry) override;
    void startLoadCsv(Ref<AssetContent> entry) override;
    void startLoadActors(std::vector<Ref<AssetContent>> entries) override;
    void startLoadImages(std::vector<Ref<AssetContent>> entries) override;
    void setContentServerUrl(std::u16string url) override;
    void clearBackgroundDownloads() override;
    void addBackgroundDownload(Ref<AssetContent> entry) override;
    void startBackgroundDownloads() override;
    StartedKeys startedKeys(const engine::Behaviour& panel) const override;

private:
    PatchLoaders* current();
    void stopRunning();

    Ref<engine::Behaviour> panel_;
    std::unique_ptr<PatchLoaders> loaders_;
};

}  // namespace zoka::login
