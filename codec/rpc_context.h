#pragma once
// The small records of the RPC protocol, each of which writes and reads
// itself through a packet buffer, field by field in the order listed, in the
// wire forms of the buffer (little-endian, no length prefix):
//
//   record        fields in wire order                              bytes
//   RPCHeader     uCRC u32 (check value), RPCID u16                 6
//   SessionID     serviceId u8, socketId u32, ticketId u32          9
//   ProcedureID   srvId u8, subId u32                               5
//   RPCContext    sessionId (SessionID), pcdId (ProcedureID)        14
//   RPCNetID      srvId u8 (service), objId u32 (object)            5
//   RPCMask       low u64 (bits 0..63), high u64 (bits 64..127)     16
//
// Every record starts with all fields zero. The one request context written
// into every request is the store's; nothing in the client changes it.

#include <cstddef>
#include <cstdint>

#include "core/object.h"

namespace zoka {

class PacketBuff;

// What the packet buffer's record writers and readers take.
class IPacketBuff {
public:
    virtual void Read(PacketBuff& packetBuff) = 0;
    virtual void Write(PacketBuff& packetBuff) const = 0;

protected:
    ~IPacketBuff() = default;
};

// The header, the session, the identity and the mask are also host value
// types for scripts (kValueRecord): the buffer writes and reads them by value
// as the plain records, and a copy is a new value.
struct RPCHeader final : Object, IPacketBuff {
    ZOKA_HOST_CLASS(RPCHeader)

public:
    static constexpr bool kValueRecord = true;
    static constexpr std::size_t kWireSize = 6;
    std::uint32_t uCRC = 0;
    std::uint16_t RPCID = 0;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
};

struct SessionID final : Object, IPacketBuff {
    ZOKA_HOST_CLASS(SessionID)

public:
    static constexpr bool kValueRecord = true;
    static constexpr std::size_t kWireSize = 9;
    std::uint8_t serviceId = 0;
    std::uint32_t socketId = 0;
    std::uint32_t ticketId = 0;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
};

struct ProcedureID final : IPacketBuff {
    static constexpr std::size_t kWireSize = 5;
    std::uint8_t srvId = 0;
    std::uint32_t subId = 0;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
};

class RPCContext final : public Object, public IPacketBuff {
    ZOKA_HOST_CLASS(RPCContext)

public:
    static constexpr std::size_t kWireSize = SessionID::kWireSize + ProcedureID::kWireSize;
    RPCContext() = default;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;

    SessionID sessionId;
    ProcedureID pcdId;
};

// The identity of a networked object; equal by value, so it keys the map of
// live objects.
struct RPCNetID final : Object, IPacketBuff {
    ZOKA_HOST_CLASS(RPCNetID)

public:
    static constexpr bool kValueRecord = true;
    static constexpr std::size_t kWireSize = 5;
    std::uint8_t srvId = 0;
    std::uint32_t objId = 0;

    RPCNetID() = default;
    RPCNetID(std::uint8_t serviceId, std::uint32_t objectId) : srvId(serviceId), objId(objectId) {}

    // Both parts non-zero.
    bool IsValid() const noexcept { return srvId != 0 && objId != 0; }
    bool Equals(const RPCNetID& other) const noexcept {
        return srvId == other.srvId && objId == other.objId;
    }
    friend bool operator==(const RPCNetID& a, const RPCNetID& b) noexcept { return a.Equals(b); }
    // objId XOR srvId: (3, 7) and (7, 3) hash alike but differ.
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(objId ^ srvId); }
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override { return static_cast<std::uint32_t>(GetHashCode()); }

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
};

struct RPCNetIDHash {
    std::size_t operator()(const RPCNetID& id) const noexcept {
        return static_cast<std::uint32_t>(id.GetHashCode());
    }
};

// The update mask of a networked object: which attributes a frame carries.
// Its bits come from the wire only.
struct RPCMask final : Object, IPacketBuff {
    ZOKA_HOST_CLASS(RPCMask)

public:
    static constexpr bool kValueRecord = true;
    static constexpr std::size_t kWireSize = 16;
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    // Bits 0..127 read the mask; of the numbers past it only 256 reads as
    // set, whatever the mask holds.
    bool IsUpdated(std::uint16_t bit) const noexcept;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
};

}  // namespace zoka
