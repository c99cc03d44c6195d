// The login service's callbacks: the login results and their boxes, the
// player sync, the server time, logout and chat, reached through the RPC
// frames the server sends.

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "net/login_service.h"
#include "net/net_player.h"
#include "tests/net/support/net_capture.h"

namespace zoka {
namespace {

using test::NetCapture;

// Feeds hand-built frames straight to the login service, with no socket and no decode step, and
// reads the effects from NetCapture and the static state in Main. The client is never connected;
// it is there to be closed and to queue requests.
class LoginServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetCapture::install();
        // The service is looked up after the install, and a failed check here keeps the test body
        // from running on an empty reference.
        service = refCast<LoginService>(Main::globalData()->loginService);
        ASSERT_TRUE(service);
        client = make<TcpNetClient>();
        Main::globalData()->tcpClient = client;
    }
    void TearDown() override { NetCapture::uninstall(); }

    // A received frame of `rpcId` whose arguments `write` puts, read up to
    // its first argument, as the pipeline hands it on.
    template <class F>
    void receive(std::uint16_t rpcId, F write) {
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        b->WritePackHeader(rpcId, RPCContext());
        write(*b);
        // The size goes in last, because it is not known until the arguments are written. The
        // cursor then moves back over the header and the RPC context to the first argument.
        b->WritePackSize();
        b->SetCursor(PacketBuff::kHeaderEnd + RPCContext::kWireSize);
        // An exception from the service passes on to the caller, which the short-frame test relies
        // on.
        service->Process(rpcId, *b);
        PacketBuff::ReleaseInstance(b);
    }
    void loginResult(std::uint16_t code) {
        receive(LoginService_Client::kLoginResult, [&](PacketBuff& b) { b.Write(code); });
    }

    // Declared first, so the engine is built before the two references and destroyed after them.
    engine::Engine engine;
    Ref<LoginService> service;
    Ref<TcpNetClient> client;
};

TEST_F(LoginServiceTest, RefusalsShowTheirBoxAndGoBackToTheLoginPage) {
    const struct {
        std::uint16_t code;
        const char16_t* box;  // none: no box
        bool hides, backToLogin, logsOut;
    } cases[] = {
        {1, nullptr, true, true, true},
        {2, u"MSG_CHAR_LOGIN_FAIL", true, true, false},
        {3, u"MSG_CHAR_LOGIN_FAIL", true, true, false},
        {15, u"MSG_LOGIN_ACCOUNT_BANNED", true, true, false},
        {100, u"MSG_AntiAddiction_LoginResult_ConnectFaild", true, true, false},
        {101, u"MSG_AntiAddiction_LoginResult_Faild", true, true, false},
        {102, u"MSG_AntiAddiction_LoginResult_Guest_1Hour", true, true, false},
        {103, u"MSG_AntiAddiction_LoginResult_Under18_15Hour", true, true, false},
        {104, u"MSG_AntiAddiction_LoginResult_Under18_8_22", true, true, false},
        {5, nullptr, false, false, false},
        {12, nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        // Each case needs fresh state: the counts below are exact, and codes 5 and 12 expect
        // isClickBackToLogin to be false right after cases that set it.
        NetCapture::install();
        Main::globalData()->tcpClient = client;
        // Closing the client forgets the network it last saw.
        client->internetReachability = engine::NetworkReachability::ViaLocalNetwork;
        loginResult(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(client->internetReachability == engine::NetworkReachability::NotReachable,
                  c.backToLogin);
        if (c.box) {
            ASSERT_EQ(NetCapture::boxes.size(), 1u);
            EXPECT_EQ(NetCapture::boxes[0], c.box);
            // Confirming the box is what leads back to the login page; until then the refusal has
            // just closed the client and shown the text.
            NetCapture::confirm();
            EXPECT_EQ(NetCapture::backToLogin, 1);
        } else {
            EXPECT_TRUE(NetCapture::boxes.empty());
        }
        // A refusal hides once, with true as the argument. An unhandled code must make no such
        // call at all, hence the empty list.
        EXPECT_EQ(NetCapture::hides, c.hides ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(Main::isClickBackToLogin, c.backToLogin);
        EXPECT_EQ(NetCapture::channelLogout, c.logsOut ? 1 : 0);
        // Codes 5 and 12 count as refused too, although they show nothing and leave the client
        // alone.
        EXPECT_EQ(NetCapture::refused, 1);
        EXPECT_EQ(NetCapture::accepted, 0);
    }
}

TEST_F(LoginServiceTest, AnUnhandledResultLogsItTwiceAndKeepsTheConnection) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    loginResult(5);
    const auto lines = capture.entries();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].severity, engine::LogSeverity::Warning);
    EXPECT_TRUE(lines[0].text.starts_with("CB_LoginResult5 at "));
    EXPECT_EQ(lines[1].text, "CB_LoginResult:5");
}

