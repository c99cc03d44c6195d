// The central behaviour's connection handling, stepped frame by frame: the
// loss turned into the offline box, the reconnect and its watch, back to
// login, the heartbeat and its reply watch, the escape key, and the order of
// the late-frame work.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/client_fakes.h"

namespace zoka {
namespace {

using engine::Node;
using test::FakeMessageBox;
using test::FakeMessageBox2;
using test::FakeScriptBehaviour;
using test::FakeTcpClient;
using Lines = std::vector<std::string>;

// What box() prints for the two-button box: title, message, OK text, cancel text. A box under the
// anchor adds " in MainCenterRoot", so the tests append that or compare only the start.
constexpr const char* kOfflineBox =
    "MessageBox2(MSG_XITONG_TIP|MSG_OFFLINE_MSG|MSG_OFFLINE_BUTTON_RECONNECT|"
    "MSG_OFFLINE_BUTTON_BACK2LOGIN)";
constexpr const char* kForcedBox =
    "MessageBox(MSG_XITONG_TIP|MSG_OFFLINE_FORCE_BACK2LOGIN|MSG_OFFLINE_BUTTON_BACK2LOGIN)";

// Drives Main by raising its static flags and then running frames. The fake client, the fake
// scripts and the event list show what Main did, and the routines it starts advance with the same
// frames.
class MainConnection : public ::testing::Test, public test::ClientInFrame {
protected:
    Ref<Node> anchor() { return node("MainCenterRoot"); }
    // The battle object; its check stores `forceBack` when it runs.
    Ref<FakeScriptBehaviour> battle(int forceBack = 0) {
        Ref<FakeScriptBehaviour> b = script("BattleField");
        b->onCall = [forceBack](FakeScriptBehaviour&) {
            Main::globalData()->SetInt(u"ForceBack2Login", forceBack);
        };
        return b;
    }
    double timeScale() const { return engine.clock().timeScale(); }
    // Frames of 0.1 s until `done` holds: how many ran (at most `limit`).
    int framesUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested after a frame, never before the first, so the least result is 1;
        // -1 means it did not hold within the limit.
        for (int n = 1; n <= limit; ++n) {
            engine.runFrames(1, 0.1);
            if (done()) return n;
        }
        return -1;
    }
    // The lost connection, turned into the offline box, and its reconnect.
    void loseAndReconnect() {
        Main::isConnectionLost = true;
        engine.runFrames(1, 0.1);
        // A failed ASSERT leaves only this helper, not the calling test. The prefix comparison
        // lets it serve with and without the anchor.
        ASSERT_EQ(box().rfind(kOfflineBox, 0), 0u) << box();
        // OK on the offline box is reconnect; cancel is back to login.
        current<FakeMessageBox2>().clickOk();
    }
    std::size_t errorCount() const { return errors().size(); }
};

// ---- The loss -----------------------------------------------------------------------------------

struct LossCase {
    const char* name;
    bool anchor;
    bool inBattle;
    int forceBack;     // what the battle check stores
    bool battleFails;  // the check fails (after "ForceBack2Login" was stored as 1)
    bool backToLogin;  // the player chose back to login
    bool loggedOut;    // the server logged the player out
    std::string box;
    double timeScale;
    int closes;
    std::size_t errorLines;
};

// A loss is handled by closing the client, stopping game time and showing a box. A stored
// ForceBack2Login of 1 in battle gives the one-button box. Back to login and a server logout come
// before all that: in the last case the stored 1 has no effect, and time, client and heartbeat
// stay as they were.
TEST_F(MainConnection, ALossShowsTheBoxOfItsCase) {
    const std::string off = kOfflineBox;
    const std::string forced = kForcedBox;
    const LossCase cases[] = {
        {"out of battle", true, false, 0, false, false, false, off + " in MainCenterRoot", 0, 1, 0},
        {"no anchor between scenes", false, false, 0, false, false, false, off, 0, 1, 0},
        {"battle, no forced return", true, true, 0, false, false, false, off + " in MainCenterRoot",
         0, 1, 0},
        {"battle, forced return", true, true, 1, false, false, false, forced + " in MainCenterRoot",
         0, 1, 0},
        {"battle check fails", true, true, 0, true, false, false, forced + " in MainCenterRoot", 0,
         1, 1},
        {"back to login chosen", true, false, 0, false, true, false, "none", 1, 0, 0},
        {"logged out by the server", true, true, 1, false, false, true, "none", 1, 0, 0},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Main's flags are static and would carry over from case to case; the new client below
        // starts its count of closes at zero.
        resetClientState();
        log.clear();
        Main::globalData()->tcpClient = Ref<TcpClientLink>(make<FakeTcpClient>());
        engine.clock().setTimeScale(1.0);
        Ref<Node> root = c.anchor ? anchor() : Ref<Node>();
        Ref<FakeScriptBehaviour> b = c.inBattle ? battle(c.forceBack) : nullptr;
        if (c.battleFails) {
            b->failCalls = true;
            // The hook of this case would store 0. The forced box shows that the 1 stored here
            // outlives the failed call, which adds one error line.
            Main::globalData()->SetInt(u"ForceBack2Login", 1);
        }
        Main::isClickBackToLogin = c.backToLogin;
        Main::isLoggedOutByServer = c.loggedOut;
        Main::heartbeatInterval = 10.0f;
        Main::isConnectionLost = true;

        engine.runFrames(1, 0.1);
        EXPECT_EQ(box(), c.box);
        EXPECT_EQ(timeScale(), c.timeScale);
        EXPECT_EQ(client().closes, c.closes);
        EXPECT_FALSE(Main::isConnectionLost);
        EXPECT_EQ(errorCount(), c.errorLines);
        const bool handled = c.closes > 0;
        EXPECT_EQ(Main::heartbeatInterval, handled ? -1.0f : 10.0f);
        // Reset to 0 when handled, else far below; then this frame's 0.1 s.
        if (handled)
            EXPECT_NEAR(Main::idleSeconds, 0.1, 1e-9);
        else
            EXPECT_LT(Main::idleSeconds, -1e9);
        engine.runFrames(1, 0.1);
        // The next case looks its nodes up by the same names, so this one's must be gone first.
        // Destroying takes effect with the frame that follows.
        if (root) engine.world().destroy(*root);
        if (b) engine.world().destroy(*b->node());
        Main::CloseMessageBox();
        engine.runFrames(1, 0.1);
    }
}

TEST_F(MainConnection, ALossHidesTheMaskAndStopsItsTimeOut) {
    anchor();
    Main::ShowWaiting(5.0f, true);
    Ref<Node> mask = Main::goWaitting;
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    EXPECT_EQ(Main::goWaitting, nullptr);
    EXPECT_FALSE(mask->alive());
    EXPECT_EQ(client().closes, 1);
}

TEST_F(MainConnection, ASecondLossReplacesTheBox) {
    anchor();
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    Ref<Node> first = Main::messageBoxGo;
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(first->alive());
    EXPECT_TRUE(Main::messageBoxGo->alive());
    EXPECT_EQ(box(), std::string(kOfflineBox) + " in MainCenterRoot");
}

// ---- Reconnect ----------------------------------------------------------------------------------

TEST_F(MainConnection, AReconnectLogsInAgainAndResendsOnceSynced) {
    anchor();
    loseAndReconnect();
    ASSERT_EQ(FakeTcpClient::made.size(), 1u);
    FakeTcpClient& fresh = *FakeTcpClient::made[0];
    EXPECT_EQ(&client(), &fresh);
    EXPECT_EQ(fresh.connects, 1);
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_TRUE(Main::isReconnecting);
    EXPECT_TRUE(LoadingState::waittingDataSynFromServer);
    ASSERT_NE(Main::goWaitting, nullptr);
    EXPECT_EQ(box(), "none");
    // The mask gets no time-out here; the reconnect watch counts its own waits and decides when to
    // give up.
    EXPECT_EQ(test::FakePanelWait::fTimeout, -1.0f);

    // Without the key the watch does not go on to loadCsv or the login.
    engine.runFrames(5, 0.1);
    EXPECT_TRUE(processNetwork->calls.empty());
    fresh.keyArrives();
    takeEvents();
    engine.runFrames(1, 0.1);
    EXPECT_EQ(processNetwork->calls, Lines{"loadCsv()"});
    Lines seen = takeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "LoginGameServer"), seen.end());

    engine.runFrames(50, 0.1);
    EXPECT_TRUE(Main::isReconnecting);
    // The scripts clear the flag once the player data has arrived.
    LoadingState::waittingDataSynFromServer = false;
    Main::isClickBackToLogin = true;
    engine.runFrames(1, 0.1);
    seen = takeEvents();
    const auto at = std::find(seen.begin(), seen.end(), "ReSendOldQueue");
    ASSERT_NE(at, seen.end());
    EXPECT_EQ(*(at + 1), "ResendLastCommand");
    EXPECT_FALSE(Main::isReconnecting);
    EXPECT_FALSE(Main::isClickBackToLogin);
    // Out of battle the heartbeat settings are left alone.
    EXPECT_EQ(Main::heartbeatInterval, -1.0f);
}

