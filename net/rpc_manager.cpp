/*
 * Moves received frames through two locked queues: the receive thread fills the first, a decode
 * thread empties it and fills the second, and the main thread runs the handlers. Whether a
 * connection is current is asked when a frame is handed in, again before it is decoded, and before
 * a loss is raised, because the client may connect anew at any moment between. A count of decoded
 * but unfinished frames links the two ends, so slow handlers hold back decoding and, through the
 * full first queue, the receive thread.
 */
#include "net/rpc_manager.h"

#include <chrono>

#include "codec/cipher.h"
#include "codec/codec_log.h"
#include "codec/net_object.h"
#include "core/binder.h"
#include "core/exception.h"
#include "engine/engine.h"
#include "net/login_service.h"
#include "net/tcp_net_client.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

using namespace std::chrono_literals;

std::uint32_t maskOf(std::uint16_t rpcId) {
    return Main::globalData()->GetRpcMask(rpcId);
}

std::u16string describe(const std::exception& e) {
    if (const auto* host = dynamic_cast<const HostError*>(&e))
        return std::u16string(host->message());
    // Each byte becomes one UTF-16 unit without any decoding, which gives the right text for ASCII
    // messages.
    const std::string_view what = e.what();
    return std::u16string(what.begin(), what.end());
}

// The current connection; never destroyed, as the decode thread is not.
struct Current {
    std::mutex lock;
    std::shared_ptr<NetConnection> connection;
};

Current& current() {
    static Current* const c = new Current();
    return *c;
}

}  // namespace

RPCManager& RPCManager::GetInstance() {
    // Never destroyed: the decode thread may still run while the process ends.
    static RPCManager* const manager = [] {
        auto* m = new RPCManager();
        // The manager's own reference, which keeps the count above zero when scripts release
        // theirs.
        m->retain();
        m->Start();
        return m;
    }();
    return *manager;
}

RPCManager::RPCManager() = default;

void RPCManager::Stop() {
    isRunning = false;
    std::lock_guard guard(threadLock_);
    // Joins with the lock held, so a Start on another thread waits until the old loop is gone. The
    // decode loop itself never takes this lock.
    if (decodeThread_.joinable()) decodeThread_.join();
}

void RPCManager::Start() {
    isRunning = true;
    std::lock_guard guard(threadLock_);
    if (loopRunning_) return;
    // A loop that has ended leaves its thread joinable, and assigning over a joinable std::thread
    // would terminate the process.
    if (decodeThread_.joinable()) decodeThread_.join();
    // Raised before the thread exists, so that a second Start right after this one finds the loop
    // running.
    loopRunning_ = true;
    decodeThread_ = std::thread([this] { DecodeLoop(); });
}

void RPCManager::SetCurrent(std::shared_ptr<NetConnection> connection) {
    Current& c = current();
    std::lock_guard guard(c.lock);
    c.connection = std::move(connection);
}

bool RPCManager::ReleaseCurrent(const NetConnection* connection) {
    Current& c = current();
    std::lock_guard guard(c.lock);
    // The comparison keeps a replaced client that closes late from clearing its successor's
    // connection.
    if (!connection || c.connection.get() != connection) return false;
    c.connection.reset();
    return true;
}

bool RPCManager::IsCurrent(const NetConnection* connection) {
    Current& c = current();
    std::lock_guard guard(c.lock);
    return connection && c.connection.get() == connection;
}

