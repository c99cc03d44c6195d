// The client against a small game server on the loopback interface: the
// key packet, the login, the player sync, a script command and the
// heartbeat, frame by frame; connection loss, reconnect and resend; and
// servers that misbehave.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "net/login_service.h"
#include "net/net_player.h"
#include "net/rpc_manager.h"
#include "tests/net/support/loopback_server.h"
#include "tests/net/support/net_capture.h"

namespace zoka {
namespace {

using test::LoopbackServer;
using test::NetCapture;

// RPC id to cipher mask, shared by the client and the test server; the two must agree or neither
// can decode the other. The ids include the login (2880), the server time (2802), the command
// (35595) and the heartbeat (35037). The masks 0 and 0xFFFFFFFF put both extremes on the wire.
const RpcMaskTable kMasks = {{2880, 0x8b3c51f7},  {2566, 0x1111},     {2571, 0x0f0f},
                             {2802, 0x88},        {2306, 0xF0F0F0F0}, {35595, 0x7777},
                             {39461, 0x13579bdf}, {35037, 0},         {38995, 0xFFFFFFFF}};

// Runs the real client, its receive thread and the decode loop against a server in the same
// process. The test thread plays the game's main thread: received calls are executed and queued
// requests written just while it runs frames, whereas connection loss can be flagged from another
// thread at any time.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        NetCapture::install();
        Ref<GlobalData> store = Main::globalData();
        // Set once: the decode thread reads the masks.
        if (store->gSecretMap.empty()) store->gSecretMap = kMasks;
        store->netPlayer = {};
        engine.addPhaseWork(engine::FramePhase::AfterLateFrame, [] {
            // Received packets run before the send, so a request queued by a handler goes out in
            // the same frame. The client is looked up each time, because a reconnect puts a new
            // one in its place.
            RPCManager::GetInstance().ExecutePackets();
            if (auto c = client()) c->SendToService();
        });
    }
    void TearDown() override {
        // The order matters: the connection closes first, then the decode loop ends, and only then
        // are the objects they work with let go. The capture goes last, since callbacks write to
        // it.
        if (auto c = client()) c->Close();
        // The decode loop ends before the test does, so nothing it uses is
        // torn down under it at exit; a connection starts it again.
        RPCManager::GetInstance().Stop();
        Main::globalData()->tcpClient = {};
        Main::globalData()->netPlayer = {};
        Main::goWaitting = {};
        NetIdMap::instance().Clear();
        NetCapture::uninstall();
    }

    static Ref<TcpNetClient> client() {
        return refCast<TcpNetClient>(Main::globalData()->tcpClient);
    }
    static bool ready() {
        const Ref<TcpNetClient> c = client();
        return c && c->aesReady();
    }
    static bool connected() {
        const Ref<TcpNetClient> c = client();
        return c && c->isConnected();
    }

    // The server is up before the client connects, and the client takes the port from it, so no
    // fixed port is needed. Calling this again replaces both the server and the client.
    void start(LoopbackServer::Options options = {}) {
        options.masks = kMasks;
        server = std::make_unique<LoopbackServer>(options);
        Ref<GlobalData> store = Main::globalData();
        store->serverHost = u"127.0.0.1";
        store->serverPort = server->port();
        store->tcpClient = make<TcpNetClient>();
        client()->Connect();
    }

    // Frames of 1/60 s until `done` holds, for at most five seconds of wall clock.
    bool frames(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the time limit, so one that already holds returns at once
        // without running a frame. The short sleep lets the socket and decode threads work between
        // frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine.runFrames(1, 1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void login() {
        ASSERT_TRUE(frames([] { return ready(); }));
        // The count is taken before the request, so the helper also works after an earlier login
        // in the same test.
        const int accepted = NetCapture::accepted;
        LoginService_Client::LoginGameServer(0x7F000001, u"A_1_2", u"token", false, 60, 7, u"uuid");
        // The player arrives by its own message, so the wait is for that and not for the login
        // result.
        ASSERT_TRUE(frames([] { return Main::globalData()->netPlayer != nullptr; }));
        EXPECT_EQ(NetCapture::accepted, accepted + 1);
    }

