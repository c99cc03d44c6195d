// The loading screen and its sequence, stepped by frames of a fixed length
// around a live Main with fake network, channel and boxes: the states, the
// bar, the downloads against a local gateway, the waits and their time-outs
// on scaled time.

#include "login/panel_download_and_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "assets/background_downloads.h"
#include "engine/bundle.h"
#include "engine/effects.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui/stock_tweens.h"
#include "login/login_requests.h"
#include "login/login_settings.h"
#include "login/patch_loaders.h"
#include "tests/engine/client_folders.h"
#include "tests/login/test_gateway.h"
#include "tests/shell/client_fakes.h"
#include "ui/panel_vq_loading.h"

namespace zoka::login {
namespace {

using State = PanelDownloadAndLoading::State;
namespace fs = std::filesystem;

// Base fixture for the screen's tests. The constructor builds the screen on an inactive node, so
// nothing runs until a test activates it. Game time advances just in the frames a test asks for.
// Patch state, login settings and the resource manager are shared statics, so they are put into a
// known state here and cleared again in the destructor.
class LoadingSequenceTest : public ::testing::Test, protected test::ClientInFrame {
protected:
    static constexpr double kFrame = 1.0 / 30;

    LoadingSequenceTest() {
        LoginSettings::current().loopbackHttp = true;
        PatchState::abContents.clear();
        // With no entries in abContents the sequence has nothing to download or load. Tests that
        // need bundles push their own entries before enable().
        PatchState::bWaitLoadActor = true;
        PatchLoaders::ResetState();
        // Set again after ResetState(), so a test starts from true whatever the reset leaves
        // there. With false the sequence stays in State::Loading, waiting for the characters.
        PatchState::bWaitLoadActor = true;
        assets::BackgroundDownloads::loadedAssetBundle = true;
        // 0 lets the sequence pass State::LoadingCS. With 1 it waits there until its polls run
        // out.
        Main::globalData()->SetInt(PatchLoaders::kScriptBundleState, 0);
        ResourceManager::Init();
        ResourceManager::ClearInterfaceEffectSoundAB(true, true);
        // A frame of zero length runs the engine once without moving game time, so the waits
        // measured later start from an untouched clock.
        engine.runFrames(1, 0.0);
        screenNode = node("PanelDownloadAndLoading");
        // The node is switched off before the component is added. Otherwise the sequence could
        // start before bar and label are assigned below.
        screenNode->setActive(false);
        screen = Ref<PanelDownloadAndLoading>(&screenNode->add<PanelDownloadAndLoading>());
        bar = Ref<engine::ui::BasicSprite>(&node("bar")->add<engine::ui::SpriteWidget>());
        label = Ref<engine::ui::Label>(&node("downloadOrLoading")->add<engine::ui::Label>());
        // Just the bar and the counter label are wired here. The showcase widgets stay unset, so
        // the plain sequence tests also run the screen without them.
        screen->bar = bar;
        screen->downloadOrLoading = label;
    }
    // The bundles, patch state and settings outlive the fixture object. Left alone, an entry
    // pushed by one test would be downloaded by the next.
    ~LoadingSequenceTest() override {
        ResourceManager::ClearInterfaceEffectSoundAB(true, true);
        PatchState::abContents.clear();
        PatchLoaders::ResetState();
        LoginSettings::current() = LoginSettings{};
    }

    // Enables the screen (the SDK bridge's step) and lets the sequence run
    // to its connection wait.
    void enable() {
        screenNode->setActive(true);
        engine.runFrames(1, kFrame);
    }
    // Adding 0.5 rounds to the nearest whole frame: 29 s gives 870 frames and 1.5 s gives 45.
    // Plain truncation could lose a frame when the division lands just under a whole number.
    void runSeconds(double s) { engine.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
    // Tests the condition before each frame, so it runs no frame when the condition already holds,
    // and once more after the last. The limit is game time: the default 60 s is about 1800 frames,
    // which may pass in a moment of real time. It suits waits that depend on frames alone.
    bool runUntil(const std::function<bool()>& done, double gameSeconds = 60) {
        for (int i = 0; i < static_cast<int>(gameSeconds / kFrame); ++i) {
            if (done()) return true;
            engine.runFrames(1, kFrame);
        }
        return done();
    }
    // For conditions that need the gateway's answer, which arrives in real time. A fixed number of
    // frames could be used up before the reply is there, so the limit is 20 real seconds. Each
    // pass still moves game time by one frame, so the game clock can run well ahead meanwhile.
    bool runUntilWall(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.runFrames(1, kFrame);
        }
        return true;
    }
    // Matches the start of an entry, so callers can leave off the trailing fields. This is why the
    // expected LogServer texts have no closing bracket.
    bool logged(const std::string& text) const {
        for (const auto& e : log.entries())
            if (e.text.starts_with(text)) return true;
        return false;
    }
    // Compares the whole event text, unlike logged(), which takes a prefix.
    bool happened(const std::string& event) const {
        return std::find(test::events().begin(), test::events().end(), event) !=
               test::events().end();
    }
    // Runs to the connection wait with the key packet arriving at once.
    void runToLogin() {
        enable();
        ASSERT_TRUE(runUntil([&] { return screen->state == State::Connecting; }));
        client().keyArrives();
        ASSERT_TRUE(runUntil([&] { return happened("LoginGameServer"); }));
    }

