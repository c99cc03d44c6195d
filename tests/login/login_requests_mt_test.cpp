// The gateway and server-state requests against a local test gateway: the
// web worker runs the GETs, the frames deliver them, and the replies reach
// the store, the server tables, the recording screen and loaders.

#include "login/login_requests.h"

#include <openssl/evp.h>

#include <chrono>
#include <functional>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/web_request.h"
#include "host/dyn_net_group.h"
#include "tests/login/gateway_fixtures.h"
#include "tests/login/login_fixtures.h"
#include "tests/login/test_gateway.h"

namespace zoka::login {
namespace {

using namespace std::chrono_literals;
using test::Lines;
using test::u8;

class RoutineHost final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<RoutineHost>(*this); }
};

class LoginRequestsTest : public test::LoginTest {
protected:
    LoginRequestsTest() : host_(engine_.world().create("Login").add<RoutineHost>()) {
        engine::device().setModel(u"Pixel 7/ü");
        engine::device().setMemorySizeMb(3072);
        Main::ServerId = 7;
        Main::globalData()->serverURL = utf8ToUtf16(gateway.url("/GatewayVQ2022.php"));
        Main::globalData()->serverStateURL = utf8ToUtf16(gateway.url("/ServerStateVQ2022.php"));
    }
    ~LoginRequestsTest() override { engine::device().setModel(u"Headless"); }

    // Runs frames until `done` holds; false when it did not within the limit.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_.runFrames(1, 1.0 / 30);
        }
        return true;
    }
    bool said(const std::string& call) const {
        return std::find(screen.calls.begin(), screen.calls.end(), call) != screen.calls.end();
    }
    // Asks the gateway and waits for the mask to go.
    void askGateway() { askGateway(requests); }
    void askGateway(LoginRequests& panel) {
        host_.startRoutine(panel.CorGetServerList());
        ASSERT_TRUE(runUntil([&] { return said("hideWaiting"); }));
    }
    void askState() {
        host_.startRoutine(requests.CorCheckServerState());
        ASSERT_TRUE(runUntil([&] { return said("hideWaiting"); }));
        engine_.runFrames(1, 1.0 / 30);
    }
    void serveGateway(test::TestGateway::Reply reply) {
        gateway.route("/GatewayVQ2022.php", std::move(reply));
    }
    void serveState(test::TestGateway::Reply reply) {
        gateway.route("/ServerStateVQ2022.php", std::move(reply));
    }
    static std::vector<std::int32_t> tableIds() {
        std::vector<std::int32_t> ids;
        for (const auto& s : serverTables().byId()) ids.push_back(s->Id);
        return ids;
    }

    test::TestGateway gateway;
    test::RecordingScreen screen;
    test::RecordingLoaders loaders;
    LoginRequests requests{screen, loaders};
    engine::Engine engine_;
    RoutineHost& host_;
};

const Lines kFixtureScreen = {"version V-.-.-- -- -", "version V2.4.1", "select 7", "hideWaiting",
                              "checkIsNewNotice"};

