#include "codec/net_object.h"

#include <mutex>

#include "codec/codec_log.h"
#include "codec/messages.h"
#include "codec/packet_buff.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka {
namespace {

// Classes register at start, objects are made while frames execute; the
// lock keeps a late registration from racing a lookup.
struct ClassRegistry {
    std::mutex lock;
    std::unordered_map<std::uint16_t, NetObject::Factory> factories;
};

ClassRegistry& registry() {
    static ClassRegistry r;
    return r;
}

}  // namespace

void NetObject::RegisterClass(std::uint16_t id, Factory factory) {
    ClassRegistry& r = registry();
    std::lock_guard guard(r.lock);
    r.factories.insert_or_assign(id, factory);
}

Ref<NetObject> NetObject::CreateObject(std::uint32_t classID) {
    Factory factory = nullptr;
    if (classID <= 0xFFFF) {
        ClassRegistry& r = registry();
        std::lock_guard guard(r.lock);
        const auto it = r.factories.find(static_cast<std::uint16_t>(classID));
        if (it != r.factories.end()) factory = it->second;
    }
    if (factory == nullptr) {
        std::u16string line = withNumber(net::msg::kClassIdPrefix, classID);
        line.append(net::msg::kClassIdSuffix);
        codecLog(CodecLogLevel::Warning, line);
        return {};
    }
    return factory();
}

void NetObject::Read(PacketBuff& b) {
    // 1. No class: nothing is read, the caller goes on where the object began.
    if (classId == 0) {
        codecLog(CodecLogLevel::Info, net::msg::kNullNetObject);
        return;
    }
    // 2. The identity.
    RPCNetID next;
    b.Read(next);
    // 3. Under a valid identity the object replaces any other object held
    //    there (the newest object read for an identity wins) and leaves the
    //    entry of its previous identity; under an invalid one it is held
    //    nowhere.
    NetIdMap& map = NetIdMap::instance();
    if (next.IsValid()) {
        const Ref<NetObject> held = map.FindNetObject(next);
        if (held.get() != this) {
            if (held) map.RemoveNetObject(*held);
            map.AddNetObject(Ref<NetObject>(this), next);
        }
    } else {
        map.RemoveNetObject(*this);
    }
    m_netId = next;
    // 4. The mask and the attributes, as the class reads them.
    ReadMask(b);
    UpdateAttribute(b);
}

void NetObject::Write(PacketBuff& b) const {
    b.Write(classId);
    b.Write(m_netId);
    b.Write(m_updateMask);
}

void NetObject::Process(std::uint16_t, PacketBuff&) {}

void NetObject::UpdateAttribute(PacketBuff&) {}

void NetObject::ReadMask(PacketBuff& b) {
    b.Read(m_updateMask);
}

// ---- The map of live objects -----------------------------------------------------------------

NetIdMap& NetIdMap::instance() {
    static NetIdMap map;
    return map;
}

Ref<NetObject> NetIdMap::FindNetObject(const RPCNetID& netId) const {
    const auto it = objects_.find(netId);
    return it == objects_.end() ? Ref<NetObject>() : it->second;
}

void NetIdMap::removeIfHeld(const RPCNetID& netId, const NetObject& object) {
    const auto it = objects_.find(netId);
    if (it != objects_.end() && it->second.get() == &object) objects_.erase(it);
}

void NetIdMap::AddNetObject(const Ref<NetObject>& object, const RPCNetID& netId) {
    removeIfHeld(object->m_netId, *object);
    objects_.insert_or_assign(netId, object);
}

void NetIdMap::RemoveNetObject(const NetObject& object) {
    removeIfHeld(object.m_netId, object);
}

// ---- Groups ------------------------------------------------------------------------------------

void NetGroup::Read(PacketBuff& b) {
    b.Read(classId);
    b.Read(m_netId);
    b.Read(m_updateMask);
    std::uint16_t count;
    b.Read(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t childClass;
        b.Read(childClass);
        Ref<NetObject> child = NetObject::CreateObject(childClass);
        b.Read(child);
        objList.insert(objList.begin() + i, std::move(child));
    }
}

Ref<NetObject> NetGroup::GetChild(std::int32_t i) const {
    if (i < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kChildIndexNegative, u"i");
    if (i >= GetCount()) return {};
    return objList[static_cast<std::size_t>(i)];
}

// ---- Descriptors -------------------------------------------------------------------------------

namespace {

PacketBuff& present(const Ref<PacketBuff>& b) {
    if (!b) throwError(ErrorKind::NullReference);
    return *b;
}

}  // namespace

const HostType& NetObject::staticType() {
    static const HostType type =
        describe<NetObject>(u"Orvask.Network", u"NetObject", [](TypeBuilder<NetObject>& b) {
            b.ctor<>()
                .staticMethod(u"CreateObject", &NetObject::CreateObject)
                .arg(u"classID")
                .method(u"Read",
                        [](NetObject& o, const Ref<PacketBuff>& buff) { o.Read(present(buff)); })
                .arg(u"packetBuff")
                .method(u"Write", [](const NetObject& o,
                                     const Ref<PacketBuff>& buff) { o.Write(present(buff)); })
                .arg(u"packetBuff")
                .field(u"classId", &NetObject::classId);
        });
    return type;
}

const HostType& NetGroup::staticType() {
    static const HostType type =
        describe<NetGroup>(u"Orvask.Network", u"NetGroup", [](TypeBuilder<NetGroup>& b) {
            b.ctor<>()
                .method(u"Read",
                        [](NetGroup& g, const Ref<PacketBuff>& buff) { g.Read(present(buff)); })
                .arg(u"packetBuff")
                .method(u"GetCount", &NetGroup::GetCount)
                .method(u"GetChild",
                        [](const NetGroup& g, std::int32_t i) { return g.GetChild(i); })
                .arg(u"i")
                .method(u"Add", [](NetGroup& g, const Ref<NetObject>& o) { g.Add(o); })
                .arg(u"obj")
                .method(u"Clear", &NetGroup::Clear);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(NetObject::staticType())
ZOKA_DESCRIBE_AT_START(NetGroup::staticType())

}  // namespace zoka
