#pragma once
// RPCManager: carries received frames from a connection's receive thread to
// their handlers on the main thread.
//
//   receive thread  AddNetworkPacketBuff -> network queue
//   decode thread   every 16 ms: swaps the network pair, decodes each frame
//                   (the key packet, or decipher, expand, check), appends
//                   it to the decoded queue
//   main thread     ExecutePackets, late in each frame: takes the decoded
//                   frames and runs them, paced by the frame rate and at
//                   most 30 ms of wall clock a frame, routed by RPC id
//
// Each queue pair has its own lock, held only for an append, a swap or a
// move. Every frame carries the connection it came from; the connection
// that last called Connect is the current one, and a frame of any other
// connection is dropped before it is decoded (a replaced connection's
// coders and key are not the current ones). The key packet's effects (the
// connection's aesReady, Main::gPlayerConnected) are atomics. A frame that
// leaves the receive coder out of step (cut, corrupt, a wrong check value)
// ends the connection: the loss is raised as for a failed read, and the
// shell closes the client and offers the reconnect.
//
// The singleton and its decode thread live for the process.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "codec/middle_filter.h"
#include "codec/packet_buff.h"
#include "core/object.h"
#include "net/frame_pacer.h"

namespace zoka {

// One connection as the pipeline sees it: its receive coder and its key
// packet flag. Shared by the client, its receive thread and the frames it
// hands in.
struct NetConnection {
    std::shared_ptr<CoderPair> coders = std::make_shared<CoderPair>();
    std::atomic<bool> aesReady{false};
    // Its receive coder has missed frames: nothing more it sends can be
    // read, and the loss has been raised (decode thread only).
    bool outOfStep = false;
};

class RPCManager final : public Object {
    ZOKA_HOST_CLASS(RPCManager)

public:
    struct Frame {
        Ref<PacketBuff> buff;
        std::shared_ptr<NetConnection> connection;
    };

    // At most this many frames wait in the network queue; the receive
    // thread waits in 50 ms steps beyond it. The decode thread waits while
    // more than this many decoded frames wait to run.
    static constexpr std::size_t kMaxQueuedFrames = 100;
    static constexpr std::int64_t kExecuteBudgetMicros = 30'000;

    // The one manager, made on first use, which starts the decode thread.
    // It holds an owner of its own, so a script's reference never ends it.
    static RPCManager& GetInstance();

    // ---- Receive thread.
    // False when the connection is no longer current (the frame is dropped).
    bool AddNetworkPacketBuff(Ref<PacketBuff> packetBuff,
                              const std::shared_ptr<NetConnection>& connection);

    // ---- The current connection, set when a client connects (without
    // making the manager).
    static void SetCurrent(std::shared_ptr<NetConnection> connection);
    // Clears the current connection when it is this one; answers whether it was.
    static bool ReleaseCurrent(const NetConnection* connection);
    static bool IsCurrent(const NetConnection* connection);

    // ---- Main thread.
    // The pump with the engine's scaled frame time of this frame.
    void ExecutePackets();
    void ExecutePackets(double deltaTime);

    // ---- The decode loop's run flag: cleared when the application quits;
    // the loop ends at its next cycle. Start runs the loop again when it
    // had ended.
    std::atomic<bool> isRunning{false};
    void Start();
    // Lowers the flag and waits for the loop to end; never on the decode thread.
    void Stop();
    bool decodeLoopRunning() const noexcept { return loopRunning_.load(); }

    // Counters, for diagnostics.
    std::atomic<std::int32_t> count1{0};  // frames received
    std::atomic<std::int32_t> count2{0};  // frames decoded
    std::atomic<std::int32_t> UploadTraffic{0};
    std::atomic<std::int32_t> DownloadTraffic{0};

    // The last key packet's key bytes (decode thread only).
    MiddleFilter::KeyData keyData{};

    // Frames waiting to be executed (main thread).
    std::size_t executeQueueSize() const noexcept { return m_ExecuteQueue.size(); }

private:
    RPCManager();

    void DecodeLoop();
    // Decodes one frame; false when it is dropped.
    bool OnProcess(PacketBuff& packetBuff, NetConnection& connection);
    // After a dropped frame: a current connection whose receive coder is
    // now out of step is lost, once.
    static void loseIfOutOfStep(NetConnection& connection);
    // Routes one frame by its RPC id.
    bool DoProcess(std::uint16_t rpcId, PacketBuff& packetBuff);
    void ObjectProcess(std::uint16_t rpcId, PacketBuff& packetBuff);

    std::mutex networkLock_;
    std::deque<Frame> m_PacketBuffQueue;
    std::deque<Frame> m_ProcessQueue;  // decode thread only

    std::mutex decodedLock_;
    std::deque<Frame> m_DecodedQueue;
    std::deque<Frame> m_ExecuteQueue;  // main thread only
    std::atomic<bool> Decoding{false};
    // Frames decoded and not yet run (both queues of the decoded pair).
    std::atomic<std::size_t> waiting_{0};

    std::mutex threadLock_;
    std::thread decodeThread_;
    std::atomic<bool> loopRunning_{false};

    FramePacer pacer_;  // main thread
};

}  // namespace zoka
