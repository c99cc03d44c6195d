/*
 * Runs the loading screen as a state machine from start to the main scene. Each frame onFrame
 * hands over to moveBar, which draws the bar for the current state. Outside steps raise
 * loadingStepLimit, and loadingStep eases towards it, so the bar moves smoothly between events.
 * LoadMainMenu starts loading the main scene; mainSceneSteps then waits for the entry conditions
 * and sets AllDone, after which leaveLoginScene unloads the login scene. The network hooks reach
 * the screen through instance(), which onWake sets and onDestroy clears.
 */
#include "login/panel_download_and_loading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/load_request.h"
#include "engine/random_source.h"
#include "engine/vectors.h"
#include "engine/world.h"
#include "login/fetch.h"
#include "login/patch_loaders.h"
#include "net/shell_hooks.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/script_host_links.h"
#include "ui/music.h"
#include "ui/panel_vq_loading.h"

namespace zoka::login {
namespace {

// A tick is 100 nanoseconds; the deadlines in this class are all counted in ticks.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr int kBackgroundDraws = 100;
// A deadline this far away stands for "no timeout running".
constexpr std::int64_t kOneYear = 365LL * 24 * 3600 * kTicksPerSecond;
constexpr std::int32_t kBackgroundWidth = 1600;
constexpr std::int32_t kBackgroundHeight = 720;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::int64_t nowTicks() {
    return engine::Engine::running().clock().localTicks();
}

// The number follows the text directly: "loadingStep" and 0.5 give "loadingStep0.5".
std::u16string withFloat(std::u16string_view head, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return std::u16string(head) + utf8ToUtf16(buf);
}

// Scripts may pass no vector, which becomes a default Float3.
engine::Float3 float3(const engine::Vector3* v) {
    return v ? engine::Float3{v->x, v->y, v->z} : engine::Float3{};
}

}  // namespace

std::u16string_view PanelDownloadAndLoading::StateName(State s) {
    // Listed in the order of the State enum, since the state's value is the index. The assertion
    // below catches a wrong number of names but not a wrong order.
    static constexpr std::u16string_view kNames[] = {
        u"Start",      u"Download",        u"Loading", u"LoadingCS",
        u"Connecting", u"loadingMainMenu", u"Done",    u"AllDone"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(State::AllDone) + 1);
    return kNames[static_cast<std::size_t>(s)];
}

PanelDownloadAndLoading::PanelDownloadAndLoading() {
    // The data-sync flag is raised by the class's first use.
    static const bool firstUse = [] {
        // Runs for the first screen only; a later screen does not raise the flag again after
        // scripts have cleared it.
        LoadingState::waittingDataSynFromServer = true;
        return true;
    }();
    (void)firstUse;
}

void PanelDownloadAndLoading::remapRefs(const engine::CloneMap& map) {
    // Every widget reference has to be mapped here, or a cloned screen would go on drawing into
    // the source's widgets. Plain nodes go through map.node(), attachments through map.map().
    tips = map.map(tips);
    downloadOrLoading = map.map(downloadOrLoading);
    loadingOrDownloading = map.map(loadingOrDownloading);
    bar = map.map(bar);
    loading = map.map(loading);
    charActor = Ref<engine::Node>(map.node(charActor.get()));
    spriteCharQuality = map.map(spriteCharQuality);
    spriteCharQualityBg = map.map(spriteCharQualityBg);
    charNameL = map.map(charNameL);
    charQianZhui = map.map(charQianZhui);
    charNameR = map.map(charNameR);
    charLove = map.map(charLove);
    charCharacter = map.map(charCharacter);
    charIntro = map.map(charIntro);
    charHeldWeapon = map.map(charHeldWeapon);
    texBg = map.map(texBg);
    texCharWeapon1 = map.map(texCharWeapon1);
    texCharWeapon2 = map.map(texCharWeapon2);
    texCharFull = map.map(texCharFull);
    comfirm = Ref<engine::Node>(map.node(comfirm.get()));
    texRecommend1CharHead1 = map.map(texRecommend1CharHead1);
    texRecommend1CharHead2 = map.map(texRecommend1CharHead2);
    texRecommend2CharHead1 = map.map(texRecommend2CharHead1);
    texRecommend2CharHead2 = map.map(texRecommend2CharHead2);
    recommendCharName1 = map.map(recommendCharName1);
    recommendCharName2 = map.map(recommendCharName2);
    recommendCharDesc1 = map.map(recommendCharDesc1);
    recommendCharDesc2 = map.map(recommendCharDesc2);
}

void PanelDownloadAndLoading::onWake() {
    instance_ = this;
    // LoadMainMenu replaces this with the real deadline.
    mTimeout = nowTicks() + kOneYear;
}

void PanelDownloadAndLoading::onEnable() {
    Main::globalData()->SetInt(u"IsPanelDownloadAndLoadingExist", 1);
    if (texBg) {
        showPicture(*texBg, "Loading", "LoadingBg2.jpg");
        texBg->setWidth(kBackgroundWidth);
        texBg->setHeight(kBackgroundHeight);
    }
    // The cast gives null when there is no music control or it is of another type, and then no
    // music is started.
    if (auto* music = dynamic_cast<MusicControl*>(Main::gMusicControl.get()))
        music->PlayNormalBGM();
    startRoutine(std::string(kCorStartLoading), CorStartLoading());
    // The loading overlay's next background differs from its last one.
    std::int32_t index = 0;
    // Draws again while the index equals the last one. The cap makes the loop end even if the
    // draws keep repeating; in that case the old index stays.
    for (int i = 0; i < kBackgroundDraws; ++i) {
        index = engine::randomSource().range(0, 2);
        if (index != PanelVQLoading::lastRandomIndex) break;
    }
    PanelVQLoading::lastRandomIndex = index;
}

void PanelDownloadAndLoading::onDestroy() {
    // A newer screen may already have registered itself, and its pointer must survive the end of
    // the old one.
    if (instance_ == this) instance_ = nullptr;
    // The store can be gone by now, so it is tested before the flag is cleared.
    if (const Ref<GlobalData>& store = Main::globalData())
        store->SetInt(u"IsPanelDownloadAndLoadingExist", 0);
}

void PanelDownloadAndLoading::setLoadingStepIn(float v) {
    // The sum is held between 0 and 1: a limit of 0.3 raised by 1.1 becomes 1.
    loadingStepLimit = clamp01(loadingStepLimit + v);
}

void PanelDownloadAndLoading::setPercent(float p) {
    if (bar) bar->setFillAmount(p);
}

void PanelDownloadAndLoading::setState(State s) {
    state = s;
    Logger::LogWarning(std::u16string(u"state=") + std::u16string(StateName(s)));
}

void PanelDownloadAndLoading::Reset() {
    mTotalDownloadSize = 0;
    mDownloadedSize = 0;
    mChangeTipsTime = 0.0f;
    loadingStepLimit = 0.0f;
    loadingStep = 0.0f;
    mAoLoadingMainMenu = nullptr;
    // The request is disposed before its reference is dropped, so a running download is ended and
    // not merely forgotten.
    if (mUWR) mUWR->dispose();
    mUWR = nullptr;
    currentAC = nullptr;
    bInitMain = false;
    // Going back to Start also lets LoadMainMenu pass its state check again.
    setState(State::Start);
    stopAllRoutines();
}

void PanelDownloadAndLoading::LoadMainMenu() {
    bEnterMain = false;
    // Relies on the enum's order: from loadingMainMenu onwards the scene has already been
    // requested, and a second call must not load it twice.
    if (state > State::Connecting) return;
    setState(State::loadingMainMenu);
    mAoLoadingMainMenu = engine::Engine::running().scenes().loadAdditive(kMainMenuScene);
    // The timeout counts from the scene request; mainSceneSteps watches it.
    mTimeout = nowTicks() + static_cast<std::int64_t>(kEntryTimeoutSeconds * kTicksPerSecond);
}

// The content reference is taken by value, so the routine keeps it alive across the wait whatever
// the caller does.
engine::Routine PanelDownloadAndLoading::CorLoadAB(std::int32_t iKey, Ref<AssetContent> ac,
                                                   AssetKind rt) {
    Logger::LogError(u"start load cache" + ac->urlLocal());
    Ref<engine::BundleRequest> open = openPatchBundle(*ac);
    co_await Ref<engine::AsyncOperation>(open);
    if (registerPatchBundle(*open, *ac, rt))
        Logger::LogError(u"start load cache" + ac->urlLocal() + u"done");
    // The key is removed whether or not the bundle could be registered, so a failed one does not
    // stay listed as loading.
    std::erase(mLoadingABs, iKey);
}

// ---- Every frame.

void PanelDownloadAndLoading::onFrame() {
    const float dt = static_cast<float>(engine::Engine::running().clock().deltaTime());
    mChangeTipsTime -= dt;
    // Reset leaves the timer at 0, so the next frame shows a tip at once.
    if (mChangeTipsTime < 0.0f) changeTips();
    moveBar(dt);
}

void PanelDownloadAndLoading::changeTips() {
    mChangeTipsTime = CHANGE_TIPS_TIME;
    const std::int32_t n = engine::randomSource().range(0, 21);
    if (tips)
        tips->setText(Main::globalData()->GetLocalString(u"MSG_LOADING_TIPS" +
                                                         utf8ToUtf16(std::to_string(n))));
}

void PanelDownloadAndLoading::show(float p) {
    setPercent(p);
    char buf[32];
    // A fraction of 0.45 is shown as "45.0%".
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(p) * 100.0);
    if (downloadOrLoading) downloadOrLoading->setText(utf8ToUtf16(buf));
}

