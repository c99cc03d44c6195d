#pragma once
// The game-server connection. This is the shape the store needs: a client
// that starts unconnected and can be replaced by a fresh one (back to login,
// reconnect). Connecting, the receive thread and the send pump come with the
// network layer proper.

#include "core/object.h"

namespace zoka {

class TcpNetClient final : public Object {
    ZOKA_HOST_CLASS(TcpNetClient)

public:
    TcpNetClient() = default;

    // Nothing connects until told to.
    bool isConnected() const noexcept { return false; }
};

}  // namespace zoka