TEST_F(MainConnection, TheConnectWaitGivesUpAfterAHundredWaits) {
    anchor();
    loseAndReconnect();
    Ref<Node> mask = Main::goWaitting;
    // Each frame of 0.1 s makes one wait, so the hundredth frame, after 10 s, ends the watch.
    const int frames = framesUntil([] { return !Main::isReconnecting; }, 200);
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(box(), std::string(kOfflineBox) + " in MainCenterRoot");
    EXPECT_EQ(timeScale(), 0.0);
    // client() is now the reconnect's own client, so this close comes from giving up and not from
    // the first loss.
    EXPECT_EQ(client().closes, 1);
    EXPECT_EQ(Main::goWaitting, nullptr);
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(mask->alive());
}

TEST_F(MainConnection, TheSyncWaitShowsTheBoxEveryThreeHundredWaitsAndGoesOn) {
    anchor();
    loseAndReconnect();
    engine.runFrames(1, 0.1);
    // Once the key is in, the watch moves from the connect wait to the sync wait, which has its
    // own count: the 300 frames below start after loadCsv.
    client().keyArrives();
    engine.runFrames(1, 0.1);
    ASSERT_EQ(processNetwork->calls, Lines{"loadCsv()"});
    const int frames = framesUntil([&] { return box() != "none"; }, 400);
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(timeScale(), 0.0);
    // The flag is down and the box is up, but unlike the connect wait this watch has not ended; it
    // completes further down.
    EXPECT_FALSE(Main::isReconnecting);
    // While time stands the watch waits; once it runs the sync completes it.
    takeEvents();
    LoadingState::waittingDataSynFromServer = false;
    // The sync flag is already clear, but the waits run on game time, so ten frames at scale 0
    // change nothing. One frame after time starts again is enough.
    engine.runFrames(10, 0.1);
    const Lines standing = takeEvents();
    EXPECT_EQ(std::find(standing.begin(), standing.end(), "ReSendOldQueue"), standing.end());
    engine.clock().setTimeScale(1.0);
    engine.runFrames(1, 0.1);
    const Lines seen = takeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "ReSendOldQueue"), seen.end());
}

