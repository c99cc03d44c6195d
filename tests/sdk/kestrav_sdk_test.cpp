// The platform SDK bridge: its native messages (login result, pay result,
// prices, back to login, quit), pay orders, role reports, screenshots, the
// device id and exit through the phone.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/date_format.h"
#include "core/utf.h"
#include "engine/bundle.h"
#include "engine/device.h"
#include "engine/folders.h"
#include "engine/native_messages.h"
#include "host/dyn_net_object.h"
#include "net/net_player.h"
#include "net/tcp_net_client.h"
#include "sdk/iap_apple.h"
#include "shell/loaded_bundles.h"
#include "tests/sdk/sdk_fixture.h"
#include "tests/support/temp_dir.h"

namespace zoka {
namespace {

using sdk::KestravSDK;
using test::utf8;
using Lines = std::vector<std::string>;

// Sends text messages to the platform bridge as the native side does and checks what follows on
// the screen, in the log, in the send queue and at the channel SDK. The fixture puts the bridge on
// a node of the expected name and drains what starting it left behind. Each message is posted,
// then handled in the next frame. Login name, prices and flags are static, so tests set or clear
// them before they rely on them. Orders and role reports also need the account object in the
// global data.
class Bridge : public ::testing::Test, public test::SdkInFrame {
protected:
    // The frame starts the bridge, which sets the static instance. The log and events are cleared
    // afterwards, so tests begin with both empty.
    Bridge() {
        Ref<engine::Node> n = node("KestravSDK");
        bridge = Ref<KestravSDK>(&n->add<KestravSDK>());
        engine.runFrames(1, 0.0);
        log.clear();
        takeEvents();
    }
    // The instance pointer is static and would outlive the bridge, leaving the next test with a
    // dangling pointer.
    ~Bridge() { KestravSDK::mInstance = nullptr; }
    // The message waits until the frame runs. The tip time is set to zero before that, so an
    // earlier tip does not hold back one that this message shows.
    void send(const char* method, const char* text = "") {
        engine::postNativeMessage("KestravSDK", method, text);
        Main::nextShowTipsBoxTime = 0.0f;
        engine.runFrames(1, 0.0);
    }
    std::string logText() const {
        std::string out;
        for (const auto& e : log.entries()) out += e.text + "|";
        return out;
    }
    // The tips and calls above the shell since the last look, without Main's frame work.
    static Lines taken() {
        Lines out;
        for (std::string& e : takeEvents())
            if (e != "CheckFinish" && e != "ExecutePackets" && e != "SendToService")
                out.push_back(std::move(e));
        return out;
    }
    // Fills in just the account fields these tests use and makes it the current account. The
    // create time is unsigned but stored through a signed setter, so values above 2147483647 are
    // held as negative numbers.
    void account(std::int32_t uid, std::uint32_t createTime = 1000) {
        Ref<DynNetObject> a = make<DynNetObject>();
        a->SetInt(u"UID", uid);
        a->SetInt(u"serverID", 5);
        a->SetInt(u"LV", 30);
        a->SetInt(u"createTime", static_cast<std::int32_t>(createTime));
        a->SetString(u"nickName", String::make(u"Ann"));
        Main::globalData()->SetObject(u"Account", Var(a));
    }

