#include "codec/rpc_context.h"

#include "codec/packet_buff.h"
#include "core/binder.h"

namespace zoka {

void RPCHeader::Read(PacketBuff& b) {
    b.Read(uCRC);
    b.Read(RPCID);
}

void RPCHeader::Write(PacketBuff& b) const {
    b.Write(uCRC);
    b.Write(RPCID);
}

void SessionID::Read(PacketBuff& b) {
    b.Read(serviceId);
    b.Read(socketId);
    b.Read(ticketId);
}

void SessionID::Write(PacketBuff& b) const {
    b.Write(serviceId);
    b.Write(socketId);
    b.Write(ticketId);
}

void ProcedureID::Read(PacketBuff& b) {
    b.Read(srvId);
    b.Read(subId);
}

void ProcedureID::Write(PacketBuff& b) const {
    b.Write(srvId);
    b.Write(subId);
}

void RPCContext::Read(PacketBuff& b) {
    sessionId.Read(b);
    pcdId.Read(b);
}

void RPCContext::Write(PacketBuff& b) const {
    sessionId.Write(b);
    pcdId.Write(b);
}

void RPCNetID::Read(PacketBuff& b) {
    b.Read(srvId);
    b.Read(objId);
}

void RPCNetID::Write(PacketBuff& b) const {
    b.Write(srvId);
    b.Write(objId);
}

bool RPCMask::IsUpdated(std::uint16_t bit) const noexcept {
    if (bit < 64) return (low >> bit) & 1u;
    if (bit < 128) return (high >> (bit - 64)) & 1u;
    return bit == 256;
}

void RPCMask::Read(PacketBuff& b) {
    b.Read(low);
    b.Read(high);
}

void RPCMask::Write(PacketBuff& b) const {
    b.Write(low);
    b.Write(high);
}

const HostType& RPCContext::staticType() {
    static const HostType type =
        describe<RPCContext>(u"", u"RPCContext", [](TypeBuilder<RPCContext>& b) { b.ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(RPCContext::staticType())

}  // namespace zoka