TEST_F(LoginRequestsTest, TheGatewayQueryNamesTheClient) {
    serveGateway({test::kGatewayReply});
    askGateway();
    ASSERT_EQ(gateway.queries().size(), 1u);
    const httplib::Params q = gateway.queries()[0];
    const auto value = [&](const char* key) {
        auto it = q.find(key);
        return it == q.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(value("platform"), "android");
    EXPECT_EQ(value("ver"), "1.0.0");
    EXPECT_EQ(value("bundleID"), "zoka.zlclient");
    EXPECT_EQ(value("memory"), "3072");
    EXPECT_EQ(value("lastServerId"), "7");
    EXPECT_EQ(value("deviceModel"), "Pixel 7/ü");
    EXPECT_TRUE(
        u8(LoginRequests::GatewayAddress())
            .ends_with("/GatewayVQ2022.php?platform=android&ver=1.0.0&bundleID=zoka.zlclient"
                       "&memory=3072&lastServerId=7&deviceModel=Pixel+7%2F%C3%BC"));
    const Lines i = infos();
    EXPECT_NE(
        std::find(i.begin(), i.end(), "CorGetServerList:" + u8(LoginRequests::GatewayAddress())),
        i.end());
}

TEST_F(LoginRequestsTest, TheFixtureReplyFillsTheStoreTablesScreenAndLoaders) {
    PatchState::abContents[AssetKind::Sound].push_back(
        CreateAssetContent(u"https://h/s.ab|1", AssetKind::Sound));
    serveGateway({test::kGatewayReply});
    askGateway();
    EXPECT_EQ(screen.calls, kFixtureScreen);
    EXPECT_EQ(loaders.calls, (Lines{"content https://img.example/", "cs scripts.ab:1024",
                                    "csv tables.ab:2048", "actors hero.ab:300", "images bg.ab:400",
                                    "bg clear", "bg 4 bgm.ab:1024", "bg 6 fx.ab:10", "bg start"}));
    EXPECT_TRUE(requests.initDone);
    EXPECT_TRUE(PatchState::abContents.empty());
    EXPECT_FALSE(PatchState::bWaitLoadActor);

    GlobalData& store = *Main::globalData();
    EXPECT_EQ(store.GetString(u"ServerVersion", u""), u"2.4.1");
    EXPECT_EQ(store.GetString(u"LatestInstaller", u""), u"https://dl.example/game.apk");
    EXPECT_EQ(store.GetInt(u"needRemindDownloadSize", -1), 50);
    EXPECT_EQ(store.GetInt(u"Num", -1), 271828);
    EXPECT_EQ(store.GetInt(u"Num2", -1), -4);
    EXPECT_EQ(store.GetInt(u"isTestMaxLevel", -1), 0);
    const Var noticeObject = store.GetObject(u"NewNotice", Var());
    const DynNetGroup* notices = noticeObject.as<DynNetGroup>();
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->Count(), 2);

    EXPECT_EQ(tableIds(), (std::vector<std::int32_t>{40, 12, 7, 3}));
    EXPECT_EQ(u8(serverTables().find(3)->HostName), "Dawn1组");
    EXPECT_EQ(u8(serverTables().find(7)->HostName), "Dawn2组");
    EXPECT_EQ(u8(serverTables().find(12)->HostName), "Dawn3组");
    EXPECT_EQ(u8(serverTables().find(40)->HostName), "Star");
    EXPECT_EQ(serverTables().find(7)->count, 0);   // zeroed by the sort key: state 2
    EXPECT_EQ(serverTables().find(12)->count, 5);  // state 1 keeps it
    EXPECT_EQ(serverTables().byGroup().size(), 2u);
    EXPECT_EQ(screen.selected, serverTables().find(7));
    const Lines i = infos();
    EXPECT_NE(std::find(i.begin(), i.end(), "LogServer(\"GetServerList\",\"7\",\"\")"), i.end());
    EXPECT_NE(std::find(i.begin(), i.end(), "Open NewNotice Panel,DataCount:2"), i.end());
}

TEST_F(LoginRequestsTest, ANewNoticeOpensThePopupAndALaterRequestOnlyHidesTheMask) {
    screen.newNotice = true;
    serveGateway({test::kGatewayReply});
    askGateway();
    EXPECT_EQ(screen.calls.back(), "openNotice");
    screen.calls.clear();
    askGateway();
    EXPECT_EQ(screen.calls, Lines{"hideWaiting"});
    EXPECT_EQ(gateway.requests().size(), 1u);
}

TEST_F(LoginRequestsTest, AByteOrderMarkIsDropped) {
    serveGateway({std::string("\xEF\xBB\xBF") + test::kGatewayReply});
    askGateway();
    EXPECT_EQ(screen.calls, kFixtureScreen);
}

TEST_F(LoginRequestsTest, BannersGrowOverVisits) {
    serveGateway({test::kGatewayReply});
    const std::size_t before = Main::globalData()->marqueeMessages->size();
    askGateway();
    LoginRequests nextVisit(screen, loaders);
    screen.calls.clear();
    askGateway(nextVisit);
    EXPECT_EQ(Main::globalData()->marqueeMessages->size(), before + 4);
}