    // Members are built before the constructor body runs, so the folders and the gateway exist by
    // the time ResourceManager::Init() is called.
    test::ClientFolders dirs;
    test::TestGateway gateway;
    Ref<engine::Node> screenNode;
    Ref<PanelDownloadAndLoading> screen;
    Ref<engine::ui::BasicSprite> bar;
    Ref<engine::ui::Label> label;
};

// Walks the whole sequence and checks the bar's limit on the way: 0.2 at the start, 0.2 again at
// the connection, 0.1 after the login request and 1.0 at the end. The limit can therefore drop
// between stages.
TEST_F(LoadingSequenceTest, WithNothingToLoadTheRoadGoesToDoneThroughTheLogin) {
    enable();
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.2f);
    // Cleared by hand so that the later check proves the sequence raises the flag itself. If it
    // were raised after the connect, an early answer from the server could be overwritten.
    LoadingState::waittingDataSynFromServer = false;
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Loading; }));
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Connecting; }));
    EXPECT_TRUE(LoadingState::waittingDataSynFromServer);  // raised before the connect
    // With a total size of 0 the download stage logs no start, but it still reports allDone.
    EXPECT_FALSE(logged("LogServer(\"Download\",\"0\",\"start\""));
    EXPECT_TRUE(logged("LogServer(\"Download\",\"0\",\"allDone\""));
    EXPECT_EQ(client().connects, 1);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.2f);
    client().keyArrives();
    ASSERT_TRUE(runUntil([&] { return happened("LoginGameServer"); }));
    EXPECT_TRUE(logged("LogServer(\"Connect\",\"success\""));
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.1f);
    // One second with the flag still raised shows that the login request alone does not finish the
    // sequence.
    runSeconds(1);
    EXPECT_NE(screen->state, State::Done);
    LoadingState::waittingDataSynFromServer = false;  // the scripts' player data
    // Six frames are enough for the wait to notice the cleared flag and move to Done.
    runSeconds(0.2);
    EXPECT_EQ(screen->state, State::Done);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 1.0f);
    EXPECT_TRUE(logged("LogServer(\"Login\",\"success\""));
    EXPECT_EQ(box(), "none");
}

// Brackets the limit from both sides: no box at 29 s, the box by 30.5 s. The time-out also clears
// the send queue and sends no login request.
TEST_F(LoadingSequenceTest, NoKeyPacketGivesTheBoxAfterThirtySecondsOfPolls) {
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Connecting; }));
    runSeconds(29);
    EXPECT_EQ(box(), "none");
    runSeconds(1.5);
    EXPECT_TRUE(logged("LogServer(\"Connect\",\"timeout\""));
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_TRUE(happened("ClearSendQueue"));
    EXPECT_FALSE(happened("LoginGameServer"));
}

TEST_F(LoadingSequenceTest, TheWaitsStandStillWhileGameTimeDoes) {
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Connecting; }));
    // At scale 0 the frames go on but scaled time does not, so 60 s worth of frames must not use
    // up the 30 s wait. After the scale returns to 1, a further 31 s brings the box.
    engine.clock().setTimeScale(0.0);
    runSeconds(60);
    EXPECT_EQ(box(), "none");
    engine.clock().setTimeScale(1.0);
    runSeconds(31);
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
}

// The second wait, after the login request, has its own 30 s. Its time-out logs Login instead of
// Connect and leaves the data flag raised.
TEST_F(LoadingSequenceTest, ADataSyncNeverClearedGivesTheLoginTimeOut) {
    runToLogin();
    runSeconds(29);
    EXPECT_EQ(box(), "none");
    runSeconds(1.5);
    EXPECT_TRUE(logged("LogServer(\"Login\",\"timeout\""));
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_TRUE(LoadingState::waittingDataSynFromServer);
}

// The 600 polls run out between 110 s and 122 s, which fits one poll per 0.2 s: 600 x 0.2 = 120 s.
// This wait comes before the connection, so there is no connect and, unlike the connection
// time-out, no clearing of the send queue.
TEST_F(LoadingSequenceTest, AScriptBundleNeverTakenGivesTheBoxAfterSixHundredPolls) {
    Main::globalData()->SetInt(PatchLoaders::kScriptBundleState, 1);
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::LoadingCS; }));
    runSeconds(110);
    EXPECT_EQ(box(), "none");
    // While the script bundle is awaited, the limit keeps the bar short of full.
    EXPECT_LE(screen->loadingStepLimit, 0.95f);
    runSeconds(12);
    EXPECT_TRUE(logged("PanelDownloadAndLoading:Start 3"));
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_FALSE(happened("ClearSendQueue"));
    EXPECT_EQ(client().connects, 0);
}

