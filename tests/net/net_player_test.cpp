// The player object's commands and results, the heartbeat, and the chat
// object's attribute.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/net_player.h"
#include "tests/net/support/net_capture.h"

namespace zoka {
namespace {

using test::NetCapture;

// Each test gets its own player under net id (2, 5) and a freshly installed capture, so tips,
// hides and queue sizes are counted from a known start.
class NetPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetCapture::install();
        player = make<NetPlayer>();
        player->m_netId = RPCNetID(2, 5);
    }
    void TearDown() override {
        // Main::goWaitting is static and may refer to a node of this fixture's engine, so it is
        // emptied before the engine member is destroyed.
        Main::goWaitting = {};
        NetCapture::uninstall();
    }

    // A received frame for the player, its cursor on the arguments after the net id.
    template <class F>
    static Ref<PacketBuff> frame(std::uint16_t rpcId, F write) {
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        // The size goes in last because it depends on what write has added. The caller hands the
        // buffer back with ReleaseInstance.
        b->WritePackHeader(rpcId, RPCContext());
        write(*b);
        b->WritePackSize();
        b->SetCursor(PacketBuff::kHeaderEnd + RPCContext::kWireSize);
        return b;
    }

    engine::Engine engine;
    Ref<NetPlayer> player;
};

TEST_F(NetPlayerTest, CommandResultsGoToTheScriptOrShowATip) {
    // A ret that is absent, zero or positive goes to the script. A negative one shows a tip ending
    // in its rounded size, so -12 gives ERROR12 and -1.6 gives ERROR2, not ERROR1. Text that is
    // cut short, empty or not an object has no code to show and gets the bare ERROR.
    const struct {
        const char16_t* json;
        bool toScript;
        const char16_t* tip;
    } cases[] = {
        {u"{\"ret\":0,\"a\":1}", true, nullptr},
        {u"{\"a\":1}", true, nullptr},
        {u"{\"ret\":3}", true, nullptr},
        {u"{\"ret\":-12}", false, u"MSG_CB_SENDCOMMAN_ERROR12"},
        {u"{\"ret\":-1.6}", false, u"MSG_CB_SENDCOMMAN_ERROR2"},
        {u"[1,2]", false, u"MSG_CB_SENDCOMMAN_ERROR"},
        {u"{\"ret\":", false, u"MSG_CB_SENDCOMMAN_ERROR"},
        {u"", false, u"MSG_CB_SENDCOMMAN_ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.json).size());
        // Installing again empties the records, since the checks below compare their whole
        // contents and not what one case added.
        NetCapture::install();
        // Starts above zero, so that the reset by Process shows.
        Main::idleSeconds = 50;
        const Ref<PacketBuff> b = frame(NetPlayer_Client::kCommandResult, [&](PacketBuff& p) {
            p.Write(std::u16string_view(c.json));
        });
        player->Process(NetPlayer_Client::kCommandResult, *b);
        PacketBuff::ReleaseInstance(b);
        EXPECT_EQ(Main::idleSeconds, 0);
        EXPECT_EQ(NetCapture::network->received.size(), c.toScript ? 1u : 0u);
        if (c.toScript) {
            EXPECT_EQ(NetCapture::network->calls[0], u"ProcessNetMessage");
            EXPECT_TRUE(NetCapture::tips.empty());
            EXPECT_TRUE(NetCapture::hides.empty());
        } else {
            EXPECT_EQ(NetCapture::tips, std::vector<std::u16string>{c.tip});
            EXPECT_EQ(NetCapture::hides, std::vector<bool>{true});
        }
    }
}

TEST_F(NetPlayerTest, ANegativeResultLogsItsCode) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    player->OnCommandResult(u"{\"ret\":-7}");
    const auto lines = capture.entries();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, engine::LogSeverity::Warning);
    EXPECT_TRUE(lines[0].text.starts_with("OnCommandResult:ret=-7 at "));
}

