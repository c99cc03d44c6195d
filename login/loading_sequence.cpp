// The loading sequence: the road from a channel login to the player data.
// Every wait is in scaled game time, and each time-out is a budget the
// routine lowers by the nominal length of each wait, so time-outs count
// polls and stand still while the time scale is 0. The steps are numbered
// in the order they run.

#include <filesystem>
#include <string>

#include "assets/background_downloads.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/random_source.h"
#include "engine/web_request.h"
#include "host/for_test_script.h"
#include "login/fetch.h"
#include "login/login_requests.h"
#include "login/panel_download_and_loading.h"
#include "login/patch_loaders.h"
#include "shell/logger.h"
#include "shell/login_links.h"
#include "shell/main.h"
#include "shell/network_links.h"
#include "shell/script_host_links.h"

namespace zoka::login {
namespace {

using engine::wait::seconds;

constexpr double kDownloadTimeout = 900.0;

std::u16string decimal(std::int64_t n) {
    return utf8ToUtf16(std::to_string(n));
}

// Interface, sound and effect bundles (and any kind after them) are loaded
// by this screen; the other four kinds by the patch loaders.
bool screenLoaded(AssetKind kind) {
    return kind != AssetKind::Cs && kind != AssetKind::Csv && kind != AssetKind::Image &&
           kind != AssetKind::Actor;
}

void clearSendQueue() {
    if (auto clear = networkServices().clearSendQueue) clear();
}

void hide(const Ref<engine::ui::Label>& label) {
    if (label) label->node()->setActive(false);
}

void moveX(const Ref<engine::ui::Label>& label, float x) {
    if (!label) return;
    engine::Float3 p = label->node()->localPosition();
    p.x = x;
    label->node()->setLocalPosition(p);
}

void setText(const Ref<engine::ui::Label>& label, std::u16string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

engine::Routine PanelDownloadAndLoading::CorStartLoading() {
    GlobalData& store = *Main::globalData();
    PatchLists& contents = PatchState::abContents;
    // 1. Showcase.
    isUpdate = store.GetInt(u"updateing", 0) == 1;
    hide(loadingOrDownloading);
    store.loadCsv(u"ST_LodingChar", u"id");
    Logger::LogWarning(std::u16string(u"is loadActor finish:") +
                       (PatchState::bWaitLoadActor ? u"True" : u"False"));
    FillPartner(true);
    startRoutine(std::string(kCorUpdate), CorUpdate());
    loadingStep = 0.0f;
    setPercent(0.0f);
    setLoadingStepIn(0.2f);
    setText(downloadOrLoading, u"0 %");
    co_await seconds(0.15);
    // 2. Opening.
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 1");
    mChangeTipsTime = CHANGE_TIPS_TIME;
    setText(tips, store.GetLocalString(u"MSG_LOADING_TIPS" +
                                       decimal(engine::randomSource().range(0, 21))));
    ResourceManager::ClearInterfaceEffectSoundAB(true, true);
    co_await seconds(0.25);
    // 3. Missing sizes.
    for (auto& [kind, list] : contents) {
        if (!screenLoaded(kind)) continue;
        for (const Ref<AssetContent>& e : list) {
            e->CheckExist();
            if (!e->isExist && !e->isStreamingAssets) mTotalDownloadSize += e->size;
        }
    }
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 2");
    // 4. Downloads.
    const bool downloads = mTotalDownloadSize >= 1;
    if (downloads) {
        if (loadingOrDownloading) {
            loadingOrDownloading->node()->setActive(true);
            loadingOrDownloading->setText(store.GetLocalString(u"MSG_LOADING_TIPS_DOWNLOADING"));
        }
        moveX(loadingOrDownloading, -290.0f);
        hide(loading);
        setState(State::Download);
        Main::LogServer(u"Download", decimal(mTotalDownloadSize), u"start");
        for (auto& [kind, list] : contents) {
            if (!screenLoaded(kind)) continue;
            for (const Ref<AssetContent>& e : list) {
                if (e->isExist || e->isStreamingAssets) continue;
                currentAC = e;
                Logger::LogInfo(u"start download" + e->url + u"size" + decimal(e->size));
                mUWR =
                    engine::WebRequest::download(utf16ToUtf8(e->url), utf16ToUtf8(e->urlLocal()));
                mUWR->setTimeout(
                    std::chrono::milliseconds(static_cast<std::int64_t>(kDownloadTimeout * 1000)));
                co_await mUWR->send();
                const std::string error = mUWR->error();
                mUWR = nullptr;
                currentAC = nullptr;
                if (!error.empty()) {
                    Logger::LogWarning(u"download" + e->url + u"error:" + utf8ToUtf16(error));
                    clearSendQueue();
                    failureBox();
                    co_return;
                }
                // A file that is not the listed one still counts as done
                // here; it is deleted and not present, so step 7 skips it.
                e->CheckExist();
                if (!e->isExist) removePatchFile(*e);
                mDownloadedSize += e->size;
                Logger::LogInfo(u"download done" + e->url);
            }
        }
        Main::LogServer(u"Download", decimal(mTotalDownloadSize), u"done");
        loadingStep = 0.0f;
        setPercent(0.0f);
        setText(downloadOrLoading, u"0 %");
    }
    // 5. Loading phase.
    setText(loadingOrDownloading, store.GetLocalString(u"MSG_LOADING_TIPS_LOADING"));
    if (loadingOrDownloading && loadingOrDownloading->node()->activeOwn()) {
        moveX(loadingOrDownloading, 0.0f);
        moveX(downloadOrLoading, 314.0f);
    }
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 2");
    currentAC = nullptr;
    mUWR = nullptr;
    setState(State::Loading);
    setLoadingStepIn(0.2f);
    co_await seconds(0.3);
    // 6. Present sizes.
    std::int32_t iSizeSum = 0;
    const float loadingStepEx = 0.6f;
    for (auto& [kind, list] : contents)
        for (const Ref<AssetContent>& e : list)
            if (e->isExist) iSizeSum += e->size;
    if (iSizeSum == 0) setLoadingStepIn(loadingStepEx);
    Main::UnloadUnusedAssets();
    while (!Main::IsUnloadIdle()) co_await engine::wait::frame();
    // 7. Bundle loads.
    mLoadingABs.clear();
    std::int32_t key = 1;
    for (auto& [kind, list] : contents) {
        if (!screenLoaded(kind)) continue;
        for (const Ref<AssetContent>& e : list) {
            if (!e->isExist && !e->isStreamingAssets) {
                Logger::LogError(e->url + u"still not exist.");
                continue;
            }
            mLoadingABs.push_back(key);
            startRoutine(std::string(kCorLoadAB), CorLoadAB(key, e, kind));
            if (iSizeSum > 0)
                mLoadingStep =
                    loadingStepEx * static_cast<float>(e->size) / static_cast<float>(iSizeSum);
            setLoadingStepIn(mLoadingStep);
            ++key;
        }
    }
    // 8. Wait for the loads.
    while (!mLoadingABs.empty()) co_await seconds(0.3);
    while (!assets::BackgroundDownloads::loadedAssetBundle) co_await seconds(0.1);
    AssetContent::CacheClear();
    while (!PatchState::bWaitLoadActor) {
        // A character bundle that does not load is not waited for.
        if (PatchLoaders::bLoadActorFailed) {
            failureBox();
            co_return;
        }
        co_await seconds(0.5);
    }
    Main::LogServer(u"Download", decimal(mTotalDownloadSize), u"allDone");
    setState(State::LoadingCS);
    co_await seconds(0.2);
    // 9. Tables.
    float timeOut = 300.0f;
    store.loadCsv(u"ST_SpecialPrefabAndCS", u"src");
    store.LoadLocalization(u"ST_Localization");
    // 10. The scripts take the script bundle.
    while (store.GetInt(PatchLoaders::kScriptBundleState, 0) != 0) {
        co_await seconds(0.2);
        loadingStepLimit = std::min(loadingStepLimit + 0.005f, 0.95f);
        timeOut -= 0.5f;
        if (timeOut <= 0.0f) {
            Logger::LogInfo(u"PanelDownloadAndLoading:Start 3");
            failureBox();
            co_return;
        }
    }
    // 11. Grace.
    if (!ForTestScript::IsReady()) co_await seconds(0.5);
    // 12. Network tables.
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 4");
    if (ScriptBehaviourLink* network = processNetwork()) network->MemberCall(u"loadCsv", {});
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 5");
    co_await seconds(0.5);
    // 13. Data sync on: only forced requests are queued from now on.
    LoadingState::waittingDataSynFromServer = true;
    loadingStepLimit = 0.3f;
    co_await seconds(0.1);
    // 14. Connect.
    setState(State::Connecting);
    const Ref<TcpClientLink>& client = store.tcpClient;
    if (client) client->Connect();
    loadingStepLimit = 0.2f;
    co_await seconds(0.1);
    // 15. Connection wait.
    timeOut = 30.0f;
    while (!(Main::gPlayerConnected && client && client->aesReady())) {
        Logger::LogInfo(u"waitting for PlayerStatusEnum and aesReady");
        co_await seconds(0.1);
        timeOut -= 0.1f;
        if (timeOut <= 0.0f) {
            clearSendQueue();
            failureBox();
            Main::LogServer(u"Connect", u"timeout", u"");
            co_return;
        }
    }
    // 16. Game-server login.
    Main::LogServer(u"Connect", u"success", u"");
    Main::isReconnecting = false;
    Logger::LogInfo(u"PanelDownloadAndLoading:Start 6");
    clearSendQueue();
    if (Main* main = Main::instance()) main->stopRoutines(Main::kCorReconnectWatch);
    Logger::LogInfo(
        u"Main.gPlayerStatus==PlayerStatusEnum.InConnect&&Main.globalData.tcpClient.aesReady");
    if (auto login = channelHooks().loginGameServer) login();
    loadingStepLimit = 0.1f;
    timeOut = 30.0f;
    // 17. Data-sync wait.
    while (LoadingState::waittingDataSynFromServer) {
        co_await seconds(0.1);
        timeOut -= 0.1f;
        if (timeOut <= 0.0f) {
            clearSendQueue();
            failureBox();
            Main::LogServer(u"Login", u"timeout", u"");
            co_return;
        }
    }
    Main::LogServer(u"Login", u"success", u"");
    setState(State::Done);
    loadingStepLimit = 1.0f;
}

}  // namespace zoka::login
