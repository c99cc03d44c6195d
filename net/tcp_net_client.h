#pragma once
// TcpNetClient: the client's one connection to the game server.
//
// Connect starts the receive thread, which connects to the store's server
// host and port (connect and send time-outs 10 s), writes the 10-byte hello and then cuts
// the incoming stream into frames for the RPC pipeline. The main thread
// queues requests through the send gate (Send) and writes them once a late
// frame (SendToService), each encoded with this connection's coder at the
// moment it is written; a request kept for a resend is kept plain, so a new
// connection encodes it afresh.
//
// Any failure (set-up, read, a broken stream, write, the network gone or
// changed) closes the client; when it is still the current connection it
// also raises Main::isConnectionLost. A replaced client never marks its
// successor lost. The two send queues are process-wide and share one lock.
//
// Threads: Connect, Send, SendToService, Close and the queue operations run
// on the main thread; the receive thread runs set-up and reads; the flags
// they share are atomics. The socket is closed when the client is
// destroyed, after its receive thread has ended.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "codec/packet_buff.h"
#include "engine/application.h"
#include "net/rpc_manager.h"
#include "shell/network_links.h"

namespace zoka {

class TcpNetClient final : public TcpClientLink {
    ZOKA_HOST_CLASS(TcpNetClient)

public:
    // The hello: 0x0A and nine zero bytes.
    static constexpr std::size_t kHelloSize = 10;
    static constexpr int kSendTimeoutMillis = 10'000;
    static constexpr int kConnectTimeoutMillis = 10'000;
    static constexpr std::size_t kReadSize = PacketBuff::BufferDefaultSize;

    TcpNetClient() = default;
    ~TcpNetClient() override;
    TcpNetClient(const TcpNetClient&) = delete;
    TcpNetClient& operator=(const TcpNetClient&) = delete;

    // Set up and not yet closed.
    bool isConnected() const noexcept override { return socketReady; }
    bool aesReady() const noexcept override { return connection_->aesReady; }

    // Starts the receive thread, unless one is running. The client becomes
    // the current connection.
    void Connect() override;
    // Ends the connection: flags cleared, socket shut down (the receive
    // thread wakes and ends). The send queues stay.
    void Close() override;

    // The send gate: queues `packetBuff` when forced or when no data sync is
    // awaited; otherwise drops it. Answers whether it was queued.
    static bool Send(Ref<PacketBuff> packetBuff, bool isSecret, bool bForce);
    // Writes the queued requests (main thread, late in each frame).
    void SendToService() override;

    // Moves the send queue to the end of the resend queue (during the data
    // sync it empties it instead).
    static void CacheSendQueue();
    // Moves the resend queue to the end of the send queue.
    static void ReSendOldQueue();
    // Empties both queues and forgets the player's kept command.
    static void ClearSendQueue();
    static std::size_t SendQueueSize();
    static std::size_t OldSendQueueSize();

    // Closes this client and puts a new, connecting one into the store.
    void Reconnect();
    // The same, named so (it shows no box).
    void ShowReconnectMSGBox();

    std::atomic<bool> socketReady{false};
    std::atomic<std::int32_t> count{0};
    std::atomic<engine::NetworkReachability> internetReachability{
        engine::NetworkReachability::NotReachable};

private:
    void readLoop(const std::shared_ptr<NetConnection>& conn);
    void Initialization();
    // A failure of this connection: close, and when it was still the
    // current one raise the lost flag (and move the send queue to the
    // resend queue when asked).
    void lose(const NetConnection* conn, bool cacheQueue);
    void setUpFailed(const std::string& text, const NetConnection* conn);
    bool writeAll(const std::uint8_t* data, std::size_t size);

    std::shared_ptr<NetConnection> connection_ = std::make_shared<NetConnection>();
    std::thread acceptMsgThread;
    std::atomic<bool> threadRunning_{false};
    std::atomic<bool> helloWritten_{false};
    std::atomic<bool> closed_{false};
    std::atomic<int> fd_{-1};
};

}  // namespace zoka
