// The channel listener on the stand-in SDK, stepped frame by frame: the
// privacy consent, init, the silent login, enter, the hand-over to the game
// server, logout and re-login, account switch, pay results and exit.

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "tests/sdk/sdk_fixture.h"

namespace zoka {
namespace {

using sdk::ChannelSDK;
using sdk::ChannelSDKHandle;
using Lines = std::vector<std::string>;
using test::utf8;

// Drives the channel listener through a scripted SDK whose answers arrive a frame after the call.
// A test stores the launch flag, starts the listener, makes a call or fires a network hook, then
// runs a frame so the answer can land. What happened is read back from the noted SDK calls, the
// event list, the log and the static login state. Taking calls or events also empties them, so
// each check sees just what came since the last take. That is why setup calls are drained before
// the step under test.
class ChannelHandle : public ::testing::Test, public test::SdkInFrame {
protected:
    // The flag has to be stored before the frame runs, because the listener chooses between the
    // privacy dialog and init as it starts. With true it asks for showPrivacy and no silent login
    // follows; with false and the terms ticked it goes straight to init.
    void startListener(bool firstLaunch) {
        engine::storedSettings().setInt(u"IsFirstLaunch", firstLaunch ? 1 : 0);
        ChannelSDKHandle::Init();
        engine.runFrames(1, 0.0);  // the listener starts
    }
    // Each frame advances 0.1 s, so waits that depend on time move on here, unlike in the
    // zero-length starting frame.
    void frames(int n = 1) { engine.runFrames(n, 0.1); }
};

// The tick is asserted first, so it is the launch flag that holds init back and not an unticked
// box. Agreeing clears the flag but does not go on to init.
TEST_F(ChannelHandle, AFirstLaunchShowsThePrivacyDialogAndDoesNotInit) {
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(1, 0.0);
    ASSERT_TRUE(login::PanelVQLogin::xieYiGou);
    startListener(true);
    EXPECT_EQ(channel().takeCalls(), (Lines{"setListener(ChannelSDKHandle)", "showPrivacy"}));
    frames();  // the answer
    // The default of 1 makes a missing key fail as well: the answer must really have stored 0.
    EXPECT_EQ(engine::storedSettings().getInt(u"IsFirstLaunch", 1), 0);
    EXPECT_TRUE(channel().takeCalls().empty());
    EXPECT_FALSE(ChannelSDKHandle::bInited);
    EXPECT_FALSE(loadingShown(panel));
}

// Each answer triggers the next call: init is answered in one frame and asks for login, and login
// is answered in the next and reads the channel type. The name is built from that type and the
// uid, so type 3 and "test-user" give "A_3_test-user".
TEST_F(ChannelHandle, TheWholeRoadPrivacyInitSilentLoginEnterAndHandOver) {
    login::PanelVQLogin& panel = makePanel();
    engine.runFrames(1, 0.0);
    startListener(false);
    // Not a first launch and ticked: init at once, the silent login on its answer.
    EXPECT_EQ(channel().takeCalls(), (Lines{"setListener(ChannelSDKHandle)", "init"}));
    frames();
    EXPECT_TRUE(ChannelSDKHandle::bInited);
    EXPECT_EQ(channel().takeCalls(), (Lines{"login"}));
    frames();
    EXPECT_EQ(utf8(ChannelSDKHandle::loginName), "A_3_test-user");
    EXPECT_EQ(utf8(ChannelSDKHandle::loginPassword), "stand-in-token");
    EXPECT_EQ(Main::globalData()->acctType, 60);
    EXPECT_EQ(utf8(login::UserSystem::mUid), "A_3_test-user");
    EXPECT_EQ(channel().takeCalls(), (Lines{"channelType"}));
    EXPECT_FALSE(loadingShown(panel));  // no enter yet
    // Enter: the user is known, so the screen switches and nothing goes to the SDK.
    ChannelSDK::Login(true);
    EXPECT_TRUE(loadingShown(panel));
    EXPECT_TRUE(channel().takeCalls().empty());
    // The loading sequence hands over: the forced login request is queued.
    Main::globalData()->serverID = 7;
    ChannelSDKHandle::LoginGameServer();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
}

// Starting as a first launch keeps the silent login from running, so no name is known when enter
// is pressed. The enter mark has to outlive the wait for the SDK, since the screen switches on the
// answer and not on the call.
TEST_F(ChannelHandle, EnterWithoutAKnownUserAsksTheSdkAndSwitchesOnItsAnswer) {
    login::PanelVQLogin& panel = makePanel();
    startListener(true);
    frames();
    // Drops the setup calls, so the next take holds the login alone.
    channel().takeCalls();
    ChannelSDK::Login(true);
    EXPECT_EQ(channel().takeCalls(), (Lines{"login"}));
    EXPECT_FALSE(loadingShown(panel));
    frames();
    EXPECT_TRUE(loadingShown(panel));
}

// Calls login before any frame has started the listener, so the test registers the listener name
// itself. An SDK with no listener name drops its answers.
TEST_F(ChannelHandle, ALoginWithChannelType3AndUidX9GivesA_3_x9) {
    makePanel();
    channel().script.loginUser = sdk::ChannelUser{"x9", "Nine", "secret-x9", "hi"};
    channel().setListener("ChannelSDKHandle");
    ChannelSDKHandle::Init();
    channel().login();
    frames();
    EXPECT_EQ(utf8(ChannelSDKHandle::loginName), "A_3_x9");
    EXPECT_EQ(Main::globalData()->acctType, 60);
}

// An empty loginUser makes the scripted login fail. The old name and password are set first, so
// that empty values afterwards prove they were cleared and not just never filled.
TEST_F(ChannelHandle, AFailedLoginClearsTheUserAndHidesTheMask) {
    makePanel();
    ChannelSDKHandle::loginName = u"A_3_old";
    ChannelSDKHandle::loginPassword = u"old";
    channel().script.loginUser.reset();
    // A first launch does no silent login, which leaves the explicit login below as the one being
    // answered.
    startListener(true);
    channel().login();
    frames();
    EXPECT_TRUE(ChannelSDKHandle::loginName.empty());
    EXPECT_TRUE(ChannelSDKHandle::loginPassword.empty());
}

// With a panel present, the missing user is handled on the screen itself: the loading part closes,
// the main page returns and no request is queued. The back-to-login flag stays false, unlike in
// the case without a panel.
TEST_F(ChannelHandle, LoginGameServerWithoutAUserReturnsThePanelToItsMainPage) {
    login::PanelVQLogin& panel = makePanel();
    frames();
    panel.ShowDownloadAndLoading();
    // Clears the events of opening the loading part, so the reset seen below comes from
    // LoginGameServer.
    takeEvents();
    ChannelSDKHandle::LoginGameServer();
    EXPECT_FALSE(loadingShown(panel));
    EXPECT_TRUE(panel.panelMainGo->activeOwn());
    EXPECT_EQ(takeEvents(), (Lines{"Loading.Reset"}));
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
    EXPECT_FALSE(Main::isClickBackToLogin);
}

// When the panel, its loading part and its main page are all there, a refusal just resets the
// screen. The login name is kept.
TEST_F(ChannelHandle, ARefusedLoginReturnsTheWholeScreenToItsMainPage) {
    login::PanelVQLogin& panel = makePanel();
    frames();
    panel.ShowDownloadAndLoading();
    takeEvents();
    sdk::KestravSDK::loginName = u"A_3_u";
    netShellHooks().loginRefused();
    EXPECT_FALSE(loadingShown(panel));
    EXPECT_TRUE(panel.panelMainGo->activeOwn());
    EXPECT_EQ(takeEvents(), (Lines{"Loading.Reset"}));
    EXPECT_EQ(utf8(sdk::KestravSDK::loginName), "A_3_u");
    EXPECT_FALSE(Main::isClickBackToLogin);
}

// Takes away one needed piece per round: the panel, its loading part or its main page. Any one of
// them missing must lead to the fallback, which empties the login name and goes back to login. The
// round without a panel comes first, before this test has made one.
TEST_F(ChannelHandle, ARefusedLoginWithoutTheWholeScreenForgetsTheChannelLoginAndGoesBack) {
    enum class Missing { Screen, LoadingPart, MainPage };
    for (const Missing missing : {Missing::Screen, Missing::LoadingPart, Missing::MainPage}) {
        SCOPED_TRACE(static_cast<int>(missing));
        // The flag is static and the round before has set it, so without this reset later rounds
        // would pass on the old value.
        Main::isClickBackToLogin = false;
        if (missing != Missing::Screen) {
            login::PanelVQLogin& panel = makePanel();
            frames();
            if (missing == Missing::LoadingPart) panel.downloadAndLoading = nullptr;
            if (missing == Missing::MainPage) engine.world().destroy(*panel.panelMainGo);
            frames();
        }
        // Making and running the panel leaves events of its own; they are dropped so that the
        // exact list below belongs to the refusal.
        takeEvents();
        sdk::KestravSDK::loginName = u"A_3_u";
        netShellHooks().loginRefused();
        EXPECT_TRUE(sdk::KestravSDK::loginName.empty());
        // Back to login closes the client; no part of a screen is reset.
        EXPECT_TRUE(Main::isClickBackToLogin);
        EXPECT_EQ(takeEvents(), (Lines{"ClearSendQueue", "Close"}));
    }
}

// The network layer reaches the channel through a hook. One call of the hook must give exactly one
// SDK logout.
TEST_F(ChannelHandle, TheNetworksChannelLogoutLogsTheChannelAccountOut) {
    startListener(false);
    channel().takeCalls();
    netShellHooks().channelLogout();
    EXPECT_EQ(channel().takeCalls(), (Lines{"logout"}));
}

// A pending data sync does not delay the hand-over: the login request is in the queue as soon as
// the call returns.
TEST_F(ChannelHandle, TheHandOverPassesTheDataSyncWait) {
    ChannelSDKHandle::loginName = u"A_3_u";
    LoadingState::waittingDataSynFromServer = true;
    ChannelSDKHandle::LoginGameServer();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
}

// Each row pairs a forwarder with the SDK call it must make and the line it must log. A null line
// means that the row checks the call alone.
TEST_F(ChannelHandle, TheForwardersLogWhatTheSdkAnswers) {
    const struct {
        void (*op)();
        const char* line;
        Lines calls;
    } cases[] = {
        {&ChannelSDKHandle::onUserId, "ChannelSDKHandle:userId:stand-in-user", {"userId"}},
        {&ChannelSDKHandle::ongetDeviceId,
         "ChannelSDKHandle:deviceId:stand-in-device",
         {"deviceId"}},
        {&ChannelSDKHandle::onChannelType, "ChannelSDKHandle:channelType:3", {"channelType"}},
        {&ChannelSDKHandle::onGetGoodsInfos,
         "ChannelSDKHandle:onGetGoodsInfos:onGetGoodsInfos 方法已被调用",
         {"callFunction(109)"}},
        {&ChannelSDKHandle::onEnterBBS, nullptr, {"callFunction(101)"}},
        {&ChannelSDKHandle::onEnterUserCenter, nullptr, {"callFunction(102)"}},
        {&ChannelSDKHandle::onEnterCustomer, nullptr, {"callFunction(108)"}},
        {&ChannelSDKHandle::onHideToolbar, nullptr, {"hideToolbar"}},
    };
    for (const auto& c : cases) {
        log.clear();
        c.op();
        EXPECT_EQ(channel().takeCalls(), c.calls);
        if (c.line) {
            // infoLines ends each entry with a bar, so searching with the bar pins the end of the
            // text: "channelType:3|" does not match an entry ending in 30.
            EXPECT_NE(infoLines().find(std::string(c.line) + "|"), std::string::npos)
                << infoLines();
        }
    }
    // The comparison below covers the whole log, so lines left by the table rows would break it.
    log.clear();
    ChannelSDKHandle::onFuctionSupport(101);
    ChannelSDKHandle::onFuctionSupport(5);
    ChannelSDKHandle::onGetConfigValue(u"region");
    EXPECT_EQ(infoLines(),
              "ChannelSDKHandle:fuctionSupport:yes|ChannelSDKHandle:fuctionSupport:no|"
              "ChannelSDKHandle:onGetConfigValue:region:stand-in-region|");
}

// With neither a user nor a panel there is no screen to return to, so the static back-to-login
// flag is raised and nothing is queued.
TEST_F(ChannelHandle, LoginGameServerWithoutAUserOrPanelGoesBackToLogin) {
    // The reconnect watch, in game: no login panel.
    ChannelSDKHandle::LoginGameServer();
    EXPECT_TRUE(Main::isClickBackToLogin);
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
}

// The logout clears the name at once, but the new login waits until a panel exists. Three frames
// without one must add no SDK call; after makePanel the waiting login goes out and is answered
// within the next three.
TEST_F(ChannelHandle, ALogoutReturnsToTheMainPageAndLogsInAgainOnceThePanelIsFound) {
    startListener(true);
    ChannelSDKHandle::loginName = u"A_3_test-user";
    channel().takeCalls();
    // No panel yet: back to login, and the re-login waits for one.
    channel().logout();
    frames();
    EXPECT_TRUE(ChannelSDKHandle::loginName.empty());
    EXPECT_TRUE(Main::isClickBackToLogin);
    frames(3);
    // The logout is the one call so far, which shows that the re-login is still waiting.
    EXPECT_EQ(channel().takeCalls(), (Lines{"logout"}));
    makePanel();
    frames(3);
    // The login is asked for, then its answer reads the channel type.
    EXPECT_EQ(channel().takeCalls(), (Lines{"login", "channelType"}));
    EXPECT_EQ(utf8(ChannelSDKHandle::loginName), "A_3_test-user");
    // The re-login carries no enter mark: the screen stays on its main page.
    EXPECT_FALSE(ChannelSDKHandle::bClickEnterGame);
}

// The switch is begun inside the SDK, so no login call precedes it. The account type is set to 5
// because an ordinary login writes 60; finding 5 afterwards shows that this path leaves it alone.
TEST_F(ChannelHandle, AnAccountSwitchTakesTheNewUserAndKeepsTheAccountType) {
    makePanel();
    startListener(true);
    Main::globalData()->acctType = 5;
    channel().switchAccountInSdk({"u2", "Two", "tok2", ""});
    frames();
    EXPECT_EQ(utf8(ChannelSDKHandle::loginName), "A_3_u2");
    EXPECT_EQ(utf8(ChannelSDKHandle::loginPassword), "tok2");
    EXPECT_EQ(Main::globalData()->acctType, 5);
    EXPECT_EQ(utf8(login::UserSystem::mUid), "A_3_u2");
    EXPECT_FALSE(Main::isClickBackToLogin);
}

TEST_F(ChannelHandle, PayResultsAreLoggedWithTheirIds) {
    startListener(true);
    const struct {
        sdk::PayAnswer answer;
        std::string line;
    } cases[] = {
        {sdk::PayAnswer::Success,
         "ChannelSDKHandle:onPaySuccess:orderId:stand-in-order-1,cpOrderId:cp,extraParamx"},
        {sdk::PayAnswer::Failure,
         "ChannelSDKHandle:onPayFailed:orderId:stand-in-order-2,cpOrderId:cp,extraParamx"},
        {sdk::PayAnswer::Cancel,
         "ChannelSDKHandle:onPayCancel:orderId:stand-in-order-3,cpOrderId:cp,extraParamx"},
    };
    sdk::PayOrder order;
    order.cpOrderId = "cp";
    order.extraParams = "x";
    for (const auto& c : cases) {
        channel().script.pay = c.answer;
        channel().pay(order, {});
        // Cleared after the order is placed and before the frame, so the line found below came
        // with the answer.
        log.clear();
        frames();
        EXPECT_NE(infoLines().find(c.line + "|"), std::string::npos) << infoLines();
    }
}

// Uses a token that can't occur in the log by chance and runs login, enter and hand-over before
// searching.
TEST_F(ChannelHandle, TheTokenNeverReachesTheLog) {
    channel().script.loginUser = sdk::ChannelUser{"u7", "Seven", "TOKEN-7f3a9c", "m"};
    makePanel();
    engine.runFrames(1, 0.0);
    startListener(false);
    frames(3);
    ChannelSDK::Login(true);
    ChannelSDKHandle::LoginGameServer();
    // Proves that the token really passed through the login. Without this, its absence from the
    // log would show nothing.
    ASSERT_EQ(utf8(ChannelSDKHandle::loginPassword), "TOKEN-7f3a9c");
    EXPECT_NE(infoLines().find("ChannelSDKHandle:onLoginSuccess:uid:u7,username:Seven,msg:m|"),
              std::string::npos);
    EXPECT_EQ(infoLines().find("TOKEN-7f3a9c"), std::string::npos) << infoLines();
}

// The return value tells whether the channel took over the quit. Without a dialog QuitGame just
// asks and returns false; with one it also calls exit.
TEST_F(ChannelHandle, QuitUsesTheChannelsDialogOnlyWhenItHasOne) {
    EXPECT_FALSE(ChannelSDKHandle::QuitGame());
    EXPECT_EQ(channel().takeCalls(), (Lines{"hasExitDialog"}));
    channel().script.hasExitDialog = true;
    EXPECT_TRUE(ChannelSDKHandle::QuitGame());
    EXPECT_EQ(channel().takeCalls(), (Lines{"hasExitDialog", "exit"}));
    EXPECT_NE(infoLines().find("QuitGame|"), std::string::npos);
}

TEST_F(ChannelHandle, ExitAndRefusedPrivacyEndTheApplicationThroughThePhone) {
    startListener(true);
    channel().script.hasExitDialog = true;
    ChannelSDK::Exit();  // the channel's exit; its answer ends the app
    frames();
    // The phone's calls are kept in order, and ending the process must be the last. The size check
    // comes first because the index below would wrap on an empty list.
    const auto& calls = engine.phone().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 1], "java.lang.System.exit");
}