    std::vector<std::uint16_t> requestIds() const {
        std::vector<std::uint16_t> ids;
        for (const auto& r : server->requests()) ids.push_back(r.rpcId);
        return ids;
    }

    // The engine is declared before the server, so the server is destroyed first.
    engine::Engine engine;
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(Loopback, TheRoadFromTheKeyPacketToAScriptCommandAndTheHeartbeat) {
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    EXPECT_TRUE(Main::gPlayerConnected);
    EXPECT_TRUE(connected());
    login();
    auto player = refCast<NetPlayer>(Main::globalData()->netPlayer);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->m_netId, RPCNetID(3, 77));
    // Waiting for the time request fixes its place as second, so that the exact order of ids can
    // be compared at the end.
    ASSERT_TRUE(frames([&] { return requestIds().size() >= 2; }));  // the server time was asked

    player->SendCommand(u"{\"ret\":0,\"gold\":5}");
    ASSERT_TRUE(frames([] { return !NetCapture::network->received.empty(); }));
    EXPECT_EQ(NetCapture::network->calls, std::vector<std::u16string>{u"ProcessNetMessage"});
    const auto* table = NetCapture::network->received[0].as<Dictionary>();
    ASSERT_TRUE(table);
    // The reply's JSON must reach the script already parsed, as a table with the key "gold" and
    // not as text.
    EXPECT_TRUE(table->containsKey(Var(String::make(u"gold"))));