// Between scenes there is no anchor: the box still shows, since game time
// has stopped and only the box can start it again.
TEST_F(MainConnection, TheReconnectBoxShowsWithoutTheAnchor) {
    Main::Reconnect();
    EXPECT_EQ(framesUntil([] { return !Main::isReconnecting; }, 200), 100);
    EXPECT_EQ(box(), kOfflineBox);
    EXPECT_EQ(timeScale(), 0.0);
}

TEST_F(MainConnection, ASecondReconnectRestartsTheWatchWithANewClient) {
    anchor();
    loseAndReconnect();
    // 60 waits are used up. Had the old watch lived on, it would give up 40 frames later; the full
    // 100 below show that the count began anew.
    engine.runFrames(60, 0.1);
    Main::Reconnect();
    ASSERT_EQ(FakeTcpClient::made.size(), 2u);
    EXPECT_EQ(FakeTcpClient::made[0]->closes, 1);
    EXPECT_EQ(framesUntil([] { return !Main::isReconnecting; }, 200), 100);
}

TEST_F(MainConnection, InBattleTheBattleScriptSpeedsUpAndTheHeartbeatIsArmed) {
    anchor();
    Ref<FakeScriptBehaviour> b = script("BattleField");
    // The click has to end at 2.0: the reconnect starts time first and calls SetSpeedUp
    // afterwards, or its own 1.0 would overwrite the script's speed.
    b->onCall = [this](FakeScriptBehaviour&) { engine.clock().setTimeScale(2.0); };
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    current<FakeMessageBox2>().clickOk();
    EXPECT_EQ(timeScale(), 2.0);
    client().keyArrives();
    // The reconnect raises this flag, so it is cleared after the click; cleared earlier it would
    // be raised again.
    LoadingState::waittingDataSynFromServer = false;
    engine.runFrames(3, 0.1);
    EXPECT_EQ(b->calls,
              (Lines{"CheckForceBack2Login()", "SetSpeedUp()", "CheckReSendPVP_Request()"}));
    EXPECT_FALSE(Main::isReconnecting);
    // In battle the finished reconnect arms the heartbeat; the loss had set the interval to -1.
    EXPECT_EQ(Main::heartbeatInterval, 10.0f);
    EXPECT_EQ(Main::heartbeatTimeout, 5.0f);
}