TEST_F(LoadingSequenceTest, MissingBundlesAreDownloadedThenLoadedWithTheirShare) {
    const auto bytes = engine::BundleWriter().addText("PanelShop", "x").bytes();
    gateway.route("/p/ui.ab", {std::string(bytes.begin(), bytes.end())});
    // An entry is the address and the expected size in bytes, joined by a bar. The size has to
    // equal what the gateway serves, or the file is not kept.
    PatchState::abContents[AssetKind::Interface].push_back(CreateAssetContent(
        utf8ToUtf16(gateway.url("/p/ui.ab") + "|" + std::to_string(bytes.size())),
        AssetKind::Interface));
    enable();
    // Reaching LoadingCS means that both the download and the bundle loading are over, so the
    // checks below can look at the finished result.
    ASSERT_TRUE(runUntilWall([&] { return screen->state == State::LoadingCS; }));
    const std::string total = std::to_string(bytes.size());
    EXPECT_TRUE(logged("LogServer(\"Download\",\"" + total + "\",\"start\""));
    EXPECT_TRUE(logged("LogServer(\"Download\",\"" + total + "\",\"done\""));
    EXPECT_EQ(screen->mDownloadedSize, static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(fs::exists(dirs.local() / "ui.ab"));
    const auto loaded = ResourceManager::GetAssetBundles(AssetKind::Interface, true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->contains("PanelShop"));
    // The list of loads under way must be empty again once the stage is left.
    EXPECT_TRUE(screen->mLoadingABs.empty());
}

// The gateway serves 10 bytes for an entry that declares 12. The counter grows by the declared 12
// and the stage logs done, yet the file is not in the folder. The loading stage then logs the
// missing file and goes on without a box, unlike a failed request, which stops the sequence.
TEST_F(LoadingSequenceTest, ADownloadOfTheWrongSizeCountsAsDoneButIsNotLoaded) {
    gateway.route("/p/short.ab", {std::string(10, 'w')});
    PatchState::abContents[AssetKind::Effect].push_back(
        CreateAssetContent(utf8ToUtf16(gateway.url("/p/short.ab") + "|12"), AssetKind::Effect));
    enable();
    ASSERT_TRUE(runUntilWall([&] { return screen->state == State::LoadingCS; }));
    EXPECT_EQ(screen->mDownloadedSize, 12);
    EXPECT_TRUE(logged("LogServer(\"Download\",\"12\",\"done\""));
    EXPECT_TRUE(logged(gateway.url("/p/short.ab") + "still not exist."));
    EXPECT_TRUE(ResourceManager::GetAssetBundles(AssetKind::Effect, true).empty());
    EXPECT_FALSE(fs::exists(dirs.local() / "short.ab"));
    EXPECT_EQ(box(), "none");
}

TEST_F(LoadingSequenceTest, WithNothingPresentTheWholeLoadingShareIsAddedAtOnce) {
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Loading; }));
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.4f);
    runSeconds(0.35);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 1.0f);
}

// An HTTP error ends the sequence inside the download stage. The box appears, the send queue is
// cleared, and five seconds later the state is still Download with no connection made.
TEST_F(LoadingSequenceTest, AFailedDownloadGivesTheBoxAndGoesNoFurther) {
    gateway.route("/p/ui.ab", {"missing", 404});
    PatchState::abContents[AssetKind::Sound].push_back(
        CreateAssetContent(utf8ToUtf16(gateway.url("/p/ui.ab") + "|100"), AssetKind::Sound));
    enable();
    ASSERT_TRUE(runUntilWall([&] { return box() != "none"; }));
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_TRUE(logged("download" + gateway.url("/p/ui.ab") + "error:HTTP error 404"));
    EXPECT_TRUE(happened("ClearSendQueue"));
    runSeconds(5);
    EXPECT_EQ(screen->state, State::Download);
    EXPECT_EQ(client().connects, 0);
    // Its confirm goes back to login.
    current<test::FakeMessageBox>().clickOk();
    EXPECT_TRUE(Main::isClickBackToLogin);
}

TEST_F(LoadingSequenceTest, ACharacterBundleThatFailedToLoadEndsTheWaitWithTheBox) {
    // Marks the characters as not loaded yet, which holds the sequence in State::Loading.
    PatchState::bWaitLoadActor = false;
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Loading; }));
    // Five seconds without a box show that waiting alone is no error here. The failure flag set
    // next is what ends the wait, and the state stays at Loading.
    runSeconds(5);
    EXPECT_EQ(box(), "none");
    PatchLoaders::bLoadActorFailed = true;
    runSeconds(1);
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_EQ(screen->state, State::Loading);
}

// ---- The bar.

struct BarCase {
    State state;
    double dt;
    float share;  // of the gap closed in one frame
};

class LoadingBarTest : public LoadingSequenceTest, public ::testing::WithParamInterface<BarCase> {};

// With the step at 0.2 and the limit at 0.6 the gap is 0.4. A share of 0.02 moves the step by
// 0.008 to 0.208, and the bar then shows 0.9 of that, 0.1872.
TEST_P(LoadingBarTest, TheStepClosesItsShareOfTheGapPerFrame) {
    const BarCase c = GetParam();
    screenNode->setActive(true);
    // Stops the sequence started by activation, so it cannot change the state or the limit set
    // below. The per-frame update of the bar goes on.
    screen->stopAllRoutines();
    screen->state = c.state;
    screen->loadingStep = 0.2f;
    screen->loadingStepLimit = 0.6f;
    engine.runFrames(1, c.dt);
    EXPECT_NEAR(screen->loadingStep, 0.2f + 0.4f * c.share, 1e-6);
    EXPECT_NEAR(bar->fillAmount(), 0.9f * screen->loadingStep, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(States, LoadingBarTest,
                         ::testing::Values(BarCase{State::Start, 0.033, 0.02f},
                                           BarCase{State::Start, 0.01, 0.01f * 0.02f / 3},
                                           BarCase{State::Connecting, 0.033, 0.02f},
                                           BarCase{State::Loading, 0.033, 0.0066666664f},
                                           BarCase{State::LoadingCS, 0.004, 0.004f * 0.02f / 6}));

// This arises in the normal run, where the limit falls from 1.0 after loading to 0.2 at the
// connection. The bar must then wait, not move backwards.
TEST_F(LoadingSequenceTest, AStepAboveTheLimitStandsStill) {
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Connecting;
    screen->loadingStep = 0.5f;
    screen->loadingStepLimit = 0.2f;
    // 0.33 differs from 0.9 x 0.5 = 0.45, so a write to the bar during these frames would show.
    bar->setFillAmount(0.33f);
    engine.runFrames(3, kFrame);
    EXPECT_FLOAT_EQ(screen->loadingStep, 0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.33f);
}

TEST_F(LoadingSequenceTest, TheDownloadCounterShowsPercentAndMegabytes) {
    gateway.route("/p/one.ab", {std::string(16, 'q')});
    // A real request of 16 bytes, run to its end, stands for a finished transfer. Its own byte
    // count does not enter the counter.
    Ref<engine::WebRequest> request = engine::WebRequest::get(gateway.url("/p/one.ab"));
    request->send();
    ASSERT_TRUE(runUntilWall([&] { return request->isDone(); }));
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Download;
    // 1 MB from earlier entries plus the whole 1 MB declared by the current entry makes 2 MB of 4
    // MB, so 50%. During the download the bar takes this fraction directly, without the factor 0.9
    // of the other states.
    screen->mTotalDownloadSize = 4 * 1048576;
    screen->mDownloadedSize = 1048576;
    screen->currentAC = CreateAssetContent(u"https://h/one.ab|1048576", AssetKind::Sound);
    screen->mUWR = request;  // done: the whole of the current entry
    engine.runFrames(1, kFrame);
    EXPECT_EQ(utf16ToUtf8(label->text()), "50%(2.00MB/4.00MB)");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // Without a request under way the counter is left as it was.
    screen->mUWR = nullptr;
    label->setText(u"kept");
    engine.runFrames(1, kFrame);
    EXPECT_EQ(utf16ToUtf8(label->text()), "kept");
}

TEST_F(LoadingSequenceTest, EachShowingTakesTheOtherLoadingBackground) {
    PanelVQLoading::lastRandomIndex = 0;
    enable();
    EXPECT_EQ(PanelVQLoading::lastRandomIndex, 1);
    // No frame runs between hiding and showing, so the background is chosen during the activation
    // itself.
    screenNode->setActive(false);
    screenNode->setActive(true);
    EXPECT_EQ(PanelVQLoading::lastRandomIndex, 0);
    EXPECT_EQ(Main::globalData()->GetInt(u"IsPanelDownloadAndLoadingExist", 0), 1);
    // The index is static. Setting it back keeps the choice made here out of later tests.
    PanelVQLoading::lastRandomIndex = -1;
}

// Called on the inactive screen: the limit can be changed without the sequence running. Both calls
// overshoot, one at each end of the range.
TEST_F(LoadingSequenceTest, TheLimitInIsCutToZeroToOne) {
    screen->loadingStepLimit = 0.5f;
    screen->setLoadingStepIn(1.1f);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 1.0f);
    screen->setLoadingStepIn(-3.0f);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.0f);
}