    Main::idleSeconds = 100;
    player->SendHeartbeat();
    ASSERT_TRUE(frames([] { return NetCapture::heartbeatStops == 1; }));
    EXPECT_EQ(requestIds(), (std::vector<std::uint16_t>{2880, 2802, 35595, 35037}));
    EXPECT_EQ(server->requests()[0].text, u"A_1_2");
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(Loopback, ANegativeResultShowsTheErrorTip) {
    LoopbackServer::Options options;
    options.commandReply = u"{\"ret\":-12}";
    start(options);
    login();
    refCast<NetPlayer>(Main::globalData()->netPlayer)->SendCommand(u"{}");
    ASSERT_TRUE(frames([] { return !NetCapture::tips.empty(); }));
    // A negative result is turned into a text key with its sign dropped, so -12 ends in ERROR12.
    // The reply must not reach the script as well.
    EXPECT_EQ(NetCapture::tips[0], u"MSG_CB_SENDCOMMAN_ERROR12");
    EXPECT_TRUE(NetCapture::network->received.empty());
}

TEST_F(Loopback, AfterTheServerClosesAReconnectResendsTheKeptRequestEncodedAnew) {
    start();
    login();
    Main::goWaitting = Ref<engine::Node>(&engine.world().create("waiting"));
    // Queued, and the connection is lost before a late frame writes it.
    refCast<NetPlayer>(Main::globalData()->netPlayer)->SendCommand(u"{\"ret\":1,\"n\":2}");
    server->dropConnection();
    // This waits without running frames, because a frame would try to write the queued command.
    // The flag has to come from the receive side alone.
    for (int i = 0; i < 5000 && !Main::isConnectionLost; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Main::isConnectionLost);
    EXPECT_FALSE(connected());
    EXPECT_FALSE(Main::gPlayerConnected);
    // The unsent request has moved from the send queue to the queue kept for a resend.
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 1u);
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);

    Main::isConnectionLost = false;
    const Ref<TcpNetClient> old = client();
    old->Reconnect();
    EXPECT_NE(client().get(), old.get());
    ASSERT_TRUE(frames([] { return ready(); }));
    // The new connection logs in before the resend, so the kept command reaches the server after
    // the login.
    LoginService_Client::LoginGameServer(0, u"A_1_2", u"token", true, 60, 7, u"uuid");
    ASSERT_TRUE(frames([] { return NetCapture::accepted == 2; }));
    TcpNetClient::ReSendOldQueue();
    ASSERT_TRUE(frames([] { return !NetCapture::network->received.empty(); }));
    const auto requests = server->requests();
    ASSERT_FALSE(requests.empty());
    // Connections are counted from zero, so 1 is the one made by the reconnect. The server can
    // read the text, which shows that the request was coded for this connection and not for the
    // lost one.
    EXPECT_EQ(requests.back().connection, 1u);
    EXPECT_EQ(requests.back().rpcId, NetPlayer_Client::kSendCommand);
    EXPECT_EQ(requests.back().text, u"{\"ret\":1,\"n\":2}");
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(Loopback, AFailedWriteKeepsThatRequestAndTheRestInOrderForAResend) {
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    auto command = [](std::u16string_view text) {
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        b->WritePackHeader(NetPlayer_Client::kSendCommand, RPCContext());
        b->Write(RPCNetID(3, 77));
        b->Write(text);
        b->WritePackSize();
        return b;
    };
    // The third of five fails: its length field no longer says its size.
    const Ref<PacketBuff> third = command(u"3");
    // The length field was written for the old size, so the buffer now claims one byte more than
    // its header says.
    third->SetSize(third->GetSize() + 1);
    for (const Ref<PacketBuff>& b :
         {command(u"1"), command(u"2"), third, command(u"4"), command(u"5")})
        TcpNetClient::Send(b, true, false);
    // A single frame tries the whole queue: "1" and "2" are written, "3" fails, and "4" and "5"
    // are held back behind it. That leaves three requests kept and none in the send queue.
    engine.runFrames(1, 1.0 / 60);
    EXPECT_TRUE(Main::isConnectionLost);
    EXPECT_FALSE(connected());
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 3u);
    // The two written requests must have been read by the server before the reconnect, or the list
    // of requests by connection below would not be certain.
    ASSERT_TRUE(frames([&] { return server->requests().size() == 2; }));

    // Mended, the kept requests go out on the next connection in their
    // order, each coded by that connection's coder.
    third->SetSize(third->GetSize() - 1);
    Main::isConnectionLost = false;
    client()->Reconnect();
    ASSERT_TRUE(frames([] { return ready(); }));
    TcpNetClient::ReSendOldQueue();
    ASSERT_TRUE(frames([&] { return server->requests().size() == 5; }));
    const auto requests = server->requests();
    const std::pair<std::size_t, std::u16string> expected[] = {
        {0, u"1"}, {0, u"2"}, {1, u"3"}, {1, u"4"}, {1, u"5"}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].connection, expected[i].first) << i;
        EXPECT_EQ(requests[i].text, expected[i].second) << i;
    }
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(Loopback, AReplacedClientNeverMarksItsSuccessorLost) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    const Ref<TcpNetClient> old = client();
    old->ShowReconnectMSGBox();  // a reconnect that shows no box
    EXPECT_NE(client().get(), old.get());
    bool logged = false;
    // The log line is the one trace of the call here, as no box appears.
    for (const auto& e : capture.entries()) logged |= e.text.starts_with("ShowReconnectMSGBox");
    EXPECT_TRUE(logged);
    ASSERT_TRUE(frames([&] { return ready() && server->connections() == 2; }));
    // Ten more frames leave time for anything late from the old client, whose end must not touch
    // the flags that now describe the new one.
    engine.runFrames(10, 1.0 / 60);
    EXPECT_FALSE(old->isConnected());
    EXPECT_TRUE(connected());
    EXPECT_TRUE(Main::gPlayerConnected);
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(Loopback, AnOldSessionEmptiesTheQueuesAndConnectsAgain) {
    LoopbackServer::Options options;
    options.loginResult = LoginService::LOGIN_OLD_SESSION;
    start(options);
    ASSERT_TRUE(frames([] { return ready(); }));
    TcpNetClient::CacheSendQueue();
    // login() does not fit here, since it waits for a player and expects an accepted result.
    LoginService_Client::LoginGameServer(0, u"A_1_2", u"token", false, 60, 7, u"uuid");
    ASSERT_TRUE(frames([&] { return server->connections() == 2 && ready(); }));
    // Unlike a refusal, this result reconnects silently, with no box shown and nothing hidden.
    EXPECT_TRUE(NetCapture::boxes.empty());
    EXPECT_TRUE(NetCapture::hides.empty());
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(Loopback, ANetworkGoneOrChangedEndsTheConnectionAndKeepsTheQueue) {
    using engine::NetworkReachability;
    for (const NetworkReachability now :
         {NetworkReachability::NotReachable, NetworkReachability::ViaCarrierData}) {
        engine::CaptureLogSink capture;
        engine::ScopedLogSink guard(capture);
        engine::application().setInternetReachability(NetworkReachability::ViaLocalNetwork);
        Main::isConnectionLost = false;
        // The queues are static and the first round leaves a kept request behind; without this the
        // count of one below would fail in the second round.
        TcpNetClient::ClearSendQueue();
        start();
        ASSERT_TRUE(frames([] { return ready(); }));
        // The change is found by comparison with the network last seen, so one frame has to pass
        // on the old network first.
        engine.runFrames(1, 1.0 / 60);  // the pump notes the network
        engine::application().setInternetReachability(now);
        // The request gives the next send something to hold on to: the pump sees the network
        // change, ends the connection and keeps the request instead of writing it.
        LoginService_Client::GetServiceTime();
        engine.runFrames(1, 1.0 / 60);
        EXPECT_TRUE(Main::isConnectionLost);
        EXPECT_FALSE(connected());
        EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 1u);
        bool logged = false;
        for (const auto& e : capture.entries())
            logged |=
                e.severity == engine::LogSeverity::Error && e.text.starts_with("SendToService:");
        EXPECT_TRUE(logged);
        // The setting is put back for the next round and for later tests.
        engine::application().setInternetReachability(NetworkReachability::ViaLocalNetwork);
        server.reset();
    }
}