// Every failing script call on the way is logged and the next step runs:
// time runs, the watch ends and the reconnect flag comes down.
TEST_F(MainConnection, FailingScriptsOnTheWayNeitherStopTimeNorStickTheWatch) {
    anchor();
    Ref<FakeScriptBehaviour> b = script("BattleField");
    b->failCalls = true;
    processNetwork->failCalls = true;
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    ASSERT_EQ(timeScale(), 0.0);
    current<FakeMessageBox2>().clickOk();
    // SetSpeedUp failed, so the speed is the plain 1.0 the reconnect sets. If a script's failure
    // could end the reconnect, game time would stand at 0 with no box.
    EXPECT_EQ(timeScale(), 1.0);
    client().keyArrives();
    LoadingState::waittingDataSynFromServer = false;
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(Main::isReconnecting);
    EXPECT_EQ(Main::heartbeatInterval, 10.0f);
    // CheckForceBack2Login, SetSpeedUp, loadCsv, CheckReSendPVP_Request.
    const auto lines = errors();
    // Four lines and four names, each found at the start of a line, mean one line per failed call.
    ASSERT_EQ(lines.size(), 4u);
    for (const char* name :
         {"CheckForceBack2Login", "SetSpeedUp", "loadCsv", "CheckReSendPVP_Request"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [name](const auto& e) {
            return e.text.find(std::string("Main: the script call failed, going on: ") + name +
                               ": ") == 0;
        })) << name;
}

TEST_F(MainConnection, ABattleObjectWithoutAScriptCountsAsAFailedCall) {
    anchor();
    // A node of the right name with no script on it. The call fails before anything is stored, so
    // the box is the one with reconnect.
    node("BattleField");
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    EXPECT_EQ(box(), std::string(kOfflineBox) + " in MainCenterRoot");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text.rfind(
                  "Main: the script call failed, going on: CheckForceBack2Login: the object has "
                  "no script behaviour at ",
                  0),
              0u);
}

