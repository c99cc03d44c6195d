#pragma once
// A small game server on 127.0.0.1 for the network tests. It accepts one
// connection at a time (a reconnect is the next connection), expects the
// hello, sends the key packet, then decodes each request with its own
// coders and answers: the login (2880) with the login result and, on
// success, the player sync; the server-time request; the player's JSON
// command and heartbeat. Tests can also push raw bytes or close the
// connection, to play a broken or hostile server.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "codec/rpc_context.h"
#include "codec/rpc_masks.h"

namespace zoka::test {

class LoopbackServer {
public:
    struct Options {
        bool sendKeyPacket = true;
        // After a successful login, the player sync.
        bool sendPlayerSync = true;
        std::uint16_t loginResult = 0;
        // The reply to each JSON command; empty: the command echoed.
        std::u16string commandReply;
        RPCNetID playerId{3, 77};
        std::uint32_t serverTime = 1'700'000'000;
        RpcMaskTable masks;
    };

    struct Request {
        std::size_t connection;
        std::uint16_t rpcId;
        std::u16string text;  // the login name or the JSON command
        // The rest of a login request.
        std::u16string password;
        std::int32_t acctType = 0;
        std::int32_t serverId = 0;
        std::u16string uuid;
    };

    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::int32_t port() const noexcept { return port_; }
    // Connections accepted so far.
    std::size_t connections() const;
    std::vector<Request> requests() const;
    // Whether the current connection has been answered with the key packet.
    bool keySent() const;

    // Writes raw bytes on the current connection.
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    // Closes the current connection from the server's side.
    void dropConnection();

    // The key packet's frame.
    static std::vector<std::uint8_t> keyPacket();

private:
    void run();
    void serve(int fd, std::size_t index);

    Options options_;
    int listenFd_ = -1;
    std::int32_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    int clientFd_ = -1;
    std::size_t connections_ = 0;
    bool keySent_ = false;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace zoka::test
