#pragma once
// Networked objects: the objects the server keeps in step with the client.
// Each has a class id, an identity (RPCNetID) and an update mask, and reads
// itself from a frame. A received object enters the map of live objects
// under the identity it was read with, so that RPCs addressed to that
// identity reach it; the RPC pipeline routes through the same map.
//
// The objects that act (the player, chat) live above the codec; they
// register their class ids here, and NetObject::CreateObject makes the
// right one for a class id met on the wire.
//
// Wire forms:
//   object, as Read takes it   RPCNetID, RPCMask, then the attributes the
//                              class's UpdateAttribute reads (the u16 class
//                              id before it is read by the caller, which
//                              needs it to choose the class)
//   object, as Write gives it  u16 class id, RPCNetID, RPCMask (23 bytes)
//   group                      u16 class id, RPCNetID, RPCMask, u16 child
//                              count n, then n times: u16 child class id and
//                              that child's Read form (nothing for an
//                              unknown class id)
//
// Objects are made with make<>() (CreateObject does): a read enters the
// object itself into the map, which then shares its ownership. Objects,
// groups and the map are used on the main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "codec/rpc_context.h"
#include "core/object.h"

namespace zoka {

class NetObject : public Object, public IPacketBuff {
    ZOKA_HOST_CLASS(NetObject)

public:
    using Factory = Ref<NetObject> (*)();

    NetObject() = default;
    explicit NetObject(std::uint16_t id) : classId(id) {}

    // Registers the class made for a class id; a later registration of the
    // same id replaces the earlier one.
    static void RegisterClass(std::uint16_t classId, Factory factory);
    // A new object of the class registered for `classID` (empty identity and
    // mask, not yet in the map), or none with the warning
    // "ClassID:<id>is not define".
    static Ref<NetObject> CreateObject(std::uint32_t classID);

    // Reads the identity, keeps the map of live objects up to date, then
    // the mask (ReadMask) and the attributes (UpdateAttribute). An object of
    // class id 0 reads nothing.
    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff& packetBuff) const override;
    // An RPC addressed to this object; the cursor stands on its arguments.
    virtual void Process(std::uint16_t rpcId, PacketBuff& packetBuff);
    // Reads the attributes whose bits the update mask holds.
    virtual void UpdateAttribute(PacketBuff& packetBuff);
    virtual void ReadMask(PacketBuff& packetBuff);

    // 0: no class, the object cannot be read.
    std::uint16_t classId = 0;
    RPCNetID m_netId;
    RPCMask m_updateMask;
};

// The live networked objects by identity; an object is held under the one
// identity it was last read with.
class NetIdMap {
public:
    // The process's map.
    static NetIdMap& instance();

    Ref<NetObject> FindNetObject(const RPCNetID& netId) const;
    // Drops the object's entry under its current identity (when that entry
    // is this object), then holds it under `netId`.
    void AddNetObject(const Ref<NetObject>& object, const RPCNetID& netId);
    // Drops the entry under the object's identity when it is this object.
    void RemoveNetObject(const NetObject& object);
    void Clear() { objects_.clear(); }
    std::size_t size() const noexcept { return objects_.size(); }

private:
    void removeIfHeld(const RPCNetID& netId, const NetObject& object);

    std::unordered_map<RPCNetID, Ref<NetObject>, RPCNetIDHash> objects_;
};

// A group of networked objects received as one value. It is never entered
// in the map itself; its children are, as any object read.
class NetGroup final : public Object, public IPacketBuff {
    ZOKA_HOST_CLASS(NetGroup)

public:
    NetGroup() = default;

    // The children of this read take positions 0..n-1, ahead of what the
    // list already held.
    void Read(PacketBuff& packetBuff) override;
    // A group is only ever received: nothing is written.
    void Write(PacketBuff&) const override {}

    std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(objList.size()); }
    // The entry at i, or none past the end; a negative index is an
    // out-of-range error.
    Ref<NetObject> GetChild(std::int32_t i) const;
    // The entry at i as a T; none past the end (or before it), for an
    // absent entry and for one of another class.
    template <class T>
    Ref<T> GetChild(std::int32_t i) const {
        if (i < 0 || i >= GetCount()) return {};
        return refCast<T>(objList[static_cast<std::size_t>(i)]);
    }
    void Add(Ref<NetObject> object) { objList.push_back(std::move(object)); }
    void Clear() { objList.clear(); }

    std::uint16_t classId = 0;
    RPCNetID m_netId;
    RPCMask m_updateMask;
    // An entry is none for a child of an unknown class id.
    std::vector<Ref<NetObject>> objList;
};

}  // namespace zoka
