#pragma once
// The request context written into every request: a session part and a
// procedure part, all zero at construction. Nothing in the client changes
// them; the wire form comes with the packet buffer.

#include <cstdint>

#include "core/object.h"

namespace zoka {

struct SessionID {
    std::uint8_t serviceId = 0;
    std::uint32_t socketId = 0;
    std::uint32_t ticketId = 0;
};

struct ProcedureID {
    std::uint8_t srvId = 0;
    std::uint32_t subId = 0;
};

class RPCContext final : public Object {
    ZOKA_HOST_CLASS(RPCContext)

public:
    RPCContext() = default;

    SessionID sessionId;
    ProcedureID pcdId;
};

}  // namespace zoka