// In Done the call clears bEnterMain but starts no load and keeps the state. In Connecting it
// starts the asynchronous load and moves to loadingMainMenu. The builder's counter shows that the
// scene is built once.
TEST_F(LoadingSequenceTest, LoadMainMenuLoadsTheSceneOnlyUpToConnecting) {
    int built = 0;
    engine.scenes().add("MainMenu", [&](engine::World& w) {
        ++built;
        w.create("MainMenuRoot");
    });
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Done;
    // Raised first, so that the clearing by LoadMainMenu() can be seen even when the call does not
    // load the scene.
    screen->bEnterMain = true;
    screen->LoadMainMenu();
    EXPECT_FALSE(screen->bEnterMain);
    EXPECT_EQ(screen->state, State::Done);
    EXPECT_FALSE(screen->mAoLoadingMainMenu);
    screen->state = State::Connecting;
    screen->LoadMainMenu();
    EXPECT_EQ(screen->state, State::loadingMainMenu);
    ASSERT_TRUE(screen->mAoLoadingMainMenu);
    engine.runFrames(2, kFrame);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(screen->mAoLoadingMainMenu->isDone());
}

// Entering takes two stages. Once the scene is loaded, bInitMain and bEnterMain are set, but the
// state stays at loadingMainMenu while the account object is missing. With the account and
// KaiFuDataInitFinish in place, the next frame goes to AllDone.
TEST_F(LoadingSequenceTest, TheMainSceneIsEnteredOnceReadyAndLeftEveryFrameUntilGone) {
    engine.scenes().add("MainMenu", [](engine::World& w) {
        engine::Node& ui = w.create("UIManager");
        w.create("texMap", &ui);
    });
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Connecting;
    screen->loadingStep = 0.95f;
    screen->loadingStepLimit = 1.0f;
    screen->LoadMainMenu();
    runSeconds(0.5);
    EXPECT_TRUE(screen->bInitMain);
    EXPECT_TRUE(screen->bEnterMain);
    EXPECT_EQ(screen->state, State::loadingMainMenu);
    EXPECT_TRUE(logged("Main.globalData.GetObject(Account)==null"));
    Main::globalData()->SetObject(u"Account", Var(String::make(u"acc")));
    Main::globalData()->SetInt(u"KaiFuDataInitFinish", 1);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(screen->state, State::AllDone);
    engine.runFrames(2, kFrame);
    const auto& calls = processNetwork->calls;
    // OnEnterMainSence() must come exactly once however many frames follow. The final call is
    // repeated per frame until the screen is gone, so it is given just a lower bound.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnEnterMainSence()"), 1);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "OnEnterMainSenceFinal()"), 1);
    // The default of -1 tells a stored 0 from a key that was not set.
    EXPECT_EQ(Main::globalData()->GetInt(u"noZhiYin", -1), 0);
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

// ---- The partner showcase.

class ShowcaseTest : public LoadingSequenceTest {
protected:
    ShowcaseTest() : resources(resourceDir.path()), resourceScope(resources) {
        partnerTable("");
        screen->charNameL = label(u"charNameL");
        screen->charNameR = label(u"charNameR");
        screen->charQianZhui = label(u"charQianZhui");
        screen->charLove = label(u"charLove");
        screen->spriteCharQuality =
            Ref<engine::ui::SpriteWidget>(&node("quality")->add<engine::ui::SpriteWidget>());
        screen->spriteCharQualityBg =
            Ref<engine::ui::SpriteWidget>(&node("qualityBg")->add<engine::ui::SpriteWidget>());
        // Starts hidden, so a test can see that filling in a partner switches it on.
        screen->spriteCharQualityBg->node()->setActive(false);
    }
    // The table's bundle sits in the static resource manager and would otherwise stay for the next
    // test. This runs before the base destructor.
    ~ShowcaseTest() override { ResourceManager::ClearCsvAB(true); }
    Ref<engine::ui::Label> label(std::u16string name, engine::Node* parent = nullptr) {
        return Ref<engine::ui::Label>(&node(utf16ToUtf8(name), parent)->add<engine::ui::Label>());
    }
    Ref<engine::ui::TextureWidget> picture(const std::string& name,
                                           engine::Node* parent = nullptr) {
        return Ref<engine::ui::TextureWidget>(
            &node(name, parent)->add<engine::ui::TextureWidget>());
    }
    // The partner table; the waiting partner 15 recommends the rows
    // `partnerIds15`.
    static void partnerTable(const std::string& partnerIds15) {
        std::string csv =
            "id,name,Love,Character,CharIntro,shengXing,tujianType,CharFull,CharHead,desc1,desc2,"
            "partnerIds\n";
        csv += "1015,Aria\u00B7Blade,love15,kind15,intro15,2,5,full15.jpg,head15.jpg,d15,e15," +
               partnerIds15 + "\n";
        for (int id : PanelDownloadAndLoading::kPartnerIds)
            if (id != 15) {
                const std::string n = std::to_string(id);
                csv += std::to_string(1000 + id) + ",P" + n + ",l,c,i,1,2,full" + n + ".jpg,head" +
                       n + ".jpg,first" + n + ",second" + n + ",\n";
            }
        // Dropping the old bundle first lets a test call this again with other ids without two
        // tables lying side by side. A test that does so must also call loadCsv() again.
        ResourceManager::ClearCsvAB(true);
        // The asset carries the lower-case form of the name under which the tests load the table,
        // ST_LodingChar.
        ResourceManager::AddAssetBundle(
            engine::Bundle::openBytes(engine::BundleWriter().addText("st_lodingchar", csv).bytes()),
            AssetKind::Csv, true);
    }
    // A built-in picture "Image/<path>/<file>".
    void builtInPicture(const std::string& path, const std::string& file) {
        const fs::path at = resourceDir.path() / "Image" / path / file;
        fs::create_directories(at.parent_path());
        const std::vector<std::uint8_t> jpeg =
            engine::Texture2(2, 2, engine::TextureFormat::RGB24).encodeToJpeg(90);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test can read it.
        std::ofstream(at, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()),
                   static_cast<std::streamsize>(jpeg.size()));
    }
    // The name of the texture the widget shows, "" for none.
    static std::string shown(const engine::ui::TextureWidget& w) {
        const Ref<engine::Texture2> t = refCast<engine::Texture2>(w.mainTexture());
        return t ? t->name() : "";
    }
    // Pictures arrive some frames after the fill, so this runs up to 2 s of game time until each
    // listed widget has a texture. A widget that is meant to stay empty must not be in the list.
    bool runUntilShown(const std::vector<Ref<engine::ui::TextureWidget>>& widgets) {
        return runUntil(
            [&] {
                return std::all_of(widgets.begin(), widgets.end(),
                                   [](const auto& w) { return w->mainTexture() != nullptr; });
            },
            2.0);
    }

    // The order of these three members matters. resources takes the folder's path and
    // resourceScope takes resources, so each must be built after the one it uses. Destruction runs
    // in reverse and ends the scope first.
    test::TempDir resourceDir;
    engine::BuiltInResources resources;
    engine::ScopedBuiltInResources resourceScope;
};

