// The loading screen and its sequence, stepped by frames of a fixed length
// around a live Main with fake network, channel and boxes: the states, the
// bar, the downloads against a local gateway, the waits and their time-outs
// on scaled time.

#include "login/panel_download_and_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "assets/background_downloads.h"
#include "engine/bundle.h"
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

class LoadingSequenceTest : public ::testing::Test, protected test::ClientInFrame {
protected:
    static constexpr double kFrame = 1.0 / 30;

    LoadingSequenceTest() {
        LoginSettings::current().loopbackHttp = true;
        PatchState::abContents.clear();
        PatchState::bWaitLoadActor = true;
        PatchLoaders::ResetState();
        PatchState::bWaitLoadActor = true;
        assets::BackgroundDownloads::loadedAssetBundle = true;
        Main::globalData()->SetInt(PatchLoaders::kScriptBundleState, 0);
        ResourceManager::Init();
        ResourceManager::ClearInterfaceEffectSoundAB(true, true);
        engine.runFrames(1, 0.0);
        screenNode = node("PanelDownloadAndLoading");
        screenNode->setActive(false);
        screen = Ref<PanelDownloadAndLoading>(&screenNode->add<PanelDownloadAndLoading>());
        bar = Ref<engine::ui::BasicSprite>(&node("bar")->add<engine::ui::SpriteWidget>());
        label = Ref<engine::ui::Label>(&node("downloadOrLoading")->add<engine::ui::Label>());
        screen->bar = bar;
        screen->downloadOrLoading = label;
    }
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
    void runSeconds(double s) { engine.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
    bool runUntil(const std::function<bool()>& done, double gameSeconds = 60) {
        for (int i = 0; i < static_cast<int>(gameSeconds / kFrame); ++i) {
            if (done()) return true;
            engine.runFrames(1, kFrame);
        }
        return done();
    }
    bool runUntilWall(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.runFrames(1, kFrame);
        }
        return true;
    }
    bool logged(const std::string& text) const {
        for (const auto& e : log.entries())
            if (e.text.starts_with(text)) return true;
        return false;
    }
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

    test::ClientFolders dirs;
    test::TestGateway gateway;
    Ref<engine::Node> screenNode;
    Ref<PanelDownloadAndLoading> screen;
    Ref<engine::ui::BasicSprite> bar;
    Ref<engine::ui::Label> label;
};

TEST_F(LoadingSequenceTest, WithNothingToLoadTheRoadGoesToDoneThroughTheLogin) {
    enable();
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.2f);
    LoadingState::waittingDataSynFromServer = false;
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Loading; }));
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Connecting; }));
    EXPECT_TRUE(LoadingState::waittingDataSynFromServer);  // raised before the connect
    EXPECT_FALSE(logged("LogServer(\"Download\",\"0\",\"start\""));
    EXPECT_TRUE(logged("LogServer(\"Download\",\"0\",\"allDone\""));
    EXPECT_EQ(client().connects, 1);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.2f);
    client().keyArrives();
    ASSERT_TRUE(runUntil([&] { return happened("LoginGameServer"); }));
    EXPECT_TRUE(logged("LogServer(\"Connect\",\"success\""));
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.1f);
    runSeconds(1);
    EXPECT_NE(screen->state, State::Done);
    LoadingState::waittingDataSynFromServer = false;  // the scripts' player data
    runSeconds(0.2);
    EXPECT_EQ(screen->state, State::Done);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 1.0f);
    EXPECT_TRUE(logged("LogServer(\"Login\",\"success\""));
    EXPECT_EQ(box(), "none");
}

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
    engine.clock().setTimeScale(0.0);
    runSeconds(60);
    EXPECT_EQ(box(), "none");
    engine.clock().setTimeScale(1.0);
    runSeconds(31);
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
}

TEST_F(LoadingSequenceTest, ADataSyncNeverClearedGivesTheLoginTimeOut) {
    runToLogin();
    runSeconds(29);
    EXPECT_EQ(box(), "none");
    runSeconds(1.5);
    EXPECT_TRUE(logged("LogServer(\"Login\",\"timeout\""));
    EXPECT_EQ(box(), "MessageBox(|MSG_BACK2LOGIN|)");
    EXPECT_TRUE(LoadingState::waittingDataSynFromServer);
}

TEST_F(LoadingSequenceTest, AScriptBundleNeverTakenGivesTheBoxAfterSixHundredPolls) {
    Main::globalData()->SetInt(PatchLoaders::kScriptBundleState, 1);
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::LoadingCS; }));
    runSeconds(110);
    EXPECT_EQ(box(), "none");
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
    PatchState::abContents[AssetKind::Interface].push_back(CreateAssetContent(
        utf8ToUtf16(gateway.url("/p/ui.ab") + "|" + std::to_string(bytes.size())),
        AssetKind::Interface));
    enable();
    ASSERT_TRUE(runUntilWall([&] { return screen->state == State::LoadingCS; }));
    const std::string total = std::to_string(bytes.size());
    EXPECT_TRUE(logged("LogServer(\"Download\",\"" + total + "\",\"start\""));
    EXPECT_TRUE(logged("LogServer(\"Download\",\"" + total + "\",\"done\""));
    EXPECT_EQ(screen->mDownloadedSize, static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(fs::exists(dirs.local() / "ui.ab"));
    const auto loaded = ResourceManager::GetAssetBundles(AssetKind::Interface, true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->contains("PanelShop"));
    EXPECT_TRUE(screen->mLoadingABs.empty());
}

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
    PatchState::bWaitLoadActor = false;
    enable();
    ASSERT_TRUE(runUntil([&] { return screen->state == State::Loading; }));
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