bool RPCManager::AddNetworkPacketBuff(Ref<PacketBuff> packetBuff,
                                      const std::shared_ptr<NetConnection>& connection) {
    for (;;) {
        // Asked again after every sleep, so a receive thread held up by a full queue gets away
        // within about 50 ms once its connection is replaced. It is asked before the queue lock is
        // taken, so the two locks are never nested.
        if (!IsCurrent(connection.get())) {
            PacketBuff::ReleaseInstance(packetBuff);
            return false;
        }
        {
            std::lock_guard guard(networkLock_);
            // Tested before the append: with 100 frames waiting one more still goes in, with 101
            // the thread sleeps, outside the lock, so that the decode thread can swap.
            if (m_PacketBuffQueue.size() <= kMaxQueuedFrames) {
                ++count1;
                // The size must be read before the next line moves the buffer away.
                DownloadTraffic += packetBuff->GetSize();
                m_PacketBuffQueue.push_back({std::move(packetBuff), connection});
                return true;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
}

void RPCManager::DecodeLoop() {
    while (isRunning) {
        bool work;
        {
            std::lock_guard guard(networkLock_);
            // Decoded frames the main thread has not run yet hold the
            // network queue back too, so a flood is held at both queues.
            work = !m_PacketBuffQueue.empty() && waiting_ <= kMaxQueuedFrames;
            if (work) {
                Decoding = true;
                // The process queue was cleared at the end of the last pass, so the swap takes the
                // whole backlog and leaves an empty queue, with the lock held only briefly.
                m_PacketBuffQueue.swap(m_ProcessQueue);
            }
        }
        if (work) {
            for (Frame& f : m_ProcessQueue) {
                if (!IsCurrent(f.connection.get())) {
                    PacketBuff::ReleaseInstance(f.buff);
                    continue;
                }
                if (!OnProcess(*f.buff, *f.connection)) {
                    PacketBuff::ReleaseInstance(f.buff);
                    loseIfOutOfStep(*f.connection);
                    continue;
                }
                std::lock_guard guard(decodedLock_);
                m_DecodedQueue.push_back(std::move(f));
                // Counted under the same lock as the append. The main thread cannot take the frame
                // before it is counted, so its decrement never brings the unsigned count below
                // zero.
                ++waiting_;
            }
            m_ProcessQueue.clear();
            Decoding = false;
        }
        std::this_thread::sleep_for(16ms);
    }
    loopRunning_ = false;
}

bool RPCManager::OnProcess(PacketBuff& packetBuff, NetConnection& connection) {
    // Counts every frame that reaches decoding, the key packet and the dropped ones included.
    ++count2;
    try {
        packetBuff.Read(packetBuff.header);
        const std::uint16_t rpcId = packetBuff.header.RPCID;
        if (rpcId == MiddleFilter::kKeyPacketRpcId) {
            MiddleFilter::ReadKeyPacket(packetBuff, keyData);
            NetCipher::KeyExpansion(keyData, static_cast<std::uint16_t>(keyData.size()));
            Main::gPlayerConnected = true;
            // The flags go up after the key expansion, so a thread that sees them set finds the
            // key in place.
            connection.aesReady = true;
            return false;  // applied here, never executed
        }
        if (!MiddleFilter::DecodeFrame(packetBuff, connection.coders->decompressHuffman,
                                       maskOf(rpcId))) {
            Logger::LogInfo(u"Valid CRC failed");
            return false;
        }
        // Exceptions are caught in this function because one that left the decode thread would end
        // the process; the frame is dropped instead.
        return true;
    } catch (const std::exception& e) {
        Logger::LogError(describe(e));
    }
    return false;
}

void RPCManager::loseIfOutOfStep(NetConnection& connection) {
    if (connection.outOfStep || !connection.coders->decompressHuffman.IsBroken()) return;
    // Marked before the check for the current connection: a replaced connection is marked too, but
    // raises no loss that would disturb its successor.
    connection.outOfStep = true;
    if (!IsCurrent(&connection)) return;
    Logger::LogError(u"DecodeLoop:the receive coder is out of step, the connection is lost");
    Main::isConnectionLost = true;
    TcpNetClient::CacheSendQueue();
}

void RPCManager::ExecutePackets() {
    engine::Engine* engine = engine::Engine::current();
    ExecutePackets(engine ? engine->clock().deltaTime() : 0.0);
}

void RPCManager::ExecutePackets(double dt) {
    // While a batch is being decoded its frames stay where they are until a later call; frames
    // taken earlier can still run.
    if (!Decoding) {
        std::lock_guard guard(decodedLock_);
        while (!m_DecodedQueue.empty()) {
            m_ExecuteQueue.push_back(std::move(m_DecodedQueue.front()));
            m_DecodedQueue.pop_front();
        }
    }
    // The pacer is asked first so that it sees every frame's time, even when nothing waits to run.
    if (pacer_.tick(dt) && !m_ExecuteQueue.empty()) {
        pacer_.executed();
        const auto start = std::chrono::steady_clock::now();
        // At least one frame runs, and the budget is checked only between frames. With handlers of
        // 12 ms each, the clock shows 12, 24 and 36 ms, so three run and the rest wait. A single
        // slow handler can overrun the 30 ms.
        do {
            Frame f = std::move(m_ExecuteQueue.front());
            m_ExecuteQueue.pop_front();
            try {
                DoProcess(f.buff->header.RPCID, *f.buff);
            } catch (const std::exception& e) {
                Logger::LogError(describe(e));
            }
            PacketBuff::ReleaseInstance(f.buff);
            // Reached after a throwing handler too; otherwise the count would stay too high and in
            // time stop the decoding.
            --waiting_;
        } while (!m_ExecuteQueue.empty() && std::chrono::steady_clock::now() - start <=
                                                std::chrono::microseconds(kExecuteBudgetMicros));
    }
    pacer_.done();
}

bool RPCManager::DoProcess(std::uint16_t rpcId, PacketBuff& packetBuff) {
    if (rpcId >= 2001 && rpcId <= 2998) {
        // Without a login service of this type the frame is dropped, yet the answer is still true.
        if (auto service = refCast<LoginService_Client>(Main::globalData()->loginService))
            service->Process(rpcId, packetBuff);
        return true;
    }
    if (rpcId >= 35000 && rpcId <= 39999) {
        // These frames begin with the net id of their target: 39461, a command result, goes on to
        // the player object this way, while a login id such as 2566 carries no net id.
        ObjectProcess(rpcId, packetBuff);
        return false;
    }
    Logger::LogInfo(u"DoProcess Error");
    return false;
}

void RPCManager::ObjectProcess(std::uint16_t rpcId, PacketBuff& packetBuff) {
    RPCNetID netId;
    packetBuff.Read(netId);
    // The reference keeps the object alive through its handler, even if the handler removes it
    // from the map. Reading the id has left the cursor on the first argument, where Process
    // expects it.
    const Ref<NetObject> object = NetIdMap::instance().FindNetObject(netId);
    if (!object) {
        Logger::LogWarning(withNumber(u"Warning:not find obj in the m_netIdMap,rpcID=", rpcId));
        return;
    }
    object->Process(rpcId, packetBuff);
}

const HostType& RPCManager::staticType() {
    static const HostType type =
        describe<RPCManager>(u"", u"RPCManager", [](TypeBuilder<RPCManager>& b) {
            // Writing isRunning from a script changes only the flag: false ends the loop at its
            // next cycle, but true does not bring back a loop that has ended, which takes Start.
            b.staticMethod(u"GetInstance",
                           [] { return Ref<RPCManager>(&RPCManager::GetInstance()); })
                .method(u"ExecutePackets", [](RPCManager& m) { m.ExecutePackets(); })
                .property(
                    u"isRunning", [](const RPCManager& m) { return m.isRunning.load(); },
                    [](RPCManager& m, bool running) { m.isRunning.store(running); })
                .property(u"count1", [](const RPCManager& m) { return m.count1.load(); })
                .property(u"count2", [](const RPCManager& m) { return m.count2.load(); })
                .property(u"UploadTraffic",
                          [](const RPCManager& m) { return m.UploadTraffic.load(); })
                .property(u"DownloadTraffic",
                          [](const RPCManager& m) { return m.DownloadTraffic.load(); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(RPCManager::staticType())

}  // namespace zoka