TEST_F(ShowcaseTest, TheFirstFillShowsTheWaitingPartnerWithACappedBadge) {
    PatchState::bWaitLoadActor = false;
    enable();
    EXPECT_EQ(screen->charid, 15);
    EXPECT_EQ(screen->charNameR->text(), u"Aria\u00B7Blade");
    // charNameR takes the whole name and charNameL the part after the middle dot, so the two are
    // not the left and right halves.
    EXPECT_EQ(screen->charNameL->text(), u"Blade");
    EXPECT_EQ(screen->charLove->text(), u"love15");
    EXPECT_EQ(screen->charQianZhui->text(), u"MSG_PARTNER_JINJIE_DUAN_2");
    // The row's tujianType is 5, but the first fill caps the badge at Quality3. The background is
    // not capped and shows QualityBg5.
    EXPECT_EQ(screen->spriteCharQuality->spriteName(), u"Quality3");
    EXPECT_EQ(screen->spriteCharQualityBg->spriteName(), u"QualityBg5");
    EXPECT_TRUE(screen->spriteCharQualityBg->node()->activeOwn());
    // The expected colours are bytes divided by 255: 254 gives 0.99607843, 152 gives 0.59607846
    // and 178 gives 0.69803923.
    EXPECT_FLOAT_EQ(screen->charNameL->color().g, 0.99607843f);
    EXPECT_FLOAT_EQ(screen->charNameL->effectColor().r, 0.59607846f);
    EXPECT_FLOAT_EQ(screen->charQianZhui->color().b, 0.69803923f);  // the second label
    EXPECT_FLOAT_EQ(screen->charNameR->color().b, 0.99607843f);
}