TEST_F(NetPlayerTest, ACommandIsKeptOnlyWhileTheWaitingMaskIsUp) {
    Main::goWaitting = Ref<engine::Node>(&engine.world().create("waiting"));
    player->SendCommand(u"{\"kept\":1}");
    ASSERT_TRUE(NetPlayer_Client::lastJson());
    EXPECT_EQ(*NetPlayer_Client::lastJson(), u"{\"kept\":1}");
    player->ResendLastCommand();
    // One entry from SendCommand and one from the resend.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 2u);

    Main::goWaitting = {};
    player->SendCommand(u"{\"free\":1}");
    EXPECT_FALSE(NetPlayer_Client::lastJson());  // the older kept one is forgotten too
    player->ResendLastCommand();
    // The third entry is the free command itself: with nothing kept, the resend adds none.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 3u);

    // A mask the engine has destroyed is no mask.
    Main::goWaitting = Ref<engine::Node>(&engine.world().create("waiting"));
    // The Ref in goWaitting stays set after the node dies, so a test for an empty Ref would still
    // take the mask to be up; alive() tells the difference once a frame has run.
    engine.world().destroy(*Main::goWaitting);
    engine.runFrames(1, 1.0 / 60);
    ASSERT_FALSE(Main::goWaitting->alive());
    player->SendCommand(u"{\"late\":1}");
    EXPECT_FALSE(NetPlayer_Client::lastJson());
}

TEST_F(NetPlayerTest, RequestsCarryTheNetIdAndResetTheIdleClock) {
    Main::idleSeconds = 9;
    EXPECT_TRUE(player->SendHeartbeat());
    EXPECT_EQ(Main::idleSeconds, 0);
    NetCapture::dataSync = true;
    EXPECT_FALSE(player->SendHeartbeat());
    EXPECT_FALSE(player->SendCommand(u"{}"));
    // Just the first heartbeat is in the queue; the two refused requests left nothing behind.
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
}

TEST_F(NetPlayerTest, TheHeartbeatReplyStopsTheTimeOutWatch) {
    Main::idleSeconds = 3;
    const Ref<PacketBuff> b = frame(NetPlayer_Client::kHeartbeat, [](PacketBuff&) {});
    player->Process(NetPlayer_Client::kHeartbeat, *b);
    player->Process(40000, *b);  // not the player's: nothing
    PacketBuff::ReleaseInstance(b);
    EXPECT_EQ(Main::idleSeconds, 0);
    // Still one after two calls, so the foreign id did not stop the watch again.
    EXPECT_EQ(NetCapture::heartbeatStops, 1);
}

TEST_F(NetPlayerTest, TheChatObjectReadsItsJsonWhenTheMaskSaysSo) {
    for (const bool withJson : {true, false}) {
        Ref<VQChat> chat = make<VQChat>();
        const Ref<PacketBuff> b = frame(VQChat_Client::kUpdate, [&](PacketBuff& p) {
            RPCMask mask;
            // jsonMask is a bit position, hence the shift. The JSON is in the frame in both
            // rounds; without its bit it is not read and json() stays empty.
            if (withJson) mask.low = 1u << VQChat_Client::jsonMask;
            p.Write(mask);
            p.Write(std::u16string_view(u"{\"say\":\"hi\"}"));
        });
        chat->Process(VQChat_Client::kUpdate, *b);
        PacketBuff::ReleaseInstance(b);
        EXPECT_EQ(chat->json(), withJson ? u"{\"say\":\"hi\"}" : u"");
    }
}

TEST_F(NetPlayerTest, TheClassIdsMakeThePlayerAndTheChat) {
    EXPECT_TRUE(refCast<NetPlayer>(NetObject::CreateObject(35000)));
    EXPECT_TRUE(refCast<VQChat>(NetObject::CreateObject(40900)));
    EXPECT_EQ(make<NetPlayer>()->classId(), 35000u);
}

}  // namespace
}  // namespace zoka
