// The RPC pipeline between the receive thread and the main thread: the
// decode thread, the key packet, routing by RPC id, the execution budget,
// and frames of a replaced connection.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "codec/ahuffman.h"
#include "engine/log.h"
#include "net/login_service.h"
#include "net/rpc_manager.h"
#include "tests/net/support/loopback_server.h"
#include "tests/net/support/net_capture.h"

namespace zoka {
namespace {

using namespace std::chrono_literals;
using test::NetCapture;

// Overriding Process keeps the bare RPC id and leaves the arguments unread, so the callbacks below
// can stay empty.
class RecordingLogin final : public LoginService_Client {
public:
    void Process(std::uint16_t rpcId, PacketBuff&) override { ids.push_back(rpcId); }
    void CB_LoginResult(std::uint16_t) override {}
    void CB_SynPlayer(Ref<NetObject>, std::uint32_t) override {}
    void CB_ReciveMessage(const std::vector<std::u16string>&,
                          const std::vector<std::uint16_t>&) override {}
    void CB_Logout(bool) override {}
    void CB_GetServiceTime(std::uint32_t) override {}
    void CB_SendChatMessage(Ref<NetGroup>) override {}
    std::vector<std::uint16_t> ids;
};

// Reads the tag that incoming() puts behind the net id, so a test can tell which frames ran and in
// what order.
class RecordingObject final : public NetObject {
public:
    void Process(std::uint16_t rpcId, PacketBuff& b) override {
        std::uint32_t tag;
        b.Read(tag);
        seen.push_back(tag);
        ids.push_back(rpcId);
        // Just over the 30 ms that ExecutePackets allows itself, so a single slow frame uses up
        // the whole budget.
        if (slow) std::this_thread::sleep_for(31ms);
    }
    bool slow = false;
    std::vector<std::uint32_t> seen;
    std::vector<std::uint16_t> ids;
};

// The test's own thread stands in for both the receive thread, through arrive(), and the main
// thread, through ExecutePackets(); decoding runs on the manager's thread in between. RPCManager
// is one instance for the whole process and its counters run on from test to test, so tests
// compare them with a value taken beforehand.
class RpcPipeline : public ::testing::Test {
protected:
    void SetUp() override {
        NetCapture::install();
        Main::globalData()->loginService = login;
        object->m_netId = kObjectId;
        // Object frames carry kObjectId and are routed by looking it up here.
        NetIdMap::instance().AddNetObject(object, kObjectId);
        // Frames are accepted for the current connection only, so this comes before any arrive().
        rpc.SetCurrent(connection);
        rpc.Start();
    }
    void TearDown() override {
        rpc.ReleaseCurrent(connection.get());
        // Frames left over are run while the recorders are still in place, so that they do not
        // reach the handlers of a later test.
        drain();
        NetIdMap::instance().Clear();
        Main::globalData()->loginService = make<LoginService>();
        NetCapture::uninstall();
    }

    // A frame as the server sends it, coded by the server's coder of this
    // connection, handed in as the receive thread hands it.
    void arrive(std::uint16_t rpcId, std::uint32_t tag, bool breakCheck = false) {
        ASSERT_TRUE(rpc.AddNetworkPacketBuff(incoming(rpcId, tag, breakCheck), connection));
    }
    Ref<PacketBuff> incoming(std::uint16_t rpcId, std::uint32_t tag, bool breakCheck = false) {
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        b->WritePackHeader(rpcId, RPCContext());
        // Ids from 35000 to 39999 address an object and carry its net id before the tag; for the
        // others the tag comes first.
        if (rpcId >= 35000 && rpcId <= 39999) b->Write(kObjectId);
        b->Write(tag);
        b->WritePackSize();
        // Coding a frame moves serverCoder on, and the receiving coder has to follow the same
        // sequence. Frames must therefore be handed in in the order they were built.
        MiddleFilter::EncodeFrame(*b, serverCoder, 0);
        // The bit is flipped after coding, so serverCoder has moved on as usual and the fault
        // shows on the receiving side alone.
        if (breakCheck) b->GetData()[3] ^= 0x40;
        Ref<PacketBuff> in = received(*b);
        PacketBuff::ReleaseInstance(b);
        return in;
    }
    static Ref<PacketBuff> received(const PacketBuff& wire) {
        Ref<PacketBuff> in = PacketBuff::CreateInstance();
        in->SetData(wire.GetData(), wire.GetSize(), wire.GetCapacity());
        in->ReadPackSize();
        return in;
    }
    void handIn(const PacketBuff& wire) {
        ASSERT_TRUE(rpc.AddNetworkPacketBuff(received(wire), connection));
    }
    // Waits until `n` more frames have been decoded, and the round is over.
    void decoded(std::int32_t before, std::int32_t n) {
        // count2 grows with each decoded frame. The wait gives up after 2000 sleeps of 1 ms, and
        // the assertion then reports the shortfall.
        for (int i = 0; i < 2000 && rpc.count2 < before + n; ++i) std::this_thread::sleep_for(1ms);
        ASSERT_GE(rpc.count2, before + n);
        std::this_thread::sleep_for(40ms);
    }
    void drain() {
        // One call may stop at its time budget with frames still queued, hence the loop; its bound
        // keeps a stuck queue from hanging the test.
        for (int i = 0; i < 50 && rpc.executeQueueSize() > 0; ++i) rpc.ExecutePackets(2.0);
    }

