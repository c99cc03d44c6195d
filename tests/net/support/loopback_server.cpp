/*
 * Plays the game server for the tests on the loopback interface. One thread accepts clients one
 * after another; for each it checks the hello, sends the key packet if asked to, then decodes
 * requests, records them and answers the ids it knows. Tests call in from their own threads, so
 * the client's descriptor, the recorded requests and the counters are guarded by lock_. The coders
 * live as long as one connection, since their state follows the frames sent over it. The
 * destructor stops the thread before it closes the listening socket.
 */
#include "tests/net/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "codec/middle_filter.h"
#include "codec/packet_buff.h"

namespace zoka::test {
namespace {

// A stream may deliver fewer bytes than asked for, so it reads on until n have come. False means
// the peer closed or an error came first; out may then be partly filled.
bool readExactly(int fd, std::uint8_t* out, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::recv(fd, out, n, 0);
        if (got <= 0) return false;
        out += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

void writeAll(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL turns writing to a closed peer into an error return; without it, SIGPIPE
        // could end the test program.
        const ssize_t put = ::send(fd, data, n, MSG_NOSIGNAL);
        if (put <= 0) return;
        data += put;
        n -= static_cast<std::size_t>(put);
    }
}

std::uint32_t maskOf(const RpcMaskTable& masks, std::uint16_t id) {
    const auto it = masks.find(id);
    // An id the table does not list is coded with mask 0.
    return it == masks.end() ? 0 : it->second;
}

}  // namespace

LoopbackServer::LoopbackServer(Options options) : options_(std::move(options)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, read back below, so servers running side by side do
    // not collide.
    addr.sin_port = 0;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 4) != 0)
        throw std::runtime_error("loopback server cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run() uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // Set before the connection is dropped: the shutdown wakes the read in serve(), and run() must
    // then find the flag up and leave its loop instead of accepting again.
    stop_ = true;
    dropConnection();
    thread_.join();
    ::close(listenFd_);
}

std::size_t LoopbackServer::connections() const {
    std::lock_guard guard(lock_);
    return connections_;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard guard(lock_);
    // Returns a copy made under the lock, so the caller can go through it while the server records
    // more.
    return requests_;
}

bool LoopbackServer::keySent() const {
    std::lock_guard guard(lock_);
    return keySent_;
}

void LoopbackServer::sendRaw(const std::vector<std::uint8_t>& bytes) {
    // Held for the whole write, so bytes sent by a test cannot land in the middle of a reply. With
    // no client connected the bytes are dropped.
    std::lock_guard guard(lock_);
    if (clientFd_ >= 0) writeAll(clientFd_, bytes.data(), bytes.size());
}

void LoopbackServer::dropConnection() {
    std::lock_guard guard(lock_);
    // Shuts the socket down without closing it: the descriptor still belongs to run(), which
    // closes it once serve() has returned.
    if (clientFd_ >= 0) ::shutdown(clientFd_, SHUT_RDWR);
}

std::vector<std::uint8_t> LoopbackServer::keyPacket() {
    std::vector<std::uint8_t> frame(PacketBuff::kHeaderEnd + MiddleFilter::kKeySize);
    // The size counts the header and the key and is stored low byte first.
    frame[0] = static_cast<std::uint8_t>(frame.size());
    frame[1] = static_cast<std::uint8_t>(frame.size() >> 8);
    frame[6] = 0xFF;
    frame[7] = 0xFF;
    for (std::size_t i = 0; i < MiddleFilter::kKeySize; ++i)
        frame[PacketBuff::kHeaderEnd + i] = static_cast<std::uint8_t>(i * 37 + 11);
    return frame;
}

void LoopbackServer::run() {
    std::size_t index = 0;
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop look at stop_ again when no client comes.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Sends small replies at once instead of holding them back to be merged.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        {
            std::lock_guard guard(lock_);
            clientFd_ = fd;
            ++connections_;
            keySent_ = false;
        }
        serve(fd, index++);
        {
            std::lock_guard guard(lock_);
            // Withdrawn before the close, so sendRaw() cannot write to a descriptor number that
            // has since been given to something else.
            clientFd_ = -1;
        }
        ::close(fd);
    }
}