// The change falls between 9.5 s and 10.5 s. The test does not fix which partner follows, so the
// expected name and badge are worked out from the charid it finds.
TEST_F(ShowcaseTest, EveryTenSecondsAnotherPartnerOfTheTableIsShown) {
    enable();
    EXPECT_EQ(screen->charid, 1);  // the characters are loaded: no waiting partner
    runSeconds(9.5);
    EXPECT_EQ(screen->charid, 1);
    runSeconds(1);
    const auto ids = std::vector<int>(std::begin(PanelDownloadAndLoading::kPartnerIds),
                                      std::end(PanelDownloadAndLoading::kPartnerIds));
    EXPECT_NE(std::find(ids.begin(), ids.end(), screen->charid), ids.end());
    EXPECT_TRUE(logged("loding show charid:" + std::to_string(screen->charid)));
    const std::u16string name = screen->charid == 15
                                    ? std::u16string(u"Aria\u00B7Blade")
                                    : u"P" + utf8ToUtf16(std::to_string(screen->charid));
    EXPECT_EQ(screen->charNameR->text(), name);
    // Later fills are not capped: partner 15 gets Quality5 from its tujianType 5, and the
    // generated rows get Quality2 from their 2.
    EXPECT_EQ(screen->spriteCharQuality->spriteName(),
              screen->charid == 15 ? u"Quality5" : u"Quality2");
}

TEST_F(ShowcaseTest, ThePartnersPicturesAndTheBackgroundReachTheirTextureWidgets) {
    // The shaders must be defined before enable(), because the first fill already builds the
    // materials that use them.
    for (const char* s : {"Unlit/Transparent Colored", "Unlit/Transparent Masked"})
        engine::Shader::define(s);
    builtInPicture("CharImage", "full15.jpg");
    builtInPicture("CharHead", "head15.jpg");
    builtInPicture("Mask", "skillMask.jpg");
    builtInPicture("Loading", "LoadingBg2.jpg");
    screen->texBg = picture("texBg");
    screen->texCharFull = picture("texCharFull");
    screen->texCharWeapon1 = picture("texCharWeapon1");
    screen->texCharWeapon2 = picture("texCharWeapon2");
    PatchState::bWaitLoadActor = false;
    enable();
    // texCharWeapon2 is left out of the wait because it stays empty and its node is switched off.
    // Waiting for it would use up the whole time and fail.
    ASSERT_TRUE(runUntilShown({screen->texBg, screen->texCharFull, screen->texCharWeapon1}));
    EXPECT_EQ(shown(*screen->texBg), "LoadingBg2");
    // The picture is 2x2, so 1600 x 720 is a size set by the screen and not taken from the
    // texture.
    EXPECT_EQ(screen->texBg->width(), 1600);
    EXPECT_EQ(screen->texBg->height(), 720);
    EXPECT_EQ(shown(*screen->texCharFull), "full15");
    EXPECT_EQ(shown(*screen->texCharWeapon1), "head15");
    // The node is renamed after its picture: the folder CharImage, the file name without its
    // ending, and a flag written as False.
    EXPECT_EQ(screen->texCharFull->node()->name(), "CharImagefull15False");
    // The head goes through the masked shader with its mask.
    const auto* head = dynamic_cast<engine::Material*>(screen->texCharWeapon1->material().get());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->shader()->name(), "Unlit/Transparent Masked");
    const auto mask = refCast<engine::TextureBase>(head->texture("_Mask"));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->name(), "skillMask");
    const auto* full = dynamic_cast<engine::Material*>(screen->texCharFull->material().get());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->shader()->name(), "Unlit/Transparent Colored");
    EXPECT_FALSE(screen->texCharWeapon2->node()->activeOwn());
    EXPECT_FALSE(screen->texCharWeapon2->mainTexture());
}

TEST_F(ShowcaseTest, OnlyTheFirstFillSizesTheQualityBadgeToItsPicture) {
    Ref<engine::ui::Atlas> atlas = make<engine::ui::Atlas>();
    atlas->add(u"Quality3", {40, 24});
    atlas->add(u"Quality5", {60, 36});
    screen->spriteCharQuality->setAtlas(atlas);
    PatchState::bWaitLoadActor = false;
    // FillPartner() is called directly here, without enable(), so the table has to be loaded by
    // hand first.
    Main::globalData()->loadCsv(u"ST_LodingChar", u"id");
    screen->FillPartner(true);
    EXPECT_EQ(screen->spriteCharQuality->width(), 40);
    EXPECT_EQ(screen->spriteCharQuality->height(), 24);
    // The second fill changes the sprite to Quality5, whose picture is 60 x 36, but the widget
    // keeps the 40 x 24 of the first.
    screen->FillPartner(false);
    EXPECT_EQ(screen->spriteCharQuality->spriteName(), u"Quality5");
    EXPECT_EQ(screen->spriteCharQuality->width(), 40);
}

// Partner 99 would be row 1099, which the table lacks. The fill must get through this: texts and
// pictures stay empty, and the missing file name is logged.
TEST_F(ShowcaseTest, AMissingPartnerRowLeavesThePicturesEmpty) {
    screen->texCharFull = picture("texCharFull");
    screen->charNameR = label(u"charNameR");
    screen->charid = 99;  // no row 1099
    screen->FillPartner(false);
    runSeconds(0.5);
    EXPECT_FALSE(screen->texCharFull->mainTexture());
    EXPECT_EQ(screen->charNameR->text(), u"");
    EXPECT_TRUE(logged("LoadImage:fileName is null"));
}

// One value of the partnerIds column and what the two recommended slots should show for it.
struct RecommendCase {
    std::string partnerIds;
    bool secondShown;
    // Names and descriptions of the two recommended partners; "-" is the
    // text left as it was.
    std::u16string name1, desc1, name2, desc2;
    // The heads shown in the two second head widgets ("" none).
    std::string head1, head2;
};

