#include "codec/rpc_context.h"

#include "codec/packet_buff.h"
#include "core/binder.h"
#include "core/exception.h"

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

bool RPCNetID::equals(const Object& other) const {
    const auto* id = dynamic_cast<const RPCNetID*>(&other);
    return id && Equals(*id);
}

// ---- Descriptors -------------------------------------------------------------------------------

namespace {

PacketBuff& present(const Ref<PacketBuff>& b) {
    if (!b) throwError(ErrorKind::NullReference);
    return *b;
}

// Read and Write of a record through a script's buffer.
template <class R>
void bindWire(TypeBuilder<R>& b) {
    b.method(u"Read", [](R& r, const Ref<PacketBuff>& buff) { r.Read(present(buff)); })
        .arg(u"packetBuff")
        .method(u"Write", [](const R& r, const Ref<PacketBuff>& buff) { r.Write(present(buff)); })
        .arg(u"packetBuff");
}

}  // namespace

const HostType& RPCHeader::staticType() {
    static const HostType type = describe<RPCHeader>(
        u"", u"RPCHeader",
        [](TypeBuilder<RPCHeader>& b) {
            b.ctor<>().field(u"uCRC", &RPCHeader::uCRC).field(u"RPCID", &RPCHeader::RPCID);
            bindWire(b);
        },
        TypeFlags::ValueType);
    return type;
}

const HostType& SessionID::staticType() {
    static const HostType type = describe<SessionID>(
        u"", u"SessionID",
        [](TypeBuilder<SessionID>& b) {
            b.ctor<>()
                .field(u"serviceId", &SessionID::serviceId)
                .field(u"socketId", &SessionID::socketId)
                .field(u"ticketId", &SessionID::ticketId);
            bindWire(b);
        },
        TypeFlags::ValueType);
    return type;
}

const HostType& RPCNetID::staticType() {
    static const HostType type = describe<RPCNetID>(
        u"", u"RPCNetID",
        [](TypeBuilder<RPCNetID>& b) {
            b.ctor<>()
                .ctor<std::uint8_t, std::uint32_t>()
                .args(u"serviceId", u"objectId")
                .field(u"srvId", &RPCNetID::srvId)
                .field(u"objId", &RPCNetID::objId)
                .method(u"IsValid", &RPCNetID::IsValid)
                .method(u"Equals",
                        [](const RPCNetID& id, const RPCNetID& other) { return id.Equals(other); })
                .arg(u"other")
                .method(u"Equals",
                        [](const RPCNetID& id, const Var& other) {
                            return other.object() && id.equals(*other.object());
                        })
                .arg(u"obj")
                .method(u"GetHashCode", &RPCNetID::GetHashCode);
            bindWire(b);
        },
        TypeFlags::ValueType);
    return type;
}

const HostType& RPCMask::staticType() {
    static const HostType type = describe<RPCMask>(
        u"", u"RPCMask",
        [](TypeBuilder<RPCMask>& b) {
            b.ctor<>()
                .field(u"low", &RPCMask::low)
                .field(u"high", &RPCMask::high)
                .method(u"IsUpdated", &RPCMask::IsUpdated)
                .arg(u"bit");
            bindWire(b);
        },
        TypeFlags::ValueType);
    return type;
}

const HostType& RPCContext::staticType() {
    static const HostType type =
        describe<RPCContext>(u"", u"RPCContext", [](TypeBuilder<RPCContext>& b) { b.ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(RPCHeader::staticType())
ZOKA_DESCRIBE_AT_START(SessionID::staticType())
ZOKA_DESCRIBE_AT_START(RPCNetID::staticType())
ZOKA_DESCRIBE_AT_START(RPCMask::staticType())
ZOKA_DESCRIBE_AT_START(RPCContext::staticType())

}  // namespace zoka