void LoopbackServer::serve(int fd, std::size_t index) {
    std::uint8_t hello[10];
    if (!readExactly(fd, hello, sizeof hello) || hello[0] != 0x0A) return;
    if (options_.sendKeyPacket) {
        sendRaw(keyPacket());
        // Taken only now because sendRaw() locks lock_ itself.
        std::lock_guard guard(lock_);
        keySent_ = true;
    }
    // This connection's coders: requests in, replies out.
    CoderPair coders;
    const RPCContext context;
    auto reply = [&](std::uint16_t rpcId, const std::function<void(PacketBuff&)>& args) {
        Ref<PacketBuff> b = PacketBuff::CreateInstance();
        b->WritePackHeader(rpcId, context);
        args(*b);
        // The size must be in place before the frame is coded. Replies share one coder, so they
        // are sent in the order they are coded.
        b->WritePackSize();
        MiddleFilter::EncodeFrame(*b, coders.compressHuffman, maskOf(options_.masks, rpcId));
        sendRaw(
            std::vector<std::uint8_t>(b->GetData().begin(), b->GetData().begin() + b->GetSize()));
        PacketBuff::ReleaseInstance(b);
    };
    Ref<PacketBuff> in = PacketBuff::CreateInstance();
    for (;;) {
        std::uint8_t* data = in->GetData().data();
        if (!readExactly(fd, data, 2)) break;
        // The length is stored low byte first and counts its own two bytes: 0x2C 0x01 means 300,
        // so 298 more are read. The check against kHeaderEnd also keeps length - 2 from wrapping
        // round for a length of 0 or 1.
        const std::size_t length = data[0] | (data[1] << 8);
        if (length < PacketBuff::kHeaderEnd || !readExactly(fd, data + 2, length - 2)) break;
        in->ReadPackSize();
        // The header is read before decoding because the mask is looked up by its RPC id.
        in->Read(in->header);
        const std::uint16_t id = in->header.RPCID;
        try {
            if (!MiddleFilter::DecodeFrame(*in, coders.decompressHuffman,
                                           maskOf(options_.masks, id)))
                break;
        } catch (const std::exception&) {
            // After a failed frame the coder no longer matches the client's, so the connection is
            // ended.
            break;
        }
        Request seen;
        seen.connection = index;
        seen.rpcId = id;
        RPCNetID target;
        switch (id) {
            case 2880: {
                // The arguments have to be read in the order they were sent; ip and reconnect are
                // read just to reach the ones behind them.
                std::uint32_t ip;
                std::uint8_t reconnect;
                in->Read(ip);
                in->Read(seen.text);
                in->Read(seen.password);
                in->Read(reconnect);
                in->Read(seen.acctType);
                in->Read(seen.serverId);
                in->Read(seen.uuid);
                break;
            }
            case 35595:
                in->Read(target);
                in->Read(seen.text);
                break;
            case 35037:
                in->Read(target);
                break;
            default:
                break;
        }
        {
            // Recorded before the reply goes out, so a test that has seen the reply also finds the
            // request.
            std::lock_guard guard(lock_);
            requests_.push_back(seen);
        }
        switch (id) {
            case 2880:
                reply(2566, [&](PacketBuff& b) { b.Write(options_.loginResult); });
                // The player is sent only after a login result of 0, and always behind that
                // result.
                if (options_.loginResult == 0 && options_.sendPlayerSync)
                    reply(2571, [&](PacketBuff& b) {
                        // The player's class id, the same one under which NetObject::CreateObject
                        // makes a NetPlayer.
                        b.Write(std::uint16_t{35000});
                        b.Write(options_.playerId);
                        b.Write(RPCMask{});
                        b.Write(options_.serverTime);
                    });
                break;
            case 2802:
                reply(2306, [&](PacketBuff& b) { b.Write(options_.serverTime); });
                break;
            case 35595:
                reply(39461, [&](PacketBuff& b) {
                    // The net id from the request goes back first, so the client can route the
                    // reply to the object that asked.
                    b.Write(target);
                    b.Write(std::u16string_view(
                        options_.commandReply.empty() ? seen.text : options_.commandReply));
                });
                break;
            case 35037:
                reply(38995, [&](PacketBuff& b) { b.Write(target); });
                break;
            default:
                break;
        }
    }
    PacketBuff::ReleaseInstance(in);
}

}  // namespace zoka::test