// ---- Back to login ------------------------------------------------------------------------------

TEST_F(MainConnection, BackToLoginDropsTheConnectionAndLoadsTheLoginScene) {
    anchor();
    // The new scene brings a Main of its own, which takes over as the instance once the scene has
    // loaded.
    engine.scenes().add("Login", [](engine::World& w) { w.create("Main").add<Main>(); });
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    ASSERT_EQ(timeScale(), 0.0);
    const Ref<FakeTcpClient> old(&client());
    takeEvents();
    current<FakeMessageBox2>().clickCancel();
    EXPECT_EQ(takeEvents(), (Lines{"ClearSendQueue", "Close"}));
    EXPECT_TRUE(Main::isClickBackToLogin);
    EXPECT_EQ(timeScale(), 1.0);
    // One close from the loss, one from the click. The new client is made but not connected.
    EXPECT_EQ(old->closes, 2);
    ASSERT_EQ(FakeTcpClient::made.size(), 1u);
    EXPECT_EQ(&client(), FakeTcpClient::made[0].get());
    EXPECT_EQ(client().connects, 0);
    EXPECT_TRUE(std::filesystem::exists(engine::storedSettings().file()));

    engine.runFrames(2, 0.1);
    EXPECT_EQ(engine.scenes().activeName(), "Login");
    ASSERT_NE(Main::instance(), nullptr);
    EXPECT_NE(Main::instance(), main.get());
    // While back to login is chosen a loss shows nothing and time runs.
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    EXPECT_EQ(box(), "none");
    EXPECT_EQ(timeScale(), 1.0);
}

// ---- The heartbeat ------------------------------------------------------------------------------

TEST_F(MainConnection, TheHeartbeatGoesOutEveryIntervalAndAMissingReplyIsALoss) {
    anchor();
    Main::idleSeconds = 0.0;
    Main::heartbeatInterval = 10.0f;
    Main::heartbeatTimeout = 5.0f;
    const auto heartbeats = [] {
        return std::count(test::events().begin(), test::events().end(), "Heartbeat");
    };
    // After ten frames the idle time is 10 and nothing has gone out; the eleventh frame sends.
    // Counting restarts there, so the next heartbeat leaves in frame 21.
    engine.runFrames(10, 1.0);
    EXPECT_EQ(heartbeats(), 0);
    engine.runFrames(1, 1.0);
    EXPECT_EQ(heartbeats(), 1);
    // The reply (the network stops the watch) keeps the connection.
    engine.runFrames(2, 1.0);
    // Frame 13, 2 s into the 5 s the reply may take.
    main->stopRoutines(Main::kCorHeartbeatTimeout);
    engine.runFrames(9, 1.0);
    EXPECT_EQ(heartbeats(), 2);
    EXPECT_EQ(box(), "none");
    // Sent in frame 21: no reply within 5 s closes the client in frame 26,
    // and the next frame shows the box.
    engine.runFrames(4, 1.0);
    EXPECT_EQ(client().closes, 1);
    EXPECT_EQ(box(), "none");
    engine.runFrames(1, 1.0);
    EXPECT_EQ(box(), std::string(kOfflineBox) + " in MainCenterRoot");
}

TEST_F(MainConnection, AHeartbeatDroppedByTheSyncGateArmsNoReplyWatch) {
    anchor();
    LoadingState::waittingDataSynFromServer = true;
    // The interval is reached from the start, so a heartbeat is due at once. A reply watch without
    // a sent heartbeat would close a working connection.
    Main::idleSeconds = 10.0;
    Main::heartbeatInterval = 10.0f;
    engine.runFrames(30, 1.0);
    EXPECT_EQ(main->routineCount(), 0);
    EXPECT_EQ(client().closes, 0);
    EXPECT_EQ(box(), "none");
}

