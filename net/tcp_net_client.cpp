/*
 * Runs a blocking TCP connection on two threads: a receive thread connects, writes the hello and
 * feeds what it reads to the RPC pipeline, while SendToService encodes and writes queued requests.
 * Requests wait in two process-wide queues, one to send and one kept for a resend, so they outlast
 * the client that accepted them. Failures end in lose, which closes the client and marks the
 * connection lost only if it was still the current one. Closing merely shuts the socket down; the
 * descriptor is closed after the receive thread has been joined, in the destructor or the next
 * Connect.
 */
#include "net/tcp_net_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "codec/middle_filter.h"
#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "net/frame_splitter.h"
#include "net/net_player.h"
#include "net/shell_hooks.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

// A failure of the socket, with the platform's text.
struct IOFailure {
    std::string text;
};

// The lock covers both queues because buffers move between them, and the receive thread moves them
// too when a read fails.
struct SendQueues {
    std::mutex lock;
    std::deque<Ref<PacketBuff>> m_SendQueue;
    std::deque<Ref<PacketBuff>> m_OldSendQueue;
};

SendQueues& queues() {
    static SendQueues q;
    return q;
}

bool waitingDataSync() {
    const auto hook = netShellHooks().waitingDataSync;
    return hook && hook();
}

// The caller holds the queue lock. Buffers go back through ReleaseInstance before the references
// are dropped.
void releaseAll(std::deque<Ref<PacketBuff>>& q) {
    for (const Ref<PacketBuff>& b : q) PacketBuff::ReleaseInstance(b);
    q.clear();
}

// Reads errno, so call it straight after the failing call, before anything else can overwrite the
// value.
std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// A HostError carries its message as UTF-16, which is converted here; other exceptions give their
// what() text.
std::string failureText(const std::exception& e) {
    if (const auto* host = dynamic_cast<const HostError*>(&e))
        return "Exception:" + utf16ToUtf8(host->message());
    return std::string("Exception:") + e.what();
}

const char* reachabilityName(engine::NetworkReachability r) {
    switch (r) {
        case engine::NetworkReachability::NotReachable:
            return "NotReachable";
        case engine::NetworkReachability::ViaCarrierData:
            return "ReachableViaCarrierDataNetwork";
        case engine::NetworkReachability::ViaLocalNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the three enumerators.
    return "NotReachable";
}

// Connects by host name and port, trying each address the look-up gives,
// for at most kConnectTimeoutMillis each; gives up as soon as `closed` is
// raised, so a client closed while it connects never holds up its owner.
int connectTo(const std::string& host, std::int32_t port, const std::atomic<bool>& closed) {
    // AF_UNSPEC lets the look-up give both IPv4 and IPv6 addresses, and the loop below tries them
    // in the order given.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // getaddrinfo reports through its return code, so the text comes from gai_strerror and not
    // from errno.
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw IOFailure{"host look-up failed: " + std::string(gai_strerror(rc))};
    // Holds the latest failure, so the error thrown at the end tells of the last address tried.
    std::string last = "no address";
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0 && !closed; a = a->ai_next) {
        // Non-blocking, so that connect returns at once with EINPROGRESS and the wait can be cut
        // into short polls that look at `closed`.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            last = errnoText("socket");
            continue;
        }
        int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        // Each round polls for up to 100 ms. With the limit of 10,000 ms, `waited` runs 0, 100,
        // ... 9,900 for a hundred polls, and the next round gives up with ETIMEDOUT. A raised
        // `closed` takes the same way out, so it is noticed within about one poll.
        for (int waited = 0; error == EINPROGRESS; waited += 100) {
            pollfd p{fd, POLLOUT, 0};
            if (closed || waited >= TcpNetClient::kConnectTimeoutMillis) {
                error = ETIMEDOUT;
            } else if (::poll(&p, 1, 100) > 0) {
                // A writable socket only means the attempt has ended; SO_ERROR tells how. Zero
                // leaves the loop as connected, another value as that failure.
                socklen_t len = sizeof error;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
            }
        }
        // Back to blocking mode: the receive loop and writeAll count on calls that wait, and would
        // take EAGAIN for a failure.
        if (error == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            break;
        }
        // The error may have come from SO_ERROR or the time-out rather than errno, so it is put
        // there for errnoText, before close can change it.
        errno = error;
        last = errnoText("connect");
        ::close(fd);
        // A negative fd keeps the loop going to the next address and marks failure after the last.
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) throw IOFailure{last};
    return fd;
}

}  // namespace

