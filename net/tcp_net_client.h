#pragma once
// The game-server connection. This is the shape the store needs: a client
// that starts unconnected and can be replaced by a fresh one (back to login,
// reconnect). Connecting, the receive thread and the send pump come with the
// network layer proper.

#include "shell/network_links.h"

namespace zoka {

class TcpNetClient final : public TcpClientLink {
    ZOKA_HOST_CLASS(TcpNetClient)

public:
    TcpNetClient() = default;

    // Nothing connects until told to.
    bool isConnected() const noexcept override { return false; }
};

}  // namespace zoka