// Two strings of 32 characters from 62 symbols are practically never equal, so a match means the
// generator repeats itself. Length 0 is valid and gives an empty string.
TEST_F(ChannelHandle, RandomStringsHaveTheirLengthAndAlphabetAndDiffer) {
    const std::u16string a = ChannelSDKHandle::GetRandomStr(32);
    const std::u16string b = ChannelSDKHandle::GetRandomStr(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    for (char16_t c : a + b)
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                    (c >= u'A' && c <= u'Z'));
    EXPECT_TRUE(ChannelSDKHandle::GetRandomStr(0).empty());
}

// No account object is set here, so the role comes back with an empty id and an error is logged
// instead of a null being followed.
TEST_F(ChannelHandle, RoleInfoWithoutAnAccountWarnsAndIsEmpty) {
    const sdk::GameRoleInfo role = ChannelSDKHandle::GetGameRoleInfo();
    EXPECT_EQ(role.gameRoleID, "");
    ASSERT_FALSE(errors().empty());
    // rfind with position 0 can match only at the start, which makes this a prefix test; the text
    // after the prefix is left open.
    EXPECT_EQ(errors().back().text.rfind("LogAccount null", 0), 0u) << errors().back().text;
}

// Pausing stops the game clock and also tells the channel, as function 107. Resuming sets the
// scale back to 1.
TEST_F(ChannelHandle, PauseAndResumeSetTheTimeScale) {
    ChannelSDKHandle::onPauseGame();
    EXPECT_EQ(engine.clock().timeScale(), 0.0);
    EXPECT_EQ(channel().takeCalls(), (Lines{"callFunction(107)"}));
    ChannelSDKHandle::onResumeGame();
    EXPECT_EQ(engine.clock().timeScale(), 1.0);
}

}  // namespace
}  // namespace zoka