TEST_F(LoginRequestsTest, MaintenanceShowsOnlyItsBox) {
    serveGateway({test::kMaintenanceReply});
    askGateway();
    EXPECT_EQ(screen.calls, (Lines{"version V-.-.-- -- -", "box Back at 06:00", "hideWaiting"}));
    EXPECT_FALSE(requests.initDone);
    EXPECT_TRUE(serverTables().byId().empty());
    EXPECT_TRUE(loaders.calls.empty());
    screen.confirm();
    EXPECT_EQ(screen.calls.back(), "quit");
}

struct Failure {
    const char* name;
    test::TestGateway::Reply reply;
    const char* error;  // the start of the error line
};

TEST_F(LoginRequestsTest, FailuresAndUnreadableRepliesOfferARetryAndChangeNothing) {
    const Failure cases[] = {
        {"404", {"gone", 404}, "CorGetServerList error=HTTP error 404"},
        {"bad xml", {"<root><Server>"}, "CorGetServerList error=XML: "},
        {"bare failed", {"failed"}, "CorGetServerList error=XML: "},
        {"short body", {"<root>", 200, 0ms, 5000}, "CorGetServerList error=request failed: "},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        serverTables().replace({make<ServerList>()});
        const std::size_t banners = Main::globalData()->marqueeMessages->size();
        test::TestGateway own;
        Main::globalData()->serverURL = utf8ToUtf16(own.url("/gw"));
        own.route("/gw", c.reply);
        screen.calls.clear();
        loaders.calls.clear();
        log.clear();
        askGateway();
        EXPECT_EQ(screen.calls,
                  (Lines{"version V-.-.-- -- -", "box MSG_CONNECT_FAIL", "hideWaiting"}));
        EXPECT_TRUE(loaders.calls.empty());
        EXPECT_FALSE(requests.initDone);
        EXPECT_EQ(serverTables().byId().size(), 1u);
        EXPECT_EQ(Main::globalData()->marqueeMessages->size(), banners);
        bool logged = false;
        for (const std::string& w : warnings()) logged = logged || w.starts_with(c.error);
        EXPECT_TRUE(logged);
        const Lines i = infos();
        EXPECT_NE(std::find(i.begin(), i.end(), "LogServer(\"GetServerList\",\"-0\",\"\")"),
                  i.end());
        screen.confirm();
        EXPECT_EQ(screen.calls.back(), "getServerInfo");
    }
}

TEST_F(LoginRequestsTest, TheRoutineWaitsForTheReply) {
    serveGateway({test::kGatewayReply, 200, 400ms});
    host_.startRoutine(requests.CorGetServerList());
    engine_.runFrames(2, 1.0 / 30);
    EXPECT_EQ(screen.calls, Lines{"version V-.-.-- -- -"});
    ASSERT_TRUE(runUntil([&] { return said("hideWaiting"); }));
    EXPECT_EQ(screen.calls, kFixtureScreen);
}

// ---- The server state.

class ServerStateTest : public LoginRequestsTest {
protected:
    ServerStateTest() {
        auto s = make<ServerList>();
        s->Id = 12;
        screen.selected = s;
    }
};

TEST_F(ServerStateTest, APatchListRefillsTheEntriesAndGoesOnToTheEnterCheck) {
    PatchState::abContents[AssetKind::Actor].push_back(
        CreateAssetContent(u"https://h/a.ab|1", AssetKind::Actor));
    serveState({test::kStatePatches});
    askState();
    EXPECT_EQ(screen.calls, (Lines{"showWaiting -1", "hideWaiting", "checkEnterGame"}));
    ASSERT_EQ(PatchState::abContents.size(), 2u);
    EXPECT_EQ(test::RecordingLoaders::entries(PatchState::abContents.at(AssetKind::Interface)),
              "main.ab:1000,more.ab:5");
    EXPECT_EQ(missingBytes(PatchState::abContents), 1025);
    const httplib::Params q = gateway.queries().at(0);
    EXPECT_EQ(q.find("serverId")->second, "12");
    EXPECT_EQ(q.find("platform")->second, "android");
    EXPECT_EQ(q.find("memory")->second, "3072");
    EXPECT_TRUE(u8(LoginRequests::ServerStateAddress(12))
                    .ends_with("/ServerStateVQ2022.php?platform=android&serverId=12&ver=1.0.0"
                               "&bundleID=zoka.zlclient&memory=3072"));
}

