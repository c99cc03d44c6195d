#pragma once
// The network objects the store holds and replaces (back to login,
// reconnect): the game-server connection, the player object and the login
// service. The network layer sits above the shell, so the shell knows them
// only by these bases, and the network layer installs the factory that makes
// the real ones when the program starts. Without a factory the store holds
// none of them. The base objects answer as a client that never connects:
// not ready, nothing to close, connect or send.

#include <cstdint>
#include <string>

#include "codec/net_object.h"
#include "core/object.h"

namespace zoka {

class TcpClientLink : public Object {
    ZOKA_HOST_CLASS(TcpClientLink)

public:
    virtual bool isConnected() const = 0;
    // The server's key packet was processed (set by the decode thread).
    virtual bool aesReady() const { return false; }
    // Clears `Main::gPlayerConnected` and the ready flags and closes the
    // socket; safe on a client that never connected.
    virtual void Close() {}
    // Starts the receive thread, which connects and sends the hello.
    virtual void Connect() {}
    // The main-thread send pump: writes the queued requests; raises
    // `Main::isConnectionLost` when a write fails.
    virtual void SendToService() {}
};

// The player is a networked object: the server's player sync makes it.
class PlayerLink : public NetObject {
    ZOKA_HOST_CLASS(PlayerLink)

public:
    virtual std::uint32_t classId() const = 0;
    // Queues the heartbeat request and resets `Main::idleSeconds`; false
    // when the send path dropped it (only forced requests pass during the
    // data sync).
    virtual bool SendHeartbeat() { return false; }
    // Sends the kept script command again, when one is held.
    virtual void ResendLastCommand() {}
};

class LoginServiceLink : public Object {
    ZOKA_HOST_CLASS(LoginServiceLink)
};

struct NetworkFactory {
    Ref<TcpClientLink> (*tcpClient)() = nullptr;
    Ref<PlayerLink> (*player)() = nullptr;
    Ref<LoginServiceLink> (*loginService)() = nullptr;
};

// Installed once at start, before the store is made (tests install their own).
void installNetworkFactory(const NetworkFactory& factory);
const NetworkFactory& networkFactory();

// The network's static services the central behaviour calls. Without
// hooks each does nothing.
struct NetworkServices {
    // The main-thread pump of decoded packets, within its time budget.
    void (*executePackets)() = nullptr;
    // Empties the send and resend queues and forgets the player's kept command.
    void (*clearSendQueue)() = nullptr;
    // Moves the resend queue, in order, to the end of the send queue.
    void (*reSendOldQueue)() = nullptr;
    // Forgets the player's kept command.
    void (*clearPlayer)() = nullptr;
    // Lowers the decode thread's run flag (the application quits).
    void (*stopDecoding)() = nullptr;
    // The JSON text of a chat object; none for any other object.
    const std::u16string* (*chatJson)(const NetObject& object) = nullptr;
};

void installNetworkServices(const NetworkServices& services);
const NetworkServices& networkServices();

}  // namespace zoka