    Ref<KestravSDK> bridge;
};

TEST_F(Bridge, StartingMakesItTheInstanceAndKeepsIt) {
    EXPECT_EQ(KestravSDK::mInstance, bridge.get());
}

// The parts are uid, token, channel and account type, split at '#'. The name puts the channel
// first, so "u1" on channel "7" becomes "7_u1". The log keeps every part except the token.
TEST_F(Bridge, ALoginResultOfFourPartsLogsInWithTheTokenMasked) {
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(1, 0.0);
    send("OnLoginResult", "u1#TOK-SECRET-99#7#60");
    EXPECT_EQ(utf8(KestravSDK::loginName), "7_u1");
    EXPECT_EQ(utf8(KestravSDK::loginPassword), "TOK-SECRET-99");
    EXPECT_EQ(utf8(KestravSDK::channel), "7");
    EXPECT_EQ(Main::globalData()->acctType, 60);
    EXPECT_TRUE(loadingShown(panel));
    EXPECT_NE(logText().find("KestravSDK:OnLoginResult:u1#***#7#60"), std::string::npos)
        << logText();
    EXPECT_EQ(logText().find("TOK-SECRET-99"), std::string::npos) << logText();
}

// Three parts, five parts, a fourth part that is not a number, and text without any '#' must all
// fail. With the wrong number of parts the log keeps the first and masks everything after it; with
// four, just the second is masked.
TEST_F(Bridge, OtherLoginResultsFailWithATipAndShowNoSecret) {
    makePanel();
    engine.runFrames(1, 0.0);
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {{"u1#TOK-SECRET-99#7", "u1#***"},
                 {"u1#TOK-SECRET-99#7#60#x", "u1#***"},
                 {"u1#TOK-SECRET-99#7#sixty", "u1#***#7#sixty"},
                 {"plain", "plain"}};
    for (const auto& c : cases) {
        // Starts each round with a name, so that finding it empty shows this message cleared it.
        KestravSDK::loginName = u"old";
        log.clear();
        send("OnLoginResult", c.text);
        EXPECT_TRUE(KestravSDK::loginName.empty()) << c.text;
        // The mask is hidden with the player's kept command, then the tip.
        EXPECT_EQ(taken(), (Lines{"ClearPlayer", "Tip MainCenterRoot MSG_LOGIN_FAILD"})) << c.text;
        EXPECT_NE(logText().find(std::string("KestravSDK:OnLoginResult:") + c.logged + " at "),
                  std::string::npos)
            << logText();
        EXPECT_EQ(logText().find("TOK-SECRET-99"), std::string::npos) << logText();
        EXPECT_FALSE(Main::isClickBackToLogin);
    }
}

// The result arrives before there is a screen for it. It is not lost: the bridge goes back to
// login and enters once a panel exists, here within six frames of 0.1 s.
TEST_F(Bridge, ALoginWithoutAPanelGoesBackToLoginAndWaitsForOne) {
    send("OnLoginResult", "u1#tok#7#60");
    EXPECT_TRUE(Main::isClickBackToLogin);
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(6, 0.1);
    EXPECT_TRUE(loadingShown(panel));
}

TEST_F(Bridge, TipsInitResultsAndLoginWithAKnownName) {
    send("OnShowTips", "MSG_HELLO");
    EXPECT_EQ(taken(), (Lines{"Tip MainCenterRoot MSG_HELLO"}));
    send("OnInitResult", "ready");
    EXPECT_NE(logText().find("KestravSDK:OnInitResult:ready|"), std::string::npos) << logText();
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(1, 0.0);
    KestravSDK::Login();  // no name: nothing
    EXPECT_FALSE(loadingShown(panel));
    KestravSDK::loginName = u"7_u1";
    KestravSDK::Login();
    EXPECT_TRUE(loadingShown(panel));
}

// The store bridge answers the same message name under its own object name. It shows the tip and
// makes no call to the channel.
TEST_F(Bridge, TheOtherStoreOnlyShowsTips) {
    node("IAPApple")->add<sdk::IAPApple>();
    engine.runFrames(1, 0.0);
    engine::postNativeMessage("IAPApple", "OnShowTips", "MSG_STORE");
    Main::nextShowTipsBoxTime = 0.0f;
    engine.runFrames(1, 0.0);
    EXPECT_EQ(taken(), (Lines{"Tip MainCenterRoot MSG_STORE"}));
    EXPECT_TRUE(channel().calls().empty());
}

// Each row gives the result text, the tip it shows and how many commands it queues for the server.
// "done" is none of the three texts with a tip, yet it still queues one command; "cancel" and
// "faild" queue none.
TEST_F(Bridge, PayResults) {
    Main::globalData()->netPlayer = Ref<PlayerLink>(make<NetPlayer>());
    const struct {
        const char* result;
        const char* tip;
        std::size_t commands;
    } cases[] = {{"success", "MSG_PAY_SUCCESS", 1},
                 {"cancel", "MSG_PAY_CANCEL", 0},
                 {"faild", "MSG_PAY_FAILD", 0},
                 {"done", nullptr, 1}};
    for (const auto& c : cases) {
        // Emptied in each round, so the count below belongs to one result.
        TcpNetClient::ClearSendQueue();
        send("OnPayResult", c.result);
        Lines tips{"ClearPlayer"};  // the mask hidden first
        if (c.tip) tips.push_back(std::string("Tip MainCenterRoot ") + c.tip);
        EXPECT_EQ(taken(), tips) << c.result;
        EXPECT_EQ(TcpNetClient::SendQueueSize(), c.commands) << c.result;
    }
    TcpNetClient::ClearSendQueue();
    send("OnNotifyPaySuccess");
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
}

// Entries are split at '_' and then at '#', and just those with exactly two parts count. The input
// keeps a=1 and b=2: the second "a" comes too late, "bad" has one part and "c#4#5" has three. An
// unknown id reads as empty.
TEST_F(Bridge, LocalPricesKeepTheFirstOfEachId) {
    send("OnGetLocalPrices", "a#1_b#2_a#3_bad_c#4#5");
    EXPECT_EQ(KestravSDK::mLocalPrices.size(), 2u);
    EXPECT_EQ(utf8(KestravSDK::GetLocalPriceByProductId(u"a")), "1");
    EXPECT_EQ(utf8(KestravSDK::GetLocalPriceByProductId(u"b")), "2");
    EXPECT_EQ(utf8(KestravSDK::GetLocalPriceByProductId(u"c")), "");
    // Each message replaces the whole list, so an empty one clears it.
    send("OnGetLocalPrices", "");
    EXPECT_TRUE(KestravSDK::mLocalPrices.empty());
}

// On the main page the message just forgets the login, since the player is already where it would
// lead. From the loading part it also raises the back-to-login flag.
TEST_F(Bridge, BackToLoginOnlyWithoutAPanelOrFromItsLoadingPart) {
    KestravSDK::loginName = u"7_u1";
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(1, 0.0);
    send("Back2Login");
    EXPECT_TRUE(KestravSDK::loginName.empty());
    EXPECT_FALSE(Main::isClickBackToLogin);
    panel.ShowDownloadAndLoading();
    send("Back2Login");
    EXPECT_TRUE(Main::isClickBackToLogin);
}

// Without an account there is no role or server to put in an order, so nothing reaches the channel
// and a line is logged.
TEST_F(Bridge, PayNeedsAnAccount) {
    KestravSDK::Pay(3);
    EXPECT_TRUE(channel().calls().empty());
    EXPECT_NE(logText().find("Pay null"), std::string::npos);
}

// The shop row is read from a table bundle that has to be in place before loadCsv. It can be taken
// away before Pay, because the rows are loaded by then.
TEST_F(Bridge, PayPlacesAnOrderWithAnUnguessableIdAndTheRole) {
    engine::BundleWriter tables;
    tables.addText("st_chargeshop", "id,name,money,iap_productID\n3,Gems,650,gem60\n");
    LoadedBundles::exchangeTable(engine::Bundle::openBytes(tables.bytes()));
    Main::globalData()->loadCsv(u"ST_ChargeShop", u"id");
    account(77);
    LoadedBundles::exchangeTable(nullptr);
    KestravSDK::Pay(3);
    ASSERT_EQ(channel().takeCalls(), (Lines{"pay(gem60)"}));
    // A copy, needed for the last check: the second Pay replaces the remembered order.
    const sdk::PayOrder order = channel().lastOrder();
    EXPECT_EQ(order.goodsName, "Gems");
    EXPECT_EQ(order.goodsDesc, "Gems");
    // Whole currency units: 650 cents give 6.
    EXPECT_EQ(order.price, 6.0);
    EXPECT_EQ(order.amount, 6.0);
    // Joined with colons: server 5, price 6, uid 77, product gem60 and shop row 3.
    EXPECT_EQ(order.extraParams, "5:6:77:gem60:3");
    EXPECT_EQ(order.quantifier, "个");
    EXPECT_EQ(order.count, 1);
    EXPECT_EQ(order.callbackUrl, "https://localhost:9999/Vimbo/Check.php");
    // The id must have 32 characters, and a repeat of the same purchase below must get a different
    // one.
    EXPECT_EQ(order.cpOrderId.size(), 32u);
    EXPECT_EQ(channel().lastRole().gameRoleID, "77");
    EXPECT_EQ(channel().lastRole().gameRoleName, "Ann");
    KestravSDK::Pay(3);
    EXPECT_NE(channel().lastOrder().cpOrderId, order.cpOrderId);
}

// The stored 1000 plus 8 hours (28800 s) plus an offset of 0 gives 29800. The offset is static, so
// it is set here and not left to what ran before.
TEST_F(Bridge, RoleCreateTimeIsTheServerClocksUnixTime) {
    account(77, 1000);
    // t + 8 hours + the clock offset (none here).
    GlobalData::serviceTimeDiff = 0;
    EXPECT_EQ(sdk::ChannelSDKHandle::GetGameRoleInfo().roleCreateTime, "29800");
}

// Three report types each map to one channel call with the role's uid. "gameexit" is accepted but
// tells the channel nothing.
TEST_F(Bridge, RoleReportsByType) {
    account(77);
    const struct {
        const char16_t* type;
        Lines calls;
    } cases[] = {{u"createrole", {"createRole(77)"}},
                 {u"levelup", {"updateRole(77)"}},
                 {u"enterServer", {"enterGame(77)"}},
                 {u"gameexit", {}}};
    for (const auto& c : cases) {
        KestravSDK::LogAccount(c.type);
        EXPECT_EQ(channel().takeCalls(), c.calls) << utf8(c.type);
    }
}

// 03:04:05 and 15:04:05 would give the same name on a twelve-hour clock, and the later picture
// could then replace the earlier one.
TEST_F(Bridge, ScreenshotNamesUseTheTwentyFourHourClock) {
    const std::int64_t day = dates::dateToTicks(2026, 12, 31);
    EXPECT_EQ(utf8(KestravSDK::ScreenShotName(day + dates::timeToTicks(3, 4, 5))),
              "ScreenShot20261231030405.jpg");
    EXPECT_EQ(utf8(KestravSDK::ScreenShotName(day + dates::timeToTicks(15, 4, 5))),
              "ScreenShot20261231150405.jpg");
}

// Points the local data folder at a temporary one, so the single file found there must be the
// screenshot. The file is written during the frame and not inside SavePhoto.
TEST_F(Bridge, SavePhotoWritesAJpegIntoTheLocalDataFolderAtTheEndOfTheFrame) {
    test::TempDir data;
    const std::filesystem::path before = engine::folders().path(engine::Folder::LocalData);
    engine::folders().set(engine::Folder::LocalData, data.path());
    KestravSDK::SavePhoto(engine::Rect(0, 0, 100, 50), 80);
    engine.runFrames(1, 0.0);
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(data.path()))
        files.push_back(f.path());
    // Put back before the first ASSERT, which leaves the test at once on failure and would
    // otherwise leave the folder changed for later tests.
    engine::folders().set(engine::Folder::LocalData, before);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("ScreenShot", 0), 0u);
    EXPECT_GT(std::filesystem::file_size(files[0]), 0u);
}