    const RPCNetID kObjectId{9, 4242};
    RPCManager& rpc = RPCManager::GetInstance();
    std::shared_ptr<NetConnection> connection = std::make_shared<NetConnection>();
    // New for each test, like the connection, so that both ends begin with coders in the same
    // state.
    AHuffman serverCoder;
    Ref<RecordingLogin> login = make<RecordingLogin>();
    Ref<RecordingObject> object = make<RecordingObject>();
};

TEST_F(RpcPipeline, FramesAreRoutedByTheirRpcId) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    // The ids sit on the edges of the ranges: 2001 and 2998 go to the login, 35000 and 39999 to
    // the object, while 2000, 2999 and 40953 belong to neither and give the three errors. The
    // object's ids are fifth and sixth in the list, hence the tags 5 and 6.
    const std::uint16_t ids[] = {2000, 2001, 2998, 2999, 35000, 39999, 40953};
    const std::int32_t before = rpc.count2;
    std::uint32_t tag = 0;
    for (std::uint16_t id : ids) arrive(id, ++tag);
    decoded(before, 7);
    rpc.ExecutePackets(2.0);
    EXPECT_EQ(login->ids, (std::vector<std::uint16_t>{2001, 2998}));
    EXPECT_EQ(object->ids, (std::vector<std::uint16_t>{35000, 39999}));
    EXPECT_EQ(object->seen, (std::vector<std::uint32_t>{5, 6}));
    std::size_t errors = 0;
    for (const auto& e : capture.entries()) errors += e.text == "DoProcess Error";
    EXPECT_EQ(errors, 3u);
}

TEST_F(RpcPipeline, AnObjectTheMapDoesNotHoldIsWarnedAndSkipped) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    // The frame still names kObjectId, but the lookup now finds nothing.
    NetIdMap::instance().Clear();
    const std::int32_t before = rpc.count2;
    arrive(36001, 1);
    decoded(before, 1);
    rpc.ExecutePackets(2.0);
    EXPECT_TRUE(object->ids.empty());
    bool warned = false;
    for (const auto& e : capture.entries())
        warned |= e.text.starts_with("Warning:not find obj in the m_netIdMap,rpcID=36001 at ");
    EXPECT_TRUE(warned);
}

TEST_F(RpcPipeline, ALateFrameStopsAfterTheFrameThatPassesThirtyMilliseconds) {
    object->slow = true;
    const std::int32_t before = rpc.count2;
    for (std::uint32_t tag = 1; tag <= 3; ++tag) arrive(36000, tag);
    decoded(before, 3);
    rpc.ExecutePackets(2.0);
    // The budget is checked after a frame has run: frame 1 takes 31 ms and ends the call, leaving
    // two. Each further call runs one more, so even slow frames make progress.
    EXPECT_EQ(object->seen, std::vector<std::uint32_t>{1});
    EXPECT_EQ(rpc.executeQueueSize(), 2u);
    rpc.ExecutePackets(2.0);
    rpc.ExecutePackets(2.0);
    EXPECT_EQ(object->seen, (std::vector<std::uint32_t>{1, 2, 3}));
}

// The receive coder has then missed the server's symbols for good: the
// frames after it cannot be read either, and the connection is lost once.
TEST_F(RpcPipeline, AFrameFailingItsCheckNeverReachesItsHandlerAndLosesTheConnection) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    Main::isConnectionLost = false;
    const std::int32_t before = rpc.count2;
    // Only the first frame is damaged. The other two are intact, but they were coded after symbols
    // that the receiver has not taken in, so they count as out of step: one failed check, two
    // frames refused, one loss reported.
    arrive(36000, 1, true);
    arrive(36000, 2);
    arrive(36000, 3);
    decoded(before, 3);
    rpc.ExecutePackets(2.0);
    EXPECT_TRUE(object->seen.empty());
    EXPECT_EQ(rpc.executeQueueSize(), 0u);
    EXPECT_TRUE(connection->coders->decompressHuffman.IsBroken());
    // Reads the flag and lowers it in one step, so the loss does not carry over into later tests.
    EXPECT_TRUE(Main::isConnectionLost.exchange(false));
    std::size_t checks = 0, outOfStep = 0, losses = 0;
    for (const auto& e : capture.entries()) {
        checks += e.text == "Valid CRC failed";
        outOfStep += e.text.starts_with("coder out of step after a failed frame");
        losses += e.text.starts_with("DecodeLoop:the receive coder is out of step");
    }
    EXPECT_EQ(checks, 1u);
    EXPECT_EQ(outOfStep, 2u);
    EXPECT_EQ(losses, 1u);
}