TEST_F(MainConnection, NoPlayerNoHeartbeat) {
    Main::globalData()->netPlayer = nullptr;
    Main::idleSeconds = 10.0;
    Main::heartbeatInterval = 10.0f;
    engine.runFrames(3, 1.0);
    EXPECT_EQ(main->routineCount(), 0);
    EXPECT_GE(Main::idleSeconds, 13.0);
}

// ---- The escape key -----------------------------------------------------------------------------

class MainEscape : public MainConnection {
protected:
    // Frames of 1/8 s with the key held: the events after each frame.
    std::vector<Lines> hold(int frames) {
        // The key is still down when this returns; a test that goes on releases it itself.
        engine::input().setKeyDown(engine::Key::Escape, true);
        std::vector<Lines> out;
        for (int i = 0; i < frames; ++i) {
            engine.runFrames(1, 0.125);
            Lines seen = takeEvents();
            std::erase_if(seen, [](const std::string& e) {
                return e == "CheckFinish" || e == "ExecutePackets" || e == "SendToService";
            });
            // The script calls are put after the events whatever their order in the frame, so a
            // result like "QuitGame", "DoEscapeFunc()" does not prove which came first. The
            // exchange empties the list for the next frame.
            for (const std::string& c : std::exchange(processNetwork->calls, {})) seen.push_back(c);
            out.push_back(seen);
        }
        return out;
    }
    // A login panel whose close buttons sit 5 and 2 levels under their roots.
    Ref<test::FakeLoginPanel> loginPanel(bool serverListOpen, bool noticeOpen) {
        Ref<Node> panel = node("PanelVQLogin");
        auto chain = [&](const std::string& name, int depth, bool open) {
            Node* n = &engine.world().create(name + "Root", panel.get());
            // The open state is set on the root alone. For depth 5 the loop below adds 4 nodes
            // under the root and the button comes fifth; for depth 2 it adds one.
            n->setActive(open);
            for (int i = 1; i < depth; ++i) n = &engine.world().create(name + std::to_string(i), n);
            Node& button = engine.world().create(name, n);
            button.add<test::FakeButton>();
            return Ref<Node>(&button);
        };
        auto& login = panel->add<test::FakeLoginPanel>();
        login.goServerListClose = chain("ServerListClose", 5, serverListOpen);
        login.goNoticeClose = chain("NoticeClose", 2, noticeOpen);
        Main::panelVQLogin = Ref<PanelVQLoginLink>(&login);
        return Ref<test::FakeLoginPanel>(&login);
    }
};

TEST_F(MainEscape, AHeldKeyActsEveryThreeTenthsEvenWhenTheWallClockGoesBack) {
    std::vector<Lines> seen = hold(3);
    // The local clock is set back a day: the monotonic debounce holds on.
    engine.clock().setZoneOffset(-864000000000);
    const std::vector<Lines> later = hold(5);
    seen.insert(seen.end(), later.begin(), later.end());
    // At 0.125 s a frame, 0.25 s after an act is too early and 0.375 s is past 0.3, so every third
    // frame acts: 0, 3 and 6.
    const Lines act{"QuitGame", "DoEscapeFunc()"};
    EXPECT_EQ(seen, (std::vector<Lines>{act, {}, {}, act, {}, {}, act, {}}));
}

