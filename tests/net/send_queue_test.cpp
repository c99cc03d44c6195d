// The send gate and the two send queues.

#include <gtest/gtest.h>

#include "engine/engine.h"

#include "net/login_service.h"
#include "net/net_player.h"
#include "tests/net/support/net_capture.h"

namespace zoka {
namespace {

using test::NetCapture;

// The queues are static members of TcpNetClient and so are shared by these tests; the sizes
// expected below count on NetCapture starting each test with empty ones.
class SendQueue : public ::testing::Test {
protected:
    void SetUp() override { NetCapture::install(); }
    void TearDown() override { NetCapture::uninstall(); }

    engine::Engine engine;

    static Ref<PacketBuff> request(std::uint16_t rpcId) {
        // A frame with a header and no arguments is enough here, as the tests look at how many
        // requests are queued and not at what they say.
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        b->WritePackHeader(rpcId, RPCContext());
        b->WritePackSize();
        return b;
    }
};

TEST_F(SendQueue, DuringTheDataSyncOnlyForcedRequestsAreQueued) {
    const struct {
        // Of the four combinations one is refused: a request that is not forced while the data
        // sync runs.
        bool dataSync, forced, queued;
    } cases[] = {
        {false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        // Emptied for each case, so the size afterwards is 1 or 0 by that case alone.
        TcpNetClient::ClearSendQueue();
        NetCapture::dataSync = c.dataSync;
        EXPECT_EQ(TcpNetClient::Send(request(2802), true, c.forced), c.queued);
        EXPECT_EQ(TcpNetClient::SendQueueSize(), c.queued ? 1u : 0u);
    }
}

TEST_F(SendQueue, TheLoginIsForcedAndTheServerTimeRequestIsNot) {
    NetCapture::dataSync = true;
    EXPECT_TRUE(LoginService_Client::LoginGameServer(0, u"A_1_2", u"token", false, 60, 7, u"uuid"));
    EXPECT_FALSE(LoginService_Client::GetServiceTime());
    EXPECT_FALSE(LoginService_Client::Reconnect(u"A_1_2", u"token", 60, 7, u"uuid"));
    // The login is the one entry; the time request and the reconnect were both turned away by the
    // gate.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
}

TEST_F(SendQueue, CachingAddsTheQueueToTheKeptRequestsAndResendingPutsThemBack) {
    TcpNetClient::Send(request(1), true, false);
    TcpNetClient::CacheSendQueue();
    TcpNetClient::Send(request(2), true, false);
    TcpNetClient::Send(request(3), true, false);
    // The second caching appends: request 1 is already kept, and 2 and 3 join it to make three.
    // Replacing the kept queue would lose request 1.
    TcpNetClient::CacheSendQueue();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 3u);
    TcpNetClient::Send(request(4), true, false);
    TcpNetClient::ReSendOldQueue();
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 0u);
    // The three kept requests join request 4, which was already waiting, and do not replace it.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 4u);
}

TEST_F(SendQueue, CachingDuringTheDataSyncDropsTheQueue) {
    TcpNetClient::Send(request(1), true, false);
    NetCapture::dataSync = true;
    // While the sync runs the requests are dropped instead of kept, so a later ReSendOldQueue has
    // nothing to bring back.
    TcpNetClient::CacheSendQueue();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 0u);
}

TEST_F(SendQueue, ClearingEmptiesBothQueuesAndForgetsThePlayersCommand) {
    // A command is kept for resending only while a waiting mask is up, so the test needs one.
    Main::goWaitting = Ref<engine::Node>(&engine.world().create("waiting"));
    Ref<NetPlayer> player = make<NetPlayer>();
    player->SendCommand(u"{\"cmd\":1}");
    ASSERT_TRUE(NetPlayer_Client::lastJson());
    // Moves the command to the old queue, so that with request 2 both queues hold an entry before
    // the clear.
    TcpNetClient::CacheSendQueue();
    TcpNetClient::Send(request(2), true, false);
    TcpNetClient::ClearSendQueue();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 0u);
    EXPECT_FALSE(NetPlayer_Client::lastJson());
}

TEST_F(SendQueue, AClientThatNeverConnectedWritesNothing) {
    Ref<TcpNetClient> client = make<TcpNetClient>();
    TcpNetClient::Send(request(2), true, false);
    client->SendToService();
    // Without a connection the request stays queued, and the attempt is not reported as a lost
    // connection.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
    EXPECT_FALSE(Main::isConnectionLost);
}

}  // namespace
}  // namespace zoka