// A flooding server holds its receive thread, in 50 ms steps, while more
// than a hundred frames wait for the decode thread.
TEST_F(RpcPipeline, AFloodHoldsTheReceiveThreadWhileMoreThanAHundredFramesWait) {
    // With the decode thread stopped nothing leaves the queue, so the number waiting is exact.
    rpc.Stop();
    const std::int32_t before = rpc.count1;
    // The hold starts above kMaxQueuedFrames, not at it: with a limit of 100, frame 101 still gets
    // in and frame 102 has to wait.
    for (std::uint32_t tag = 1; tag <= RPCManager::kMaxQueuedFrames + 1; ++tag) arrive(36000, tag);
    EXPECT_EQ(rpc.count1, before + 101);
    std::atomic<bool> added{false};
    std::thread receiver(
        [&, last = incoming(36000, 102)] { added = rpc.AddNetworkPacketBuff(last, connection); });
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(added);
    EXPECT_EQ(rpc.count1, before + 101);
    rpc.Start();
    receiver.join();
    EXPECT_TRUE(added);
    for (int i = 0; i < 1000 && object->seen.size() < 102; ++i) {
        rpc.ExecutePackets(2.0);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(object->seen.size(), 102u);
    EXPECT_EQ(object->seen.back(), 102u);
}

// Frames decoded and not yet run hold the decode thread in turn, so a flood
// is held at two hundred or so frames while the main thread runs none.
TEST_F(RpcPipeline, AFloodWaitsWhileItsDecodedFramesAreNotRun) {
    constexpr std::uint32_t kFrames = 400;
    std::vector<Ref<PacketBuff>> flood;
    // Coded in advance and on one thread, since serverCoder must see the frames in the order they
    // are sent.
    for (std::uint32_t tag = 1; tag <= kFrames; ++tag) flood.push_back(incoming(36000, tag));
    const std::int32_t received = rpc.count1, decodedBefore = rpc.count2;
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        for (Ref<PacketBuff>& b : flood) rpc.AddNetworkPacketBuff(std::move(b), connection);
        done = true;
    });
    std::this_thread::sleep_for(300ms);
    // With a limit of 100 this is 201 decoded frames. At most 101 more can wait undecoded, so no
    // more than 302 of the 400 are taken in and the receiver must still be waiting.
    const std::size_t most = 2 * RPCManager::kMaxQueuedFrames + 1;
    EXPECT_FALSE(done);
    EXPECT_LE(static_cast<std::size_t>(rpc.count2 - decodedBefore), most);
    EXPECT_LE(static_cast<std::size_t>(rpc.count1 - received), most + 101);
    for (int i = 0; i < 1000 && object->seen.size() < kFrames; ++i) {
        rpc.ExecutePackets(2.0);
        std::this_thread::sleep_for(5ms);
    }
    receiver.join();
    ASSERT_EQ(object->seen.size(), kFrames);
    // Tags 1 to 400 in sequence show that holding the threads neither lost nor reordered a frame.
    for (std::uint32_t i = 0; i < kFrames; ++i) ASSERT_EQ(object->seen[i], i + 1);
}

TEST_F(RpcPipeline, TheKeyPacketReadiesTheConnectionAndIsNeverExecuted) {
    Main::gPlayerConnected = false;
    const auto key = test::LoopbackServer::keyPacket();
    Ref<PacketBuff> wire = PacketBuff::CreateInstance();
    wire->SetData(key, static_cast<std::uint16_t>(key.size()), PacketBuff::BufferDefaultSize);
    const std::int32_t before = rpc.count2;
    handIn(*wire);
    PacketBuff::ReleaseInstance(wire);
    decoded(before, 1);
    EXPECT_TRUE(connection->aesReady);
    EXPECT_TRUE(Main::gPlayerConnected);
    // keyPacket() fills byte i with i * 37 + 11, so byte 1 must arrive as 48.
    EXPECT_EQ(rpc.keyData[1], static_cast<std::uint8_t>(37 + 11));
    rpc.ExecutePackets(2.0);
    EXPECT_EQ(rpc.executeQueueSize(), 0u);
    EXPECT_TRUE(login->ids.empty());
}

TEST_F(RpcPipeline, FramesOfAReplacedConnectionAreDropped) {
    auto replaced = std::make_shared<NetConnection>();
    Ref<PacketBuff> b = PacketBuff::CreateInstance();
    b->WritePackHeader(36000, RPCContext());
    b->WritePackSize();
    b->ReadPackSize();
    // The frame is well formed; it is refused because its connection was not made current.
    EXPECT_FALSE(rpc.AddNetworkPacketBuff(b, replaced));
    EXPECT_FALSE(rpc.IsCurrent(replaced.get()));
    // Releasing a connection that is not the current one must leave the current one in place, as
    // the next line checks.
    EXPECT_FALSE(rpc.ReleaseCurrent(replaced.get()));
    EXPECT_TRUE(rpc.IsCurrent(connection.get()));
}

}  // namespace
}  // namespace zoka