TEST_F(LoginServiceTest, SuccessAsksTheServerTimeUnlessTheDataSyncHoldsIt) {
    for (const bool dataSync : {false, true}) {
        NetCapture::install();
        NetCapture::dataSync = dataSync;
        loginResult(0);
        // No frame runs in this test, so a request stays in the queue, where it can be counted.
        EXPECT_EQ(TcpNetClient::SendQueueSize(), dataSync ? 0u : 1u);
        EXPECT_EQ(NetCapture::accepted, 1);
        EXPECT_EQ(NetCapture::refused, 0);
        EXPECT_TRUE(NetCapture::boxes.empty());
    }
}

TEST_F(LoginServiceTest, ThePlayerSyncStoresThePlayerAndSetsTheServerTime) {
    for (const bool loginScene : {true, false}) {
        NetCapture::install();
        NetCapture::loginScene = loginScene;
        // The order on the wire is class id, net id, mask, then the server time in Unix seconds.
        // The mask is empty here and the time follows it directly.
        receive(LoginService_Client::kSynPlayer, [](PacketBuff& b) {
            b.Write(std::uint16_t{NetPlayer_Client::kClassId});
            b.Write(RPCNetID(4, 99));
            b.Write(RPCMask{});
            b.Write(std::uint32_t{1'700'000'000});
        });
        auto player = refCast<NetPlayer>(Main::globalData()->netPlayer);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->m_netId, RPCNetID(4, 99));
        // The player must be found under its net id as the same object, not as a copy.
        EXPECT_EQ(NetIdMap::instance().FindNetObject(RPCNetID(4, 99)).get(), player.get());
        EXPECT_EQ(NetCapture::hides, std::vector<bool>{loginScene});
        const std::int64_t local = DateTime::now()->ticks();
        EXPECT_LT(Main::serverTimeDiff.load(), 0);  // the server time lies before today's
        // The offset is server time minus local time, so adding it to the local clock gives the
        // server's time. This needs a machine clock later than the time sent, which falls in
        // November 2023.
        EXPECT_LT(local + Main::serverTimeDiff.load(), local);
    }
}

TEST_F(LoginServiceTest, AnUnknownClassInThePlayerSyncStoresNoPlayer) {
    receive(LoginService_Client::kSynPlayer, [](PacketBuff& b) {
        // The class id has no net id or mask after it, so the time comes next. The service must
        // take this without throwing.
        b.Write(std::uint16_t{4321});
        b.Write(std::uint32_t{1'700'000'000});
    });
    EXPECT_FALSE(Main::globalData()->netPlayer);
}

TEST_F(LoginServiceTest, TheServerTimeGivesTheClockOffset) {
    // The request is set as sent five seconds after the time the server will report. The expected
    // offset is therefore plus five seconds: send time minus server time, the opposite sign to
    // Main::serverTimeDiff.
    GlobalData::serviceTimeSentAt =
        GlobalData::UnixTimeToDateTime(1000) + 5 * GlobalData::kTicksPerSecond;
    receive(LoginService_Client::kServiceTime, [](PacketBuff& b) { b.Write(std::uint32_t{1000}); });
    EXPECT_EQ(GlobalData::serviceTimeDiff.load(), 5 * GlobalData::kTicksPerSecond);
    // The offset is static and would carry over into later tests.
    GlobalData::serviceTimeDiff = 0;
}

TEST_F(LoginServiceTest, LogoutShowsTheKickBoxWhoseConfirmQuits) {
    receive(LoginService_Client::kLogout, [](PacketBuff& b) { b.Write(std::uint8_t{1}); });
    EXPECT_TRUE(Main::isLoggedOutByServer);
    // The channel logout comes with the message itself, while quitting waits for the confirm.
    EXPECT_EQ(NetCapture::channelLogout, 1);
    ASSERT_EQ(NetCapture::boxes, std::vector<std::u16string>{u"MSG_RELOGIN_KICK"});
    NetCapture::confirm();
    EXPECT_EQ(NetCapture::quitGame, 1);
}

TEST_F(LoginServiceTest, AChatGroupGoesToTheChatHandOff) {
    receive(LoginService_Client::kSendChatMessage, [](PacketBuff& b) {
        b.Write(std::uint16_t{1});
        b.Write(RPCNetID());
        b.Write(RPCMask{});
        b.Write(std::uint16_t{0});
    });
    EXPECT_EQ(NetCapture::chatGroups, 1);
}

TEST_F(LoginServiceTest, AShortFrameFailsWithoutACallback) {
    // The frame ends where the two-byte result should start, so the read fails before either
    // callback is reached.
    EXPECT_ANY_THROW(receive(LoginService_Client::kLoginResult, [](PacketBuff&) {}));
    // Both counts start at zero and only go up, so a sum of zero means that neither callback ran.
    EXPECT_EQ(NetCapture::refused + NetCapture::accepted, 0);
}

}  // namespace
}  // namespace zoka