void PanelDownloadAndLoading::moveBar(float dt) {
    switch (state) {
        case State::Start:
        case State::Connecting: {
            if (loadingStep > loadingStepLimit) return;
            if (loadingStep < loadingStepLimit) {
                // d is the share of the remaining gap closed in this frame, so the step nears the
                // limit without passing it. With the step at 0, the limit at 0.5 and d at 0.02,
                // the step becomes 0.01.
                const float d = dt >= MIN_LOADING_DELAY_TIME ? 0.02f : dt * 0.02f / 3.0f;
                loadingStep += (loadingStepLimit - loadingStep) * clamp01(d);
            }
            // The step fills at most 90% of the bar; the last tenth belongs to the main scene's
            // loading.
            show(clamp01(0.9f * loadingStep));
            return;
        }
        case State::Download: {
            // With no request or no current file the last figures stay on screen.
            if (!mUWR || !currentAC) return;
            const double mb = 1.0 / 1048576.0;
            // Finished files count in full and the current one by its progress. With 8 MiB
            // finished, half of a 4 MiB file loaded and 20 MiB in total, the label reads
            // "50%(10.00MB/20.00MB)".
            const double done =
                (static_cast<double>(mUWR->progress()) * currentAC->size + mDownloadedSize) * mb;
            const double total = mTotalDownloadSize * mb;
            // A total of zero shows an empty bar instead of dividing by zero.
            const float f = clamp01(static_cast<float>(total > 0 ? done / total : 0.0));
            setPercent(f);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%d%%(%.2fMB/%.2fMB)", static_cast<int>(f * 100.0f),
                          done, total);
            if (downloadOrLoading) downloadOrLoading->setText(utf8ToUtf16(buf));
            return;
        }
        case State::Loading:
        case State::LoadingCS: {
            if (loadingStep >= loadingStepLimit) return;
            constexpr float kMin = 0.0066666664f;
            // kMin is both the threshold for dt and the largest share. At 60 frames a second dt is
            // about 0.0167, so each frame closes about 0.67% of the gap.
            const float d = dt >= kMin ? kMin : dt * 0.02f / 6.0f;
            loadingStep += (loadingStepLimit - loadingStep) * clamp01(d);
            show(clamp01(0.9f * loadingStep));
            return;
        }
        case State::loadingMainMenu:
        case State::Done:
            // Both values can be written by scripts, and the limit can be lowered. While the step
            // is above it, none of the main scene's steps run, the timeout included.
            if (loadingStep > loadingStepLimit) {
                Logger::LogWarning(withFloat(u"loadingStep", loadingStep) +
                                   withFloat(u" <=loadingStepLimit", loadingStepLimit));
                return;
            }
            mainSceneSteps(dt);
            return;
        case State::AllDone:
            // Reached on the frame after mainSceneSteps sets AllDone.
            leaveLoginScene();
            return;
    }
}