TEST_F(Loopback, ARefusedConnectionIsLostWithASetUpError) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    std::int32_t port;
    {
        // A server is opened for its port number and closed again at the end of the block, so that
        // nothing listens on that port when the client connects.
        LoopbackServer gone({});
        port = gone.port();
    }
    Ref<GlobalData> store = Main::globalData();
    store->serverHost = u"127.0.0.1";
    store->serverPort = port;
    store->tcpClient = make<TcpNetClient>();
    client()->Connect();
    // Connect() does not report the refusal itself; the receive thread logs it and sets the flag,
    // so the test waits for that.
    ASSERT_TRUE(frames([] { return Main::isConnectionLost.load(); }));
    EXPECT_FALSE(connected());
    bool logged = false;
    for (const auto& e : capture.entries())
        logged |= e.severity == engine::LogSeverity::Error &&
                  e.text.starts_with("ReceiveLoop:Socket error:");
    EXPECT_TRUE(logged);
}

TEST_F(Loopback, AServerThatNeverSendsTheKeyLeavesTheCipherUnready) {
    LoopbackServer::Options options;
    options.sendKeyPacket = false;
    start(options);
    // A connection without the key counts as connected but not as ready, so isConnected() alone
    // does not mean that requests can be coded.
    ASSERT_TRUE(frames([&] { return server->connections() == 1 && connected(); }));
    engine.runFrames(30, 1.0 / 60);
    // The pause gives the receive thread real time to go wrong, which simulated frames alone would
    // not. The missing key must cause neither readiness nor a loss.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine.runFrames(5, 1.0 / 60);
    EXPECT_FALSE(ready());
    EXPECT_FALSE(Main::gPlayerConnected);
    EXPECT_FALSE(Main::isConnectionLost);
    client()->Close();  // the receive thread wakes and ends
    EXPECT_FALSE(connected());
}