TEST_P(LoadingBarTest, TheStepClosesItsShareOfTheGapPerFrame) {
    const BarCase c = GetParam();
    screenNode->setActive(true);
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

TEST_F(LoadingSequenceTest, AStepAboveTheLimitStandsStill) {
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Connecting;
    screen->loadingStep = 0.5f;
    screen->loadingStepLimit = 0.2f;
    bar->setFillAmount(0.33f);
    engine.runFrames(3, kFrame);
    EXPECT_FLOAT_EQ(screen->loadingStep, 0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.33f);
}

TEST_F(LoadingSequenceTest, TheDownloadCounterShowsPercentAndMegabytes) {
    gateway.route("/p/one.ab", {std::string(16, 'q')});
    Ref<engine::WebRequest> request = engine::WebRequest::get(gateway.url("/p/one.ab"));
    request->send();
    ASSERT_TRUE(runUntilWall([&] { return request->isDone(); }));
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Download;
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
    screenNode->setActive(false);
    screenNode->setActive(true);
    EXPECT_EQ(PanelVQLoading::lastRandomIndex, 0);
    EXPECT_EQ(Main::globalData()->GetInt(u"IsPanelDownloadAndLoadingExist", 0), 1);
    PanelVQLoading::lastRandomIndex = -1;
}

TEST_F(LoadingSequenceTest, TheLimitInIsCutToZeroToOne) {
    screen->loadingStepLimit = 0.5f;
    screen->setLoadingStepIn(1.1f);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 1.0f);
    screen->setLoadingStepIn(-3.0f);
    EXPECT_FLOAT_EQ(screen->loadingStepLimit, 0.0f);
}

TEST_F(LoadingSequenceTest, LoadMainMenuLoadsTheSceneOnlyUpToConnecting) {
    int built = 0;
    engine.scenes().add("MainMenu", [&](engine::World& w) {
        ++built;
        w.create("MainMenuRoot");
    });
    screenNode->setActive(true);
    screen->stopAllRoutines();
    screen->state = State::Done;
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
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnEnterMainSence()"), 1);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "OnEnterMainSenceFinal()"), 1);
    EXPECT_EQ(Main::globalData()->GetInt(u"noZhiYin", -1), 0);
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

// ---- The partner showcase.

class ShowcaseTest : public LoadingSequenceTest {
protected:
    ShowcaseTest() {
        std::string csv = "id,name,Love,Character,CharIntro,shengXing,tujianType\n";
        csv += "1015,Aria\u00B7Blade,love15,kind15,intro15,2,5\n";
        for (int id : PanelDownloadAndLoading::kPartnerIds)
            if (id != 15)
                csv += std::to_string(1000 + id) + ",P" + std::to_string(id) + ",l,c,i,1,2\n";
        ResourceManager::AddAssetBundle(
            engine::Bundle::openBytes(engine::BundleWriter().addText("st_lodingchar", csv).bytes()),
            AssetKind::Csv, true);
        screen->charNameL = label(u"charNameL");
        screen->charNameR = label(u"charNameR");
        screen->charQianZhui = label(u"charQianZhui");
        screen->charLove = label(u"charLove");
        screen->spriteCharQuality =
            Ref<engine::ui::SpriteWidget>(&node("quality")->add<engine::ui::SpriteWidget>());
        screen->spriteCharQualityBg =
            Ref<engine::ui::SpriteWidget>(&node("qualityBg")->add<engine::ui::SpriteWidget>());
        screen->spriteCharQualityBg->node()->setActive(false);
    }
    ~ShowcaseTest() override { ResourceManager::ClearCsvAB(true); }
    Ref<engine::ui::Label> label(std::u16string name) {
        return Ref<engine::ui::Label>(&node(utf16ToUtf8(name))->add<engine::ui::Label>());
    }
};

TEST_F(ShowcaseTest, TheFirstFillShowsTheWaitingPartnerWithACappedBadge) {
    PatchState::bWaitLoadActor = false;
    enable();
    EXPECT_EQ(screen->charid, 15);
    EXPECT_EQ(screen->charNameR->text(), u"Aria\u00B7Blade");
    EXPECT_EQ(screen->charNameL->text(), u"Blade");
    EXPECT_EQ(screen->charLove->text(), u"love15");
    EXPECT_EQ(screen->charQianZhui->text(), u"MSG_PARTNER_JINJIE_DUAN_2");
    EXPECT_EQ(screen->spriteCharQuality->spriteName(), u"Quality3");
    EXPECT_EQ(screen->spriteCharQualityBg->spriteName(), u"QualityBg5");
    EXPECT_TRUE(screen->spriteCharQualityBg->node()->activeOwn());
    EXPECT_FLOAT_EQ(screen->charNameL->color().g, 0.99607843f);
    EXPECT_FLOAT_EQ(screen->charNameL->effectColor().r, 0.59607846f);
    EXPECT_FLOAT_EQ(screen->charQianZhui->color().b, 0.69803923f);  // the second label
    EXPECT_FLOAT_EQ(screen->charNameR->color().b, 0.99607843f);
}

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
    EXPECT_EQ(screen->spriteCharQuality->spriteName(),
              screen->charid == 15 ? u"Quality5" : u"Quality2");
}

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
