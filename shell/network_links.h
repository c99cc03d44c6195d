#pragma once
// The network objects the store holds and replaces (back to login,
// reconnect): the game-server connection, the player object and the login
// service. The network layer sits above the shell, so the shell knows them
// only by these bases, and the network layer installs the factory that makes
// the real ones when the program starts. Without a factory the store holds
// none of them.

#include <cstdint>

#include "core/object.h"

namespace zoka {

class TcpClientLink : public Object {
    ZOKA_HOST_CLASS(TcpClientLink)

public:
    virtual bool isConnected() const = 0;
};

class PlayerLink : public Object {
    ZOKA_HOST_CLASS(PlayerLink)

public:
    virtual std::uint32_t classId() const = 0;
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

}  // namespace zoka