// Gives the log text of the first condition that fails, or an empty string when the main scene may
// be entered. The order matters: texMap is searched under the UIManager node found just before.
std::u16string PanelDownloadAndLoading::unmetEntryCondition() {
    if (Main::globalData()->GetObject(u"Account", Var()).isNone())
        return u"Main.globalData.GetObject(Account)==null";
    engine::Node* ui = engine::Engine::running().world().find("UIManager");
    if (!ui) return u"UIManager.instance==null";
    engine::Node* map = ui->findChild("texMap");
    if (!map) return u"UIManager.instance.texMap==null";
    if (!map->activeOwn()) return u"UIManager.instance.texMap.gameObject.activeSelf==false";
    if (Main::globalData()->GetInt(u"KaiFuDataInitFinish", 0) < 1)
        return u"Main.globalData.GetInt(KaiFuDataInitFinish)<=0";
    return {};
}

void PanelDownloadAndLoading::mainSceneSteps(float dt) {
    // 1.
    const float d = dt >= MIN_LOADING_DELAY_TIME2 ? 0.39999998f : dt * 0.04f * 10.0f;
    loadingStep += (loadingStepLimit - loadingStep) * clamp01(d);
    // 2.
    if (loadingStep >= 0.9f) {
        const std::u16string unmet = unmetEntryCondition();
        if (unmet.empty()) {
            Logger::LogWarning(u"loading alldone");
            setState(State::AllDone);
        } else {
            // Logged again on each frame that still waits, so the log shows what entry is held up
            // by.
            Logger::LogWarning(unmet);
        }
    }
    // 3.
    if (mTimeout - nowTicks() <= 0) {
        // Moves the deadline a year on, so the reconnect is started once and not on every
        // following frame.
        mTimeout += kOneYear;
        // Emptied before the reconnect, so messages queued for the old connection are not waiting
        // when the new one opens.
        if (auto clear = networkServices().clearSendQueue) clear();
        Logger::LogError(u"Timeout and try reconnect server.");
        Main::isClickBackToLogin = true;
        Main::Reconnect();
    }
    // 4.
    const float scene = mAoLoadingMainMenu ? mAoLoadingMainMenu->progress() : 1.0f;
    show(clamp01(0.9f * loadingStep + 0.1f * scene));
    if (mAoLoadingMainMenu && mAoLoadingMainMenu->isDone()) bInitMain = true;
    // 5.
    if (!bEnterMain && bInitMain && nowTicks() > PatchLoaders::mMinWaitTime) {
        bEnterMain = true;
        if (ScriptBehaviourLink* network = processNetwork())
            if (Main* main = Main::instance())
                main->DelayMemberCall(network, u"OnEnterMainSence", {}, 0.01f);
    }
}