TEST_F(MainEscape, WhatTheKeyDoesFirst) {
    struct Case {
        const char* name;
        bool exitDialog;
        bool loginPanel;
        bool serverListOpen;
        bool noticeOpen;
        Lines events;
        std::string box;
    };
    // QuitGame is asked in each case, and a channel with its own dialog ends it there. The server
    // list case has the notice open too, which shows that the list is closed first and one press
    // closes one thing.
    const Case cases[] = {
        {"the channel's exit dialog", true, true, true, true, {"QuitGame"}, "none"},
        {"in game", false, false, false, false, {"QuitGame", "DoEscapeFunc()"}, "none"},
        {"server list open",
         false,
         true,
         true,
         true,
         {"QuitGame", "OnClick ServerListClose"},
         "none"},
        {"notice open", false, true, false, true, {"QuitGame", "OnClick NoticeClose"}, "none"},
        {"login screen",
         false,
         true,
         false,
         false,
         {"QuitGame"},
         "MessageBox2(|MSG_WARNING_LEAVE_GAME||) in MainCenterRoot"},
    };
    Ref<Node> root = anchor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channelHasExitDialog = c.exitDialog;
        Main::panelVQLogin = nullptr;
        Ref<test::FakeLoginPanel> panel =
            c.loginPanel ? loginPanel(c.serverListOpen, c.noticeOpen) : nullptr;
        // Clears the debounce of the case before, so the first held frame acts.
        main->mLastEscapeTime = -1.0;
        EXPECT_EQ(hold(1), std::vector<Lines>{c.events});
        EXPECT_EQ(box(), c.box);
        if (Main::messageBoxGo) {
            // The leave-game box is pushed along z after it is made; the boxes of the other tests
            // stay at the origin.
            EXPECT_EQ(Main::messageBoxGo->localPosition(), (engine::Float3{0, 0, -100000}));
        }
        Main::CloseMessageBox();
        if (panel) engine.world().destroy(*panel->node());
        engine::input().setKeyDown(engine::Key::Escape, false);
        engine.runFrames(1, 0.125);
        takeEvents();
    }
}

TEST_F(MainEscape, TheLeaveGameBoxQuitsAfterAHundredthOfASecond) {
    Ref<Node> root = anchor();
    Ref<Node> menu = node("MainMenuRoot");
    loginPanel(false, false);
    hold(1);
    engine::input().setKeyDown(engine::Key::Escape, false);
    current<FakeMessageBox2>().clickOk();
    // The menu is hidden in the click itself; the exit waits 0.01 s, which the next frame of 0.125
    // s covers.
    EXPECT_FALSE(menu->activeOwn());
    EXPECT_TRUE(takeEvents().empty());
    engine.runFrames(1, 0.125);
    EXPECT_EQ(std::count(test::events().begin(), test::events().end(), "Exit"), 1);
}

// Without the anchor no leave-game box is made, the old one is still
// closed, and nothing moves a box that is gone.
TEST_F(MainEscape, WithoutTheAnchorNoLeaveGameBox) {
    Main::ShowMessageBox(u"old");
    Ref<Node> old = Main::messageBoxGo;
    loginPanel(false, false);
    hold(1);
    EXPECT_EQ(box(), "none");
    EXPECT_FALSE(old->alive());
    // The push along z must not fall on the closed box, which was still alive when the key was
    // handled.
    EXPECT_EQ(old->localPosition(), (engine::Float3{0, 0, 0}));
}

// ---- The frame's order --------------------------------------------------------------------------

TEST_F(MainConnection, TheLateFramePumpsBeforeTheClocksAndQueues) {
    Ref<FakeScriptBehaviour> f = script("f");
    f->onCall = [](FakeScriptBehaviour&) { test::events().push_back("Delayed"); };
    // A delay of 0 still goes through the queue, so the call is recorded after the frame's network
    // work and not from this line.
    Main::DelayMemberCallIgnoreTimeScale(f.get(), u"Hit", {}, 0.0f);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(takeEvents(), (Lines{"CheckFinish", "ExecutePackets", "SendToService", "Delayed"}));
}

TEST_F(MainConnection, OnlyTheInstanceRunsTheFrameWhileTheOldMainWaitsForItsEnd) {
    anchor();
    // The second Main becomes the instance, but the first lives until the end of this frame. If
    // both ran their frame work, the counts below would be 2.
    engine.world().create("Main again").add<Main>();
    Main::isConnectionLost = true;
    engine.runFrames(1, 0.1);
    const Lines seen = takeEvents();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Close"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "CheckFinish"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ExecutePackets"), 1);
    EXPECT_FALSE(main->alive());
}

}  // namespace
}  // namespace zoka