TEST_F(ShowcaseTest, TheRecommendedPartnersFollowTheGroupsOfTheirIds) {
    // A bar separates groups and a colon separates ids within a group. In 1003:1004 both partners
    // share a group and both show their first description. In 1003|1004 the partner of the second
    // group shows its second one, second4. Three groups, or a pair followed by another group,
    // leave texts and heads alone but still show the second name's box.
    const std::vector<RecommendCase> cases = {
        {"1003", false, u"P3", u" first3", u"-", u"-", "head3", ""},
        {"1003:1004", true, u"P3", u" first3", u"P4", u" first4", "head3", "head4"},
        {"1003|1004", true, u"P3", u" first3", u"P4", u" second4", "head3", "head4"},
        {"1003|1004|1014", true, u"-", u"-", u"-", u"-", "", ""},
        {"1003:1004|1014", true, u"-", u"-", u"-", u"-", "", ""},
    };
    for (int id : {3, 4}) builtInPicture("CharHead", "head" + std::to_string(id) + ".jpg");
    PatchState::bWaitLoadActor = false;
    for (const RecommendCase& c : cases) {
        SCOPED_TRACE(c.partnerIds);
        partnerTable(c.partnerIds);
        // Loaded again for each case, because partnerTable() has just replaced the bundle behind
        // it.
        Main::globalData()->loadCsv(u"ST_LodingChar", u"id");
        Ref<engine::Node> box1 = node("Recommend1");
        Ref<engine::Node> box2 = node("Recommend2");
        Ref<engine::Node> name2Box = node("Name2Box");
        screen->texRecommend1CharHead1 = picture("Head11", box1.get());
        screen->texRecommend2CharHead1 = picture("Head21", box2.get());
        screen->texRecommend1CharHead2 = picture("Head12");
        screen->texRecommend2CharHead2 = picture("Head22");
        screen->recommendCharName1 = label(u"Name1");
        screen->recommendCharName2 = label(u"Name2", name2Box.get());
        screen->recommendCharDesc1 = label(u"Desc1");
        screen->recommendCharDesc2 = label(u"Desc2");
        // The dash marks a text that was not written, which an empty string could not tell from
        // one that was cleared.
        for (const auto& l : {screen->recommendCharName1, screen->recommendCharName2,
                              screen->recommendCharDesc1, screen->recommendCharDesc2})
            l->setText(u"-");
        // Starts as the opposite of the expected state, so the check fails if the fill does not
        // touch the box.
        name2Box->setActive(!c.secondShown);
        screen->FillPartner(true);
        // Gives the head pictures nine frames to load before the widgets are read.
        runSeconds(0.3);
        EXPECT_FALSE(box1->activeOwn());
        EXPECT_FALSE(box2->activeOwn());
        EXPECT_EQ(name2Box->activeOwn(), c.secondShown);
        EXPECT_EQ(screen->recommendCharName1->text(), c.name1);
        EXPECT_EQ(screen->recommendCharDesc1->text(), c.desc1);
        EXPECT_EQ(screen->recommendCharName2->text(), c.name2);
        EXPECT_EQ(screen->recommendCharDesc2->text(), c.desc2);
        EXPECT_EQ(shown(*screen->texRecommend1CharHead2), c.head1);
        EXPECT_EQ(shown(*screen->texRecommend2CharHead2), c.head2);
    }
}

// An empty partnerIds column skips the recommended part altogether. The first head's box stays on,
// whereas in the cases with ids it is switched off.
TEST_F(ShowcaseTest, WithoutRecommendedIdsTheRecommendedPartsStayAsTheyWere) {
    Ref<engine::Node> box1 = node("Recommend1");
    screen->texRecommend1CharHead1 = picture("Head11", box1.get());
    screen->recommendCharName1 = label(u"Name1");
    screen->recommendCharName1->setText(u"kept");
    Main::globalData()->loadCsv(u"ST_LodingChar", u"id");
    screen->FillPartner(true);
    EXPECT_TRUE(box1->activeOwn());
    EXPECT_EQ(screen->recommendCharName1->text(), u"kept");
}

TEST_F(ShowcaseTest, EachChangeReplaysTheConfirmTweensFromTheirStart) {
    Ref<engine::Node> confirm = node("comfirm");
    auto& tween = node("Slide", confirm.get())->add<engine::ui::PositionTween>();
    // At 100 s, the half second that can pass after the change moves the factor by just 0.005. A
    // value below 0.1 therefore shows a restart from the beginning.
    tween.duration = 100.0f;
    // Puts the tween at its end and then switches it off, so both the restart and the enabling can
    // be seen.
    tween.sample(1.0f, true);
    tween.setEnabled(false);
    screen->comfirm = confirm;
    enable();
    runSeconds(9.5);
    EXPECT_FALSE(tween.enabled());
    runSeconds(1);
    EXPECT_TRUE(tween.enabled());
    EXPECT_TRUE(tween.forward());
    EXPECT_LT(tween.factor(), 0.1f);
}

// ---- Partner drawings.

class PartnerDrawingTest : public ShowcaseTest {
protected:
    PartnerDrawingTest() {
        engine::Shader::define("Skeleton/Dissolve");
        plain = engine::Shader::define("Spine/Skeleton");
        // Scripts call on the shown screen.
        screenNode->setActive(true);
        screen->stopAllRoutines();
    }
    // A drawing template "Actor/<name>": root > body > skin, the skin with a
    // skeleton whose renderer has two materials.
    void drawing(const std::string& name) {
        // The builder captures its own reference to the shader by value, so the stored template
        // does not depend on this fixture object.
        const Ref<engine::Shader> shader = plain;
        engine.templates().add("Actor/" + name, [shader](engine::Node& root) {
            engine::World& w = *root.world();
            engine::Node& body = w.create("body", &root);
            engine::Node& skin = w.create("skin", &body);
            // Three different factors let a test tell the axes apart: a flip negates x, y is kept
            // and z becomes 1, giving -2, 3, 1.
            skin.setLocalScale({2.0f, 3.0f, 4.0f});
            skin.add<engine::skeletal::SkeletonPlayer>();
            skin.add<engine::MeshDrawable>().setSharedMaterials(
                {make<engine::Material>(shader), make<engine::Material>(shader)});
        });
    }
    // Lists the shader names of the skeleton's materials. Without a skeleton or renderer the list
    // is empty, so a comparison fails instead of reading through null.
    static std::vector<std::string> shaders(engine::Node& go) {
        std::vector<std::string> out;
        auto* skeleton =
            go.attachment<engine::skeletal::SkeletonPlayer>(engine::Search::Descendants);
        if (skeleton && skeleton->renderer())
            for (const auto& m : skeleton->renderer()->sharedMaterials())
                out.push_back(m->shader()->name());
        return out;
    }
    Ref<engine::Shader> plain;
};