void PanelDownloadAndLoading::leaveLoginScene() {
    // The shared login panel reference is cleared and scripts are told before the scene is
    // unloaded.
    Main::panelVQLogin = nullptr;
    Main::globalData()->SetInt(u"noZhiYin", 0);
    if (ScriptBehaviourLink* network = processNetwork())
        network->MemberCall(u"OnEnterMainSenceFinal", {});
    engine::Engine::running().scenes().unload(kLoginScene);
}

void PanelDownloadAndLoading::failureBox() {
    Main::ShowMessageBox(u"", Main::globalData()->GetLocalString(u"MSG_BACK2LOGIN"), u"",
                         [] { Main::BackToLogin(); });
}

// ---- The network's steps.

void PanelDownloadAndLoading::installNetworkSteps() {
    // Starts from the installed hooks and replaces two of them, so the others stay in force.
    NetShellHooks hooks = netShellHooks();
    hooks.loginAccepted = [] {
        // Looks the screen up when the event comes, since it may have been destroyed or replaced
        // after installation. Adding 1.1 reaches the full limit from any value.
        if (PanelDownloadAndLoading* screen = instance()) screen->setLoadingStepIn(1.1f);
        Main::StartDelayedMark();
    };
    hooks.enterMainMenu = [] {
        PanelDownloadAndLoading* screen = instance();
        // False tells the caller that no loading screen is there to take over.
        if (!screen) return false;
        screen->LoadMainMenu();
        return true;
    };
    installNetShellHooks(hooks);
}

}  // namespace zoka::login

namespace zoka::login {

// Scripts clear the data-sync flag and read the screen's progress.
const HostType& PanelDownloadAndLoading::staticType() {
    static const HostType type = describe<PanelDownloadAndLoading>(
        u"", u"PanelDownloadAndLoading", [](TypeBuilder<PanelDownloadAndLoading>& b) {
            b.base<PanelDownloadAndLoadingLink>()
                .staticField(u"waittingDataSynFromServer", &LoadingState::waittingDataSynFromServer)
                .field(u"loadingStep", &PanelDownloadAndLoading::loadingStep)
                .field(u"loadingStepLimit", &PanelDownloadAndLoading::loadingStepLimit)
                .field(u"mTotalDownloadSize", &PanelDownloadAndLoading::mTotalDownloadSize)
                .field(u"mDownloadedSize", &PanelDownloadAndLoading::mDownloadedSize)
                .method(u"Reset", &PanelDownloadAndLoading::Reset)
                .method(u"LoadMainMenu", &PanelDownloadAndLoading::LoadMainMenu)
                .staticMethod(u"SetPartnerNameAbbreviation",
                              [](std::u16string name) {
                                  return PanelDownloadAndLoading::SetPartnerNameAbbreviation(name);
                              })
                .staticMethod(
                    u"GetPartnerNameAbbreviationRight",
                    [](std::u16string name) {
                        return PanelDownloadAndLoading::GetPartnerNameAbbreviationRight(name);
                    })
                .staticMethod(u"SetLabelStyleWithTuJianType",
                              &PanelDownloadAndLoading::SetLabelStyleWithTuJianType)
                .method(u"ShowPartnerDrawingByName",
                        [](PanelDownloadAndLoading& self, engine::Node* t, std::u16string strMob,
                           engine::Vector3* pos, engine::Vector3* scale, bool flip) {
                            // The raw node is wrapped in a reference for the script, and absent
                            // position or scale vectors become defaults through float3.
                            return Ref<engine::Node>(self.ShowPartnerDrawingByName(
                                t, strMob, float3(pos), float3(scale), flip));
                        });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(PanelDownloadAndLoading::staticType())

}  // namespace zoka::login