TEST_F(Loopback, ABrokenLengthEndsTheConnection) {
    const std::vector<std::vector<std::uint8_t>> streams = {
        {0, 0, 1, 2, 3},                    // zero length
        {5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},  // shorter than a header
        {0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7},  // past the largest frame
    };
    for (const auto& bytes : streams) {
        engine::CaptureLogSink capture;
        engine::ScopedLogSink guard(capture);
        // The round before has set the flag, and the wait below would otherwise end at once.
        Main::isConnectionLost = false;
        start();
        ASSERT_TRUE(frames([] { return ready(); }));
        server->sendRaw(bytes);
        // The bytes are sent raw after the key packet, so the failure comes from the length and
        // not from the key exchange.
        ASSERT_TRUE(frames([] { return Main::isConnectionLost.load(); }));
        EXPECT_FALSE(connected());
        bool logged = false;
        for (const auto& e : capture.entries())
            logged |= e.severity == engine::LogSeverity::Error &&
                      e.text.starts_with("ReceiveLoop:Error:");
        EXPECT_TRUE(logged);
        // The client closes before its server goes, so the next round starts with no connection
        // open.
        client()->Close();
        server.reset();
    }
}

TEST_F(Loopback, GarbageAfterTheKeyPacketIsDroppedAndLosesTheConnection) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    std::vector<std::uint8_t> garbage(60);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 73 + 5);
    // The length field says 60, the true size, so the splitter lets the frame through and the
    // fault shows only in decoding.
    garbage[0] = 60;
    garbage[1] = 0;
    garbage[6] = 0x30;  // RPC id 39472: a net object's range
    garbage[7] = 0x9A;
    server->sendRaw(garbage);
    server->sendRaw(garbage);
    // The wait is for two error lines, one for each frame sent at the least, before the effects
    // are checked.
    ASSERT_TRUE(frames([&] {
        std::size_t errors = 0;
        for (const auto& e : capture.entries()) errors += e.severity == engine::LogSeverity::Error;
        return errors >= 2;
    }));
    engine.runFrames(3, 1.0 / 60);
    // Nothing made from the garbage may reach the script, even after more frames have run.
    EXPECT_TRUE(NetCapture::network->received.empty());
    // The receive coder has lost step with the server: the connection is
    // lost (the shell closes the client and offers the reconnect).
    EXPECT_TRUE(Main::isConnectionLost);
    bool lost = false;
    for (const auto& e : capture.entries())
        lost |= e.severity == engine::LogSeverity::Error &&
                e.text.starts_with("DecodeLoop:the receive coder is out of step");
    EXPECT_TRUE(lost);
}

TEST_F(Loopback, AStalledFrameWaitsAndCloseEndsTheWait) {
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    // The length field promises 40 bytes and five arrive, so the splitter keeps waiting. An
    // unfinished frame is neither an error nor a packet to execute, and the connection stays up.
    server->sendRaw({40, 0, 1, 2, 3});
    engine.runFrames(20, 1.0 / 60);
    EXPECT_TRUE(connected());
    EXPECT_EQ(RPCManager::GetInstance().executeQueueSize(), 0u);
    // Closing must wake the blocked receive thread; otherwise letting go of the client on the next
    // line would wait for it without end.
    client()->Close();
    Main::globalData()->tcpClient = {};  // joins the receive thread
}

TEST_F(Loopback, QuitStopsTheDecodeLoopAndAConnectionStartsItAgain) {
    RPCManager& rpc = RPCManager::GetInstance();
    // The flag only asks the loop to end, and the thread notices it later, hence the wait before a
    // new connection is made.
    rpc.isRunning = false;
    ASSERT_TRUE(frames([&] { return !rpc.decodeLoopRunning(); }));
    start();
    ASSERT_TRUE(frames([] { return ready(); }));
    EXPECT_TRUE(rpc.decodeLoopRunning());
}

}  // namespace
}  // namespace zoka