TcpNetClient::~TcpNetClient() {
    // The flag goes up before fd_ is read, while the receive thread stores fd_ before it reads the
    // flag. Whichever comes first, either the shutdown here reaches the socket or the thread sees
    // the flag.
    closed_ = true;
    if (const int fd = fd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    // Joined before the descriptor is closed: otherwise its number could be given to another file
    // while the thread still reads from it.
    if (acceptMsgThread.joinable()) acceptMsgThread.join();
    if (const int fd = fd_.exchange(-1); fd >= 0) ::close(fd);
    RPCManager::ReleaseCurrent(connection_.get());
}

// ---- Connecting -------------------------------------------------------------------------------

void TcpNetClient::Connect() {
    if (threadRunning_) return;
    // A finished thread still counts as joinable, and assigning over a joinable std::thread ends
    // the program.
    if (acceptMsgThread.joinable()) acceptMsgThread.join();
    if (const int fd = fd_.exchange(-1); fd >= 0) ::close(fd);
    // A new object for each attempt: its address is the identity that lose compares to tell
    // whether this attempt is still the current one.
    connection_ = std::make_shared<NetConnection>();
    closed_ = false;
    helloWritten_ = false;
    RPCManager::SetCurrent(connection_);
    const Ref<GlobalData>& store = Main::globalData();
    // Host and port are copied here, on the calling thread, so the receive thread needs nothing
    // from the store.
    std::string host = utf16ToUtf8(store->serverHost);
    const std::int32_t port = store->serverPort;
    // Raised before the thread exists; set afterwards, it could overwrite the false of a thread
    // that had already ended.
    threadRunning_ = true;
    acceptMsgThread = std::thread([this, host = std::move(host), port, conn = connection_] {
        Logger::LogInfo(u"Start setupSocket");
        try {
            const int fd = connectTo(host, port, closed_);
            // Published before closed_ is tested, the other half of the order kept in the
            // destructor and Close.
            fd_ = fd;
            if (closed_) throw IOFailure{"closed while connecting"};
            // Whole seconds only: 10,000 / 1000 gives 10 s, and a remainder would be lost. A send
            // stuck for longer fails, which writeAll reports as false.
            timeval timeout{kSendTimeoutMillis / 1000, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            // Turns off Nagle's algorithm, so small requests leave at once instead of waiting for
            // earlier data to be acknowledged.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            Initialization();
            std::array<std::uint8_t, kHelloSize> hello{};
            hello[0] = 0x0A;
            if (!writeAll(hello.data(), hello.size())) throw IOFailure{errnoText("hello")};
            // Raised only after the whole hello is out. SendToService tests it besides
            // socketReady, which is already true by now, so no request can get ahead of the hello.
            helloWritten_ = true;
            Logger::LogInfo(u"ReceiveLoop:Finish setupSocket");
        } catch (const IOFailure& f) {
            setUpFailed("ReceiveLoop:Socket error:" + f.text, conn.get());
        } catch (const std::exception& e) {
            setUpFailed("ReceiveLoop:Socket error:" + failureText(e), conn.get());
        }
        if (socketReady) readLoop(conn);
        threadRunning_ = false;
    });
}

// The pipeline is started before the flag goes up, so it is running by the time the read loop
// begins.
void TcpNetClient::Initialization() {
    RPCManager::GetInstance().Start();
    socketReady = true;
}

// ---- Receiving --------------------------------------------------------------------------------

void TcpNetClient::readLoop(const std::shared_ptr<NetConnection>& conn) {
    // The splitter takes a plain function with a context pointer, so the lambda cannot capture.
    // Hand carries what it needs, and each frame is handed on together with the connection it
    // arrived on.
    struct Hand {
        TcpNetClient* client;
        std::shared_ptr<NetConnection> conn;
    } hand{this, conn};
    // Local to the loop, so the unfinished tail of a broken stream is never joined to bytes of the
    // next connection.
    FrameSplitter splitter(
        [](void* context, Ref<PacketBuff> frame) {
            auto* h = static_cast<Hand*>(context);
            RPCManager::GetInstance().AddNetworkPacketBuff(std::move(frame), h->conn);
        },
        &hand);
    std::vector<std::uint8_t> scratch(kReadSize);
    std::string failure = "ReceiveLoop:Error:unknown";
    try {
        while (socketReady) {
            const ssize_t n = ::recv(fd_, scratch.data(), scratch.size(), 0);
            // Counts returns from recv, including failed and interrupted ones, not frames.
            ++count;
            if (n < 0) {
                if (errno == EINTR) continue;
                throw IOFailure{errnoText("networkStream.Read()")};
            }
            // Zero means the end of the stream: the server has finished, or this side shut the
            // socket down to wake the thread.
            if (n == 0) throw IOFailure{"networkStream.Read()zero size:"};
            splitter.Feed(
                std::span<const std::uint8_t>(scratch.data(), static_cast<std::size_t>(n)));
        }
    } catch (const IOFailure& f) {
        failure = "ReceiveLoop:Error:IOException:" + f.text;
    } catch (const std::exception& e) {
        failure = "ReceiveLoop:Error:" + failureText(e);
    }
    // A client closed on purpose ends its loop quietly.
    if (closed_) return;
    Logger::LogError(failure);
    lose(conn.get(), true);
}

// The send queue is left as it is; being process-wide, it is there for the next client to write.
void TcpNetClient::setUpFailed(const std::string& text, const NetConnection* conn) {
    if (closed_) return;
    Logger::LogError(text);
    lose(conn, false);
}

void TcpNetClient::lose(const NetConnection* conn, bool cacheQueue) {
    // Asked before Close, which gives up the current place. A replaced client stops after closing,
    // so it neither raises the lost flag nor moves requests its successor is about to send.
    const bool current = RPCManager::IsCurrent(conn);
    Close();
    if (!current) return;
    Main::isConnectionLost = true;
    if (cacheQueue) CacheSendQueue();
}

void TcpNetClient::Close() {
    // The player flag falls only if this connection was the current one, so closing an old client
    // leaves its successor's state alone.
    if (RPCManager::ReleaseCurrent(connection_.get())) Main::gPlayerConnected = false;
    connection_->aesReady = false;
    internetReachability = engine::NetworkReachability::NotReachable;
    Logger::LogInfo(u"Close......");
    socketReady = false;
    closed_ = true;
    if (const int fd = fd_.load(); fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        Logger::LogInfo(u"tcpClient close");
    }
}

// ---- Sending ----------------------------------------------------------------------------------

bool TcpNetClient::writeAll(const std::uint8_t* data, std::size_t size) {
    // A send may take only part: if 4 of the 10 hello bytes go out, the next round sends 6 from
    // data + 4. After false an unknown part may have been written, so the callers give the
    // connection up.
    const int fd = fd_;
    while (size > 0) {
        // Without MSG_NOSIGNAL a write to a broken connection would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool TcpNetClient::Send(Ref<PacketBuff> packetBuff, bool, bool bForce) {
    if (!packetBuff) return false;
    // The hook is called before the lock is taken, so its code never runs with the queues locked.
    if (!bForce && waitingDataSync()) return false;
    SendQueues& q = queues();
    std::lock_guard guard(q.lock);
    q.m_SendQueue.push_back(std::move(packetBuff));
    return true;
}

void TcpNetClient::SendToService() {
    if (!socketReady || !helloWritten_) return;
    const engine::NetworkReachability now = engine::application().internetReachability();
    if (now == engine::NetworkReachability::NotReachable) {
        // Cached here because lose is told not to. Its own caching would be skipped for a client
        // that is no longer current.
        CacheSendQueue();
        Logger::LogError(u"SendToService:NotReachable");
        lose(connection_.get(), false);
        return;
    }
    const engine::NetworkReachability was = internetReachability;
    // The first pass after a connect finds NotReachable and just records the present kind. Later a
    // change, say from carrier data to the local network, drops the connection.
    if (was != engine::NetworkReachability::NotReachable && was != now) {
        CacheSendQueue();
        Logger::LogError(std::string("SendToService:old internetReachability=") +
                         reachabilityName(was) +
                         ",but nowInternetReachability=" + reachabilityName(now));
        lose(connection_.get(), false);
        return;
    }
    internetReachability = now;

    SendQueues& q = queues();
    const std::shared_ptr<CoderPair> coders = connection_->coders;
    // One buffer serves the whole loop; each request is loaded into it and encoded there.
    Ref<PacketBuff> wire = PacketBuff::CreateInstance();
    for (;;) {
        Ref<PacketBuff> request;
        {
            // Held only while one request is taken out, so encoding and a write that may block for
            // seconds do not keep the queues locked.
            std::lock_guard guard(q.lock);
            if (q.m_SendQueue.empty()) break;
            request = std::move(q.m_SendQueue.front());
            q.m_SendQueue.pop_front();
        }
        // The request stays plain: a failed write keeps it for a resend,
        // to be encoded by the connection that writes it.
        std::string failure;
        try {
            wire->SetData(request->GetData(), request->GetSize(), request->GetCapacity());
            wire->header = request->header;
            wire->bNeedCompressAndEncrypt = true;
            MiddleFilter::EncodeFrame(*wire, coders->compressHuffman,
                                      Main::globalData()->GetRpcMask(request->header.RPCID));
            // Counts encoded bytes before the write, so a request that fails and is sent again
            // counts twice.
            RPCManager::GetInstance().UploadTraffic += wire->GetSize();
            if (!writeAll(wire->GetData().data(), wire->GetSize()))
                failure = "SendToService:IOException:" + std::string(std::strerror(errno));
        } catch (const std::exception& e) {
            failure = "SendToService:" + failureText(e);
        }
        if (!failure.empty()) {
            Logger::LogError(failure);
            {
                // The request returns to the front to keep the order: if B fails with C waiting,
                // the resend queue gets B, then C. This scope must end before CacheSendQueue,
                // which takes the same non-recursive lock.
                std::lock_guard guard(q.lock);
                q.m_SendQueue.push_front(std::move(request));
            }
            CacheSendQueue();
            lose(connection_.get(), false);
            break;
        }
        PacketBuff::ReleaseInstance(request);
    }
    PacketBuff::ReleaseInstance(wire);
}

void TcpNetClient::CacheSendQueue() {
    SendQueues& q = queues();
    const bool drop = waitingDataSync();
    std::lock_guard guard(q.lock);
    if (drop) {
        releaseAll(q.m_SendQueue);
        return;
    }
    // Older kept requests stay ahead: [A] kept and [B, C] waiting become [A, B, C].
    for (Ref<PacketBuff>& b : q.m_SendQueue) q.m_OldSendQueue.push_back(std::move(b));
    q.m_SendQueue.clear();
}

void TcpNetClient::ReSendOldQueue() {
    SendQueues& q = queues();
    std::lock_guard guard(q.lock);
    // Requests already waiting go first: [D] waiting and [A, B] kept become [D, A, B].
    for (Ref<PacketBuff>& b : q.m_OldSendQueue) q.m_SendQueue.push_back(std::move(b));
    q.m_OldSendQueue.clear();
}

void TcpNetClient::ClearSendQueue() {
    {
        SendQueues& q = queues();
        std::lock_guard guard(q.lock);
        releaseAll(q.m_SendQueue);
        releaseAll(q.m_OldSendQueue);
    }
    NetPlayer_Client::Clear();
}

std::size_t TcpNetClient::SendQueueSize() {
    std::lock_guard guard(queues().lock);
    return queues().m_SendQueue.size();
}

std::size_t TcpNetClient::OldSendQueueSize() {
    std::lock_guard guard(queues().lock);
    return queues().m_OldSendQueue.size();
}

void TcpNetClient::Reconnect() {
    Logger::LogInfo(u"Reconnect");
    // Closing first gives up the current place before the new client takes it in Connect.
    Close();
    Ref<TcpNetClient> fresh = make<TcpNetClient>();
    // The store may have held the last reference to this client, so from here on only `fresh` is
    // used.
    Main::globalData()->tcpClient = fresh;
    fresh->Connect();
}

void TcpNetClient::ShowReconnectMSGBox() {
    Logger::LogInfo(u"ShowReconnectMSGBox");
    Reconnect();
}

const HostType& TcpNetClient::staticType() {
    // Built once, on the first call. Send is wrapped in a lambda that makes it an instance method
    // and drops its answer.
    static const HostType type =
        describe<TcpNetClient>(u"", u"TcpNetClient", [](TypeBuilder<TcpNetClient>& b) {
            b.base<TcpClientLink>()
                .ctor<>()
                .method(u"Connect", &TcpNetClient::Connect)
                .method(u"Close", &TcpNetClient::Close)
                .method(u"SendToService", &TcpNetClient::SendToService)
                .method(u"Reconnect", &TcpNetClient::Reconnect)
                .method(u"ShowReconnectMSGBox", &TcpNetClient::ShowReconnectMSGBox)
                .method(u"Send",
                        [](TcpNetClient&, const Ref<PacketBuff>& packetBuff, bool isSecret,
                           bool bForce) { TcpNetClient::Send(packetBuff, isSecret, bForce); })
                .args(u"packetBuff", u"isSecret", u"bForce")
                .staticMethod(u"ReSendOldQueue", &TcpNetClient::ReSendOldQueue)
                .staticMethod(u"ClearSendQueue", &TcpNetClient::ClearSendQueue)
                .property(u"aesReady", &TcpNetClient::aesReady)
                .property(u"socketReady", &TcpNetClient::isConnected);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(TcpNetClient::staticType())

}  // namespace zoka
