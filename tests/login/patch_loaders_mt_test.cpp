// The patch loaders against a local gateway: new, present, unchanged and
// changed entries, download and load failures, and the script bundle's
// states with the loader panel's restart and the pool's replacement.

#include "login/patch_loaders.h"

#include <filesystem>

#include "core/reflection.h"
#include "host/for_test_script.h"
#include "login/ab_cache.h"
#include "login/panel_vq_login.h"
#include "tests/login/patch_fixtures.h"

namespace zoka::login {
namespace {

namespace fs = std::filesystem;
using test::EnableCounter;
using test::Lines;
using test::u8;

class PatchLoadersTest : public test::PatchTest {
protected:
    bool hasWarningStarting(const std::string& head) const {
        for (const std::string& w : warnings())
            if (w.starts_with(head)) return true;
        return false;
    }
    static bool registered(AssetKind kind, const std::string& asset) {
        for (const Ref<engine::Bundle>& b : ResourceManager::GetAssetBundles(kind, true))
            if (b->contains(asset)) return true;
        return false;
    }
    fs::path localFile(const AssetContent& e) const { return dirs.local() / u8(e.fileName); }

    PatchLoaders loaders{*panel_};
};

TEST_F(PatchLoadersTest, ANewTableBundleIsDownloadedLoadedCachedAndItsKeyKept) {
    Ref<AssetContent> csv = serveBundle("/p/tables.ab", "ST_Test", AssetKind::Csv);
    ASSERT_TRUE(csv);
    loaders.StartCorLoadCSV(csv);
    ASSERT_TRUE(runUntil([] { return !PatchLoaders::mStrLastCsvFileNameAndCRC.empty(); }));
    EXPECT_EQ(PatchLoaders::mStrLastCsvFileNameAndCRC, PatchLoaders::Key(*csv));
    EXPECT_EQ(PatchLoaders::Key(*csv), csv->url + utf8ToUtf16(std::to_string(csv->size)));
    ASSERT_TRUE(ResourceManager::GetAssetBundle(AssetKind::Csv));
    EXPECT_TRUE(ResourceManager::GetAssetBundle(AssetKind::Csv)->contains("ST_Test"));
    EXPECT_TRUE(fs::exists(localFile(*csv)));
    ASSERT_EQ(ABCache::Records().size(), 1u);
    EXPECT_EQ(fs::path(u8(ABCache::Records()[0].first)), localFile(*csv));
    EXPECT_EQ(requestsOf("/p/tables.ab"), 1u);
}

TEST_F(PatchLoadersTest, APresentEntryLoadsWithoutDownloadAndALoadedKeyLoadsNothing) {
    const std::string body = bundleBytes("Hero");
    Ref<AssetContent> actor = entry("/p/hero.ab", body.size(), AssetKind::Actor);
    test::ClientFolders::writeText(localFile(*actor), body);
    loaders.StartCorLoadActors({actor});
    ASSERT_TRUE(runUntil([] { return PatchState::bWaitLoadActor; }));
    EXPECT_TRUE(registered(AssetKind::Actor, "Hero"));
    EXPECT_EQ(gateway.requests().size(), 0u);
    // A later visit with the same list: a new panel's starter runs the
    // loader, which finds the key loaded and keeps the flag.
    PatchLoaders again(*panel_);
    again.StartCorLoadActors({actor});
    EXPECT_EQ(again.strLoadingActors, PatchLoaders::Key({actor}));
    EXPECT_TRUE(PatchState::bWaitLoadActor);
    EXPECT_EQ(panel_->routineCount(), 0);
}

TEST_F(PatchLoadersTest, AnUnchangedListStartsNothingAndAChangedOneReplacesTheRunningLoader) {
    Ref<AssetContent> a = serveBundle("/p/a.ab", "A", AssetKind::Image);
    gateway.route("/p/slow.ab", {bundleBytes("S"), 200, std::chrono::milliseconds(3000)});
    Ref<AssetContent> slow = entry("/p/slow.ab", bundleBytes("S").size(), AssetKind::Image);
    loaders.StartCorLoadImages({slow});
    EXPECT_EQ(panel_->routineCount(), 1);
    loaders.StartCorLoadImages({slow});
    EXPECT_EQ(panel_->routineCount(), 1);
    loaders.StartCorLoadImages({a});
    EXPECT_EQ(panel_->routineCount(), 1);
    ASSERT_TRUE(runUntil([] { return !PatchLoaders::mStrLastImagesFileNameAndCRC.empty(); }));
    EXPECT_EQ(PatchLoaders::mStrLastImagesFileNameAndCRC, PatchLoaders::Key({a}));
    EXPECT_TRUE(registered(AssetKind::Image, "A"));
    EXPECT_FALSE(registered(AssetKind::Image, "S"));
}

TEST_F(PatchLoadersTest, AFailedSecondEntryRetriesTheWholeListAfterFiveSeconds) {
    Ref<AssetContent> first = serveBundle("/p/c1.ab", "C1", AssetKind::Actor);
    const std::string second = bundleBytes("C2");
    gateway.route("/p/c2.ab", {"gone", 404});
    Ref<AssetContent> c2 = entry("/p/c2.ab", second.size(), AssetKind::Actor);
    loaders.StartCorLoadActors({first, c2});
    ASSERT_TRUE(
        runUntil([&] { return requestsOf("/p/c2.ab") == 1 && hasWarningStarting("download"); }));
    EXPECT_TRUE(hasWarningStarting("download" + gateway.url("/p/c2.ab") + "error:HTTP error 404"));
    EXPECT_TRUE(registered(AssetKind::Actor, "C1"));
    EXPECT_FALSE(PatchState::bWaitLoadActor);
    // The second file turns up before the retry: the whole list loads again,
    // the first from its file, and only then is the flag raised.
    test::ClientFolders::writeText(localFile(*c2), second);
    runSeconds(4.5);
    EXPECT_FALSE(PatchState::bWaitLoadActor);
    ASSERT_TRUE(runUntil([] { return PatchState::bWaitLoadActor; }));
    EXPECT_TRUE(registered(AssetKind::Actor, "C1"));
    EXPECT_TRUE(registered(AssetKind::Actor, "C2"));
    EXPECT_EQ(ResourceManager::GetAssetBundles(AssetKind::Actor, true).size(), 2u);
    EXPECT_EQ(requestsOf("/p/c1.ab"), 1u);
    EXPECT_EQ(requestsOf("/p/c2.ab"), 1u);
}

TEST_F(PatchLoadersTest, AFileThatIsNoBundleIsDeletedItsKeyReleasedAndNotRetried) {
    gateway.route("/p/bad.ab", {std::string(64, 'z')});
    Ref<AssetContent> bad = entry("/p/bad.ab", 64, AssetKind::Actor);
    loaders.StartCorLoadActors({bad});
    ASSERT_TRUE(runUntil([] { return PatchLoaders::bLoadActorFailed; }));
    EXPECT_TRUE(hasWarningStarting("load" + localFile(*bad).string() + "error:"));
    EXPECT_FALSE(fs::exists(localFile(*bad)));
    EXPECT_EQ(loaders.strLoadingActors, u"");
    EXPECT_FALSE(PatchState::bWaitLoadActor);
    runSeconds(6);
    EXPECT_EQ(requestsOf("/p/bad.ab"), 1u);
    // The same entry again starts over with a fresh download.
    loaders.StartCorLoadActors({bad});
    EXPECT_FALSE(PatchLoaders::bLoadActorFailed);
    ASSERT_TRUE(runUntil([&] { return requestsOf("/p/bad.ab") == 2; }));
}

TEST_F(PatchLoadersTest, ADownloadOfTheWrongSizeIsDeletedAndRetried) {
    gateway.route("/p/short.ab", {std::string(10, 'y')});
    Ref<AssetContent> e = entry("/p/short.ab", 12, AssetKind::Image);
    loaders.StartCorLoadImages({e});
    ASSERT_TRUE(runUntil(
        [&] { return requestsOf("/p/short.ab") == 1 && hasWarningStarting("downloaded file"); }));
    EXPECT_FALSE(fs::exists(localFile(*e)));
    EXPECT_TRUE(ResourceManager::GetAssetBundles(AssetKind::Image, true).empty());
    ASSERT_TRUE(runUntil([&] { return requestsOf("/p/short.ab") == 2; }));
    EXPECT_TRUE(PatchLoaders::mStrLastImagesFileNameAndCRC.empty());
}

TEST_F(PatchLoadersTest, AChangedCharacterListIsWaitedForAgain) {
    Ref<AssetContent> one = serveBundle("/p/h1.ab", "H1", AssetKind::Actor);
    Ref<AssetContent> two = serveBundle("/p/h2.ab", "H2", AssetKind::Actor);
    loaders.StartCorLoadActors({one});
    ASSERT_TRUE(runUntil([] { return PatchState::bWaitLoadActor; }));
    loaders.StartCorLoadActors({one, two});
    EXPECT_FALSE(PatchState::bWaitLoadActor);
    ASSERT_TRUE(runUntil([] { return PatchState::bWaitLoadActor; }));
    EXPECT_TRUE(registered(AssetKind::Actor, "H2"));
}

TEST_F(PatchLoadersTest, AFirstScriptBundleWaitsForTheLoaderPanelThenReportsOne) {
    Ref<AssetContent> cs = serveBundle("/p/scripts.ab", "Scripts", AssetKind::Cs);
    engine::Node* poolBefore = ForTestScript::gGo();
    loaders.StartCorLoadCS(cs);
    ASSERT_TRUE(runUntil([] { return ResourceManager::GetAssetBundle(AssetKind::Cs) != nullptr; }));
    EXPECT_EQ(scriptState(), -1);
    runSeconds(1);
    EXPECT_EQ(scriptState(), -1);  // no loader panel yet
    EnableCounter* counter = showLoaderPanel();
    ASSERT_NE(counter, nullptr);
    engine_.runFrames(1, kFrame);
    const int enables = counter->enables;
    engine_.runFrames(7, kFrame);
    EXPECT_EQ(counter->enables, enables + 1);
    EXPECT_EQ(scriptState(), 1);
    EXPECT_EQ(PatchLoaders::mStrLastCsFileNameAndCRC, PatchLoaders::Key(*cs));
    EXPECT_GT(PatchLoaders::mMinWaitTime, engine_.clock().localTicks());
    EXPECT_EQ(ForTestScript::gGo(), poolBefore);  // no pool replacement
    EXPECT_TRUE(ResourceManager::GetAssetBundle(AssetKind::Cs)->contains("Scripts"));
}

TEST_F(PatchLoadersTest, TheSameScriptBundleOnAReturnOnlyRestartsTheLoaderPanel) {
    Ref<AssetContent> cs = serveBundle("/p/scripts.ab", "Scripts", AssetKind::Cs);
    EnableCounter* counter = showLoaderPanel();
    loaders.StartCorLoadCS(cs);
    ASSERT_TRUE(runUntil([] { return !PatchLoaders::mStrLastCsFileNameAndCRC.empty(); }));
    Main::globalData()->SetInt(PatchLoaders::kScriptBundleState, 0);  // the scripts took it
    const int enables = counter->enables;
    PatchLoaders visit(*panel_);
    visit.StartCorLoadCS(cs);
    EXPECT_EQ(counter->enables, enables + 1);
    EXPECT_EQ(scriptState(), 0);
    runSeconds(0.1);
    EXPECT_EQ(scriptState(), 1);
    EXPECT_EQ(requestsOf("/p/scripts.ab"), 1u);
}

TEST_F(PatchLoadersTest, ANewScriptBundleAfterAnotherReplacesThePoolAndRunsTheBootScript) {
    Ref<AssetContent> first = serveBundle("/p/s1.ab", "S1", AssetKind::Cs);
    Ref<AssetContent> second = serveBundle("/p/s2.ab", "S2", AssetKind::Cs);
    Ref<EnableCounter> panel(showLoaderPanel());
    loaders.StartCorLoadCS(first);
    ASSERT_TRUE(runUntil([] { return !PatchLoaders::mStrLastCsFileNameAndCRC.empty(); }));
    Ref<engine::Bundle> old = ResourceManager::GetAssetBundle(AssetKind::Cs);
    engine::Node* poolBefore = ForTestScript::gGo();
    const int mainRoutines = main_->routineCount();
    loaders.StartCorLoadCS(second);
    ASSERT_TRUE(runUntil([this] { return scriptState() == -1; }));
    engine_.runFrames(1, kFrame);
    EXPECT_NE(ForTestScript::gGo(), poolBefore);
    EXPECT_NE(ForTestScript::gGo(), nullptr);
    EXPECT_GT(main_->routineCount(), mainRoutines);  // the boot routine
    // The loader panel was hidden the normal way (destroyed), and the
    // loader waits until the boot script shows it again.
    EXPECT_FALSE(panel->alive());
    EXPECT_EQ(DynScirptBehaviour::GetHotUpdatePanel(u"TestBgMap"), nullptr);
    runSeconds(1);
    EXPECT_NE(PatchLoaders::mStrLastCsFileNameAndCRC, PatchLoaders::Key(*second));
    showLoaderPanel();
    ASSERT_TRUE(runUntil(
        [&] { return PatchLoaders::mStrLastCsFileNameAndCRC == PatchLoaders::Key(*second); }));
    EXPECT_TRUE(old->isUnloaded());
    EXPECT_TRUE(ResourceManager::GetAssetBundle(AssetKind::Cs)->contains("S2"));
}

class LoginPanelStandIn final : public PanelVQLoginLink {
public:
    Ref<engine::Attachment> clone() const override { return make<LoginPanelStandIn>(*this); }
};

TEST_F(PatchLoadersTest, ThePanelLoadersRunOnTheVisitsLoginPanelAndStartAfreshOnANewOne) {
    PanelPatchLoaders link;
    Ref<AssetContent> a = serveBundle("/p/i1.ab", "I1", AssetKind::Image);
    Main::panelVQLogin = nullptr;
    link.startLoadImages({a});  // no login panel: nothing starts
    runSeconds(0.5);
    EXPECT_EQ(gateway.requests().size(), 0u);
    Ref<LoginPanelStandIn> first(&engine_.world().create("Login1").add<LoginPanelStandIn>());
    Main::panelVQLogin = first;
    link.startLoadImages({a});
    EXPECT_EQ(first->routineCount(), 1);
    ASSERT_TRUE(runUntil([] { return !PatchLoaders::mStrLastImagesFileNameAndCRC.empty(); }));
    // The next visit's loaders run on its own panel.
    gateway.route("/p/slow.ab", {bundleBytes("S"), 200, std::chrono::milliseconds(2000)});
    Ref<AssetContent> slow = entry("/p/slow.ab", bundleBytes("S").size(), AssetKind::Image);
    Ref<LoginPanelStandIn> second(&engine_.world().create("Login2").add<LoginPanelStandIn>());
    Main::panelVQLogin = second;
    link.startLoadImages({slow});
    EXPECT_EQ(second->routineCount(), 1);
    EXPECT_EQ(first->routineCount(), 0);
    EXPECT_EQ(requestsOf("/p/i1.ab"), 1u);
    // A third visit while the second's loader still runs ends that one.
    Ref<LoginPanelStandIn> third(&engine_.world().create("Login3").add<LoginPanelStandIn>());
    Main::panelVQLogin = third;
    link.startLoadCsv(a);
    EXPECT_EQ(second->routineCount(), 0);
    link.setContentServerUrl(u"https://img.example/");
    EXPECT_EQ(ResourceManager::ContentURL(), "https://img.example/");
    Main::panelVQLogin = nullptr;
}

TEST_F(PatchLoadersTest, ScriptsReadTheKeysTheirPanelsLoadersStartedLast) {
    PanelPatchLoaders link;
    PanelVQLogin::installPatchLoaders(&link);
    PanelVQLogin::inited = true;
    const auto key = [](PanelVQLogin& panel, std::u16string_view name) {
        for (const MethodInfo* m : PanelVQLogin::staticType().methods())
            if (m->name == name && m->params.empty())
                return utf16ToUtf8(
                    reflect::invoke(*m, Var(Ref<Object>(Ref<PanelVQLogin>(&panel))), {})
                        .as<String>()
                        ->view());
        ADD_FAILURE() << utf16ToUtf8(name);
        return std::string();
    };
    Ref<AssetContent> images = serveBundle("/p/i1.ab", "I1", AssetKind::Image);
    Ref<AssetContent> tables = serveBundle("/p/t1.ab", "T1", AssetKind::Csv);
    Ref<PanelVQLogin> first(&engine_.world().create("Login1").add<PanelVQLogin>());
    ASSERT_EQ(Main::panelVQLogin.get(), first.get());
    EXPECT_EQ(key(*first, u"get_strLoadingImages"), "");
    link.startLoadImages({images});
    link.startLoadCsv(tables);
    EXPECT_EQ(key(*first, u"get_strLoadingImages"), utf16ToUtf8(PatchLoaders::Key({images})));
    EXPECT_EQ(key(*first, u"get_strLoadingCSV"), utf16ToUtf8(PatchLoaders::Key(*tables)));
    EXPECT_EQ(key(*first, u"get_strLoadingCS"), "");
    EXPECT_EQ(key(*first, u"get_strLoadingActors"), "");
    // The next visit's panel has loaders of its own.
    Ref<PanelVQLogin> second(&engine_.world().create("Login2").add<PanelVQLogin>());
    link.startLoadCsv(tables);
    EXPECT_EQ(key(*second, u"get_strLoadingCSV"), utf16ToUtf8(PatchLoaders::Key(*tables)));
    EXPECT_EQ(key(*second, u"get_strLoadingImages"), "");
    EXPECT_EQ(key(*first, u"get_strLoadingCSV"), "");
    PanelVQLogin::installPatchLoaders(nullptr);
    Main::panelVQLogin = nullptr;
}

}  // namespace
}  // namespace zoka::login