// Share only remembers the notifier; it is told when the success message comes. The notifier may
// be destroyed in the meantime, and the second message must cope with that.
TEST_F(Bridge, ShareRemembersWhomToTellAndTellsOnSuccess) {
    Ref<test::FakeScriptBehaviour> notify = script("Sharer");
    engine.runFrames(1, 0.0);
    KestravSDK::Share(u"scene", u"text", u"hello", engine::Rect(0, 0, 10, 10), notify, 80);
    send("OnShareSuccess", "ok");
    ASSERT_EQ(notify->calls.size(), 1u);
    EXPECT_EQ(notify->calls[0].rfind("OnShareSuccess", 0), 0u) << notify->calls[0];
    // A notifier that is gone is skipped.
    engine.world().destroy(*notify->node());
    engine.runFrames(1, 0.0);
    send("OnShareSuccess", "ok");
    EXPECT_NE(logText().find("OnShareSuccess"), std::string::npos);
}

// The first call stores the device's id and later calls read the stored one, so the id stays
// "dev-42" even when the device reports another.
TEST_F(Bridge, TheDeviceIdIsStoredOnFirstUse) {
    engine::device().setUniqueId(u"dev-42");
    EXPECT_EQ(utf8(KestravSDK::GetUUID()), "dev-42");
    engine::device().setUniqueId(u"dev-other");
    EXPECT_EQ(utf8(KestravSDK::GetUUID()), "dev-42");
    EXPECT_EQ(utf8(engine::storedSettings().getString(u"UUID")), "dev-42");
}