struct StateCase {
    const char* name;
    test::TestGateway::Reply reply;
    const char* last;
};

TEST_F(ServerStateTest, RefusalsNoticesAndFailures) {
    const StateCase cases[] = {
        {"notice", {"faild_open"}, "openNotice"},
        {"refusal", {"failed:Server is full"}, "tips Server is full"},
        {"bare failed", {"failed"}, "tips MSG_SERVER_MAINTENANCE"},
        {"bad xml", {"<root><PatchLink>"}, "tips MSG_SERVER_MAINTENANCE"},
        {"500", {"oops", 500}, "tips MSG_SERVER_MAINTENANCE"},
        {"short body", {"<r>", 200, 0ms, 900}, "tips MSG_SERVER_MAINTENANCE"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchState::abContents.clear();
        PatchState::abContents[AssetKind::Actor];
        test::TestGateway own;
        Main::globalData()->serverStateURL = utf8ToUtf16(own.url("/st"));
        own.route("/st", c.reply);
        screen.calls.clear();
        askState();
        EXPECT_EQ(screen.calls, (Lines{"showWaiting -1", "hideWaiting", c.last}));
        EXPECT_EQ(PatchState::abContents.size(), 1u);  // untouched
    }
}

TEST_F(ServerStateTest, ATransportFailureLogsTheBodyAndError) {
    serveState({"oops", 500});
    askState();
    const Lines i = infos();
    EXPECT_NE(std::find(i.begin(), i.end(), "callbackoops,errorHTTP error 500"), i.end());
    EXPECT_NE(std::find(i.begin(), i.end(), "LogServer(\"GetServerState\",\"-12\",\"\")"), i.end());
}

TEST_F(ServerStateTest, NoSelectedServerSendsNothing) {
    screen.selected = nullptr;
    host_.startRoutine(requests.CorCheckServerState());
    engine_.runFrames(3, 1.0 / 30);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(gateway.requests().empty());
}

// ---- Patch files after download.

TEST_F(LoginRequestsTest, ADownloadedPatchIsPresentOnlyWhenWholeAndMatchingItsDigest) {
    LoginSettings::current().loopbackHttp = true;
    const std::string bytes = test::TestGateway::patchBytes(3000);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int k = 0; k < n; ++k) {
        static constexpr char h[] = "0123456789abcdef";
        hex += h[digest[k] >> 4];
        hex += h[digest[k] & 15];
    }
    gateway.patch("/p/whole.ab", 3000);
    gateway.route("/p/short.ab", {bytes.substr(0, 1000), 200, 0ms, 3000});
    gateway.patch("/p/other.ab", 3000);
    const struct {
        const char* path;
        std::string digest;
        bool present;
    } cases[] = {{"/p/whole.ab", hex, true},
                 {"/p/short.ab", hex, false},
                 {"/p/other.ab", std::string(64, '0'), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<AssetContent> e = CreateAssetContent(
            utf8ToUtf16(gateway.url(c.path) + "|3,000|" + c.digest), AssetKind::Cs);
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->isExist);
        Ref<engine::WebRequest> r =
            engine::WebRequest::download(utf16ToUtf8(e->url), u8(e->urlLocal()));
        r->setTimeout(10s);
        r->send();
        ASSERT_TRUE(runUntil([&] { return r->isDone(); }));
        e->CheckExist();
        EXPECT_EQ(e->isExist, c.present);
    }
}

}  // namespace
}  // namespace zoka::login