TEST_F(PartnerDrawingTest, ADrawingIsPlacedFlippedAndDissolvesAfterAFifthOfASecond) {
    drawing("charFull015.P");
    Ref<engine::Node> holder = node("holder");
    // The name is given without the ending .P, and the template charFull015.P is still found.
    engine::Node* go = screen->ShowPartnerDrawingByName(holder.get(), u"charFull015", {1, 2, 3},
                                                        {0.5f, 0.5f, 1}, true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->parent(), holder.get());
    EXPECT_FLOAT_EQ(go->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(go->localScale().x, 0.5f);
    const engine::Float3 skin = go->children()[0]->children()[0]->localScale();
    EXPECT_FLOAT_EQ(skin.x, -2.0f);
    EXPECT_FLOAT_EQ(skin.y, 3.0f);
    EXPECT_FLOAT_EQ(skin.z, 1.0f);
    // The shader changes between the two checks, at 0.1 s and about 0.25 s. Both materials must
    // change, not just the first.
    runSeconds(0.1);
    EXPECT_EQ(shaders(*go), (std::vector<std::string>{"Spine/Skeleton", "Spine/Skeleton"}));
    runSeconds(0.15);
    EXPECT_EQ(shaders(*go), (std::vector<std::string>{"Skeleton/Dissolve", "Skeleton/Dissolve"}));
}

TEST_F(PartnerDrawingTest, TheLookupFallsBackToThePrefixThenTheDefaultDrawing) {
    drawing("charFull015.P");
    Ref<engine::Node> holder = node("holder");
    struct Case {
        std::u16string name;
        bool withDefault;
        std::string found;  // "" for none
    };
    // The order of the cases matters. The default template charFull001.P is added in the fourth
    // pass and stays, so the case that expects nothing for charFull099_x has to run before it.
    // charFull015_skin2 falls back to the part before the underscore plus .P.
    for (const Case& c : std::vector<Case>{{u"charFull015.P", false, "charFull015.P"},
                                           {u"charFull015_skin2", false, "charFull015.P"},
                                           {u"charFull099_x", false, ""},
                                           {u"charFull099_x", true, "charFull001.P"},
                                           {u"", true, ""}}) {
        SCOPED_TRACE(utf16ToUtf8(c.name));
        if (c.withDefault) drawing("charFull001.P");
        // The third and fourth cases use the same name. Without clearing, the failure logged by
        // the third would be found again in the fourth, which expects none.
        log.clear();
        engine::Node* go =
            screen->ShowPartnerDrawingByName(holder.get(), c.name, {}, {1, 1, 1}, false);
        // Compares just as many characters as the expected name has, so a suffix on the created
        // node's name does not matter.
        EXPECT_EQ(go ? go->name().substr(0, c.found.size()) : "", c.found);
        if (!c.found.empty()) {
            ASSERT_NE(go, nullptr);
            EXPECT_FLOAT_EQ(go->children()[0]->children()[0]->localScale().x, 2.0f);  // no flip
        }
        // A name that leads to no drawing is logged. An empty name also gives none, but without a
        // log entry.
        EXPECT_EQ(logged("ShowPartnerDrawing:" + utf16ToUtf8(c.name)), !c.name.empty() && !go);
    }
}

// Scripts find methods by name in the type's table, so a method missing from it or renamed there
// would fail when a script runs and not at compile time.
TEST_F(PartnerDrawingTest, ScriptsReachTheShowcaseCalls) {
    drawing("charFull015.P");
    const HostType& type = PanelDownloadAndLoading::staticType();
    std::vector<std::u16string> names;
    for (const MethodInfo* m : type.methods()) names.push_back(m->name);
    for (const char16_t* n : {u"ShowPartnerDrawingByName", u"SetPartnerNameAbbreviation",
                              u"GetPartnerNameAbbreviationRight", u"SetLabelStyleWithTuJianType"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << utf16ToUtf8(n);
}

// Needs no fixture, since both functions are static and work on the text alone. With exactly one
// middle dot the name splits in two. With none, or with two as in the second case, both functions
// return the whole name.
TEST(PartnerNames, TheNameIsSplitAtOneMiddleDotOnly) {
    struct Case {
        std::u16string name, left, right;
    };
    for (const Case& c :
         std::vector<Case>{{u"A\u00B7B", u"A", u"B"},
                           {u"A\u00B7B\u00B7C", u"A\u00B7B\u00B7C", u"A\u00B7B\u00B7C"},
                           {u"Plain", u"Plain", u"Plain"},
                           {u"", u"", u""}}) {
        EXPECT_EQ(PanelDownloadAndLoading::SetPartnerNameAbbreviation(c.name), c.left);
        EXPECT_EQ(PanelDownloadAndLoading::GetPartnerNameAbbreviationRight(c.name), c.right);
    }
}

}  // namespace
}  // namespace zoka::login