// The order counts: the activity is finished before the process ends, as nothing would run after
// the exit.
TEST_F(Bridge, ExitFinishesTheActivityAndEndsTheProcess) {
    KestravSDK::Exit();
    const auto& calls = engine.phone().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "activity.finishAffinity");
    EXPECT_EQ(calls[2], "java.lang.System.exit");
}

// The clock is stopped first, as in a paused game, to show that quitting sets it running again.
// The roots are hidden in the first frame while the phone is still untouched; the exit follows
// within the next two.
TEST_F(Bridge, QuitHidesTheRootsAndExitsAfterAMoment) {
    Ref<engine::Node> root = node("LoginUIRoot");
    engine.clock().setTimeScale(0.0);
    send("OnQuitGame");
    EXPECT_FALSE(root->activeOwn());
    EXPECT_EQ(engine.clock().timeScale(), 1.0);
    EXPECT_TRUE(engine.phone().calls().empty());
    engine.runFrames(2, 0.1);
    EXPECT_EQ(channel().takeCalls(), (Lines{"exit"}));
    EXPECT_FALSE(engine.phone().calls().empty());
}

// The box is placed far along negative z. Clicking OK does not end the process at once, so two
// more frames run before the phone is checked.
TEST_F(Bridge, ConfirmQuitShowsTheLeaveBoxBehindTheCameraAndItsOkExits) {
    KestravSDK::ConfirmQuit();
    EXPECT_NE(box().find("|MSG_WARNING_LEAVE_GAME|"), std::string::npos) << box();
    EXPECT_EQ(Main::messageBoxGo->localPosition().z, -100000.0f);
    current<test::FakeMessageBox2>().clickOk();
    engine.runFrames(2, 0.1);
    ASSERT_FALSE(engine.phone().calls().empty());
    EXPECT_EQ(engine.phone().calls().back(), "java.lang.System.exit");
}

// An empty id list is ignored without a log line; otherwise the ids are logged as given.
TEST_F(Bridge, AskingForLocalPricesLogsTheIds) {
    KestravSDK::GetLocalPrices(u"");
    EXPECT_TRUE(log.entries().empty());
    KestravSDK::GetLocalPrices(u"gem60,gem300");
    EXPECT_NE(logText().find("KestravSDK:GetLocalPrices:gem60,gem300"), std::string::npos)
        << logText();
}

// Both entries must do the same, so they run through one loop. The name is set again each round
// because the first one empties it.
TEST_F(Bridge, LogoutAndSwitchForgetTheNameAndLogTheChannelOut) {
    for (auto op : {&KestravSDK::Logout, &KestravSDK::Switch}) {
        KestravSDK::loginName = u"7_u1";
        op();
        EXPECT_TRUE(KestravSDK::loginName.empty());
        EXPECT_EQ(channel().takeCalls(), (Lines{"logout"}));
    }
}

}  // namespace
}  // namespace zoka
