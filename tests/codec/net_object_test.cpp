/*
 * Reads hand-built frames into registered objects and groups and checks what the identity map
 * holds afterwards. Frame writes values in wire order and hands them back as a received buffer;
 * reading an object takes its identity and mask, calls UpdateAttribute and enters the object in
 * NetIdMap. The map and the class registrations are shared by the whole process, so the fixture
 * registers its two classes and clears the map before each test.
 */
#include "codec/net_object.h"

#include <gtest/gtest.h>

#include "codec/packet_buff.h"
#include "codec_log_capture.h"
#include "core/exception.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stand-ins for the player (no attributes) and the chat object (one JSON
// text under update bit 2), registered under their class ids.
class Player final : public NetObject {
public:
    static constexpr std::uint16_t kClassId = 35000;
    Player() : NetObject(kClassId) {}
    // Counts the calls, as this class takes no bytes from the frame and a read would otherwise
    // leave no trace.
    int attributeReads = 0;
    void UpdateAttribute(PacketBuff&) override { ++attributeReads; }
};

class Chat final : public NetObject {
public:
    static constexpr std::uint16_t kClassId = 40900;
    Chat() : NetObject(kClassId) {}
    std::u16string json;
    void UpdateAttribute(PacketBuff& b) override {
        // The text is in the frame only when bit 2 is set. Reading it without the bit would take
        // the bytes of whatever comes next.
        if (m_updateMask.IsUpdated(2)) b.Read(json);
    }
};

class NetObjects : public ::testing::Test {
protected:
    void SetUp() override {
        NetObject::RegisterClass(Player::kClassId, [] { return Ref<NetObject>(make<Player>()); });
        NetObject::RegisterClass(Chat::kClassId, [] { return Ref<NetObject>(make<Chat>()); });
        // An entry left by another test would upset the checks on size().
        NetIdMap::instance().Clear();
    }
    // Also runs when a test stops early at a failed ASSERT.
    void TearDown() override { NetIdMap::instance().Clear(); }

    NetIdMap& map() { return NetIdMap::instance(); }
};

// The bytes of values written one after another.
class Frame {
public:
    Frame() : out_(make<PacketBuff>(512)) {}
    // The static type of the value picks the Write overload and so the number of bytes, which is
    // why the tests spell out std::uint16_t{3}. Returning the frame itself lets the values be
    // chained.
    template <class T>
    Frame& operator<<(const T& v) {
        out_->Write(v);
        return *this;
    }
    // The bytes as a received frame, cursor at 0.
    Ref<PacketBuff> received() const {
        // A new buffer on each call, so one Frame can be received several times, each with its
        // cursor at 0.
        auto in = make<PacketBuff>(512);
        in->Write(out_->GetData(), 0, out_->GetSize());
        in->SetSize(out_->GetSize());
        return in;
    }

private:
    // Copying a Frame copies this reference. `const auto frame = Frame() << x` therefore keeps the
    // bytes after the temporary is gone.
    Ref<PacketBuff> out_;
};

// Sets bits 0 to 63; a value of 4 is bit 2, the one Chat looks at.
RPCMask maskWith(std::uint64_t low) {
    RPCMask m;
    m.low = low;
    return m;
}

TEST_F(NetObjects, IdentitiesCompareByValue) {
    // Both parts must be non-zero for a valid identity.
    EXPECT_FALSE(RPCNetID(0, 5).IsValid());
    EXPECT_FALSE(RPCNetID(5, 0).IsValid());
    EXPECT_TRUE(RPCNetID(1, 1).IsValid());
    EXPECT_TRUE(RPCNetID(3, 7).Equals(RPCNetID(3, 7)));
    // Swapped parts share a hash but are not equal, so the hash alone cannot tell two identities
    // apart.
    EXPECT_EQ(RPCNetID(3, 7).GetHashCode(), RPCNetID(7, 3).GetHashCode());
    EXPECT_FALSE(RPCNetID(3, 7) == RPCNetID(7, 3));
}

TEST_F(NetObjects, MaskBits) {
    RPCMask m;
    m.low = std::uint64_t{1} << 2;
    m.high = 1;
    EXPECT_TRUE(m.IsUpdated(2));
    EXPECT_FALSE(m.IsUpdated(3));
    // Bit 64 is the lowest bit of `high`.
    EXPECT_TRUE(m.IsUpdated(64));
    EXPECT_FALSE(m.IsUpdated(65));
    // Indexes past the 128 bits read as not set, as 200 and 257 do, with 256 as an exception: it
    // is set even in an empty mask.
    EXPECT_FALSE(m.IsUpdated(200));
    EXPECT_FALSE(m.IsUpdated(257));
    EXPECT_TRUE(RPCMask().IsUpdated(256));
}

TEST_F(NetObjects, CreateObjectKnowsTheRegisteredClasses) {
    test::CodecLogCapture log;
    const Ref<NetObject> player = NetObject::CreateObject(35000);
    ASSERT_TRUE(refCast<Player>(player));
    EXPECT_EQ(player->classId, 35000);
    EXPECT_FALSE(player->m_netId.IsValid());
    EXPECT_TRUE(refCast<Chat>(NetObject::CreateObject(40900)));
    EXPECT_FALSE(NetObject::CreateObject(0));
    // 100536 has the same low 16 bits as 35000. It must not be found, so the id may not be cut to
    // 16 bits before the lookup.
    EXPECT_FALSE(NetObject::CreateObject(35000 + 65536));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"ClassID:0is not define", "ClassID:100536is not define"}));
    // Creating an object does not enter it in the map; only reading one does.
    EXPECT_EQ(map().size(), 0u);
}

TEST_F(NetObjects, AFreshPlayerWritesTwentyThreeBytes) {
    PacketBuff b(64);
    b.Write(Player());
    // Class id 35000 is 0x88B8, low byte first. Then come 5 bytes of identity and 16 of mask, zero
    // in a fresh object: 2 + 5 + 16 = 23.
    Bytes expected = {0xB8, 0x88};
    expected.resize(23);
    EXPECT_EQ(Bytes(b.GetData().begin(), b.GetData().begin() + b.GetSize()), expected);
}

TEST_F(NetObjects, AReadObjectEntersTheMapUnderItsIdentity) {
    auto chat = make<Chat>();
    // No class id here: the caller already has the object, and the reader fills it in. Mask 4
    // announces the text.
    auto in = (Frame() << RPCNetID(1, 5) << maskWith(4) << std::u16string(u"{}")).received();
    in->Read(Ref<NetObject>(chat));
    EXPECT_EQ(chat->json, u"{}");
    EXPECT_EQ(in->GetCursor(), in->GetSize());
    EXPECT_EQ(map().FindNetObject(RPCNetID(1, 5)).get(), chat.get());
    // Read again under another identity: found under the new one only.
    in = (Frame() << RPCNetID(1, 6) << maskWith(0)).received();
    in->Read(Ref<NetObject>(chat));
    // The old entry has to go with the change of identity, or one object would be found under two.
    EXPECT_FALSE(map().FindNetObject(RPCNetID(1, 5)));
    EXPECT_EQ(map().FindNetObject(RPCNetID(1, 6)).get(), chat.get());
    EXPECT_EQ(map().size(), 1u);
    // Under an identity that is not valid it reads on and is held nowhere.
    in = (Frame() << RPCNetID(0, 9) << maskWith(4) << std::u16string(u"[]")).received();
    in->Read(Ref<NetObject>(chat));
    EXPECT_EQ(chat->json, u"[]");
    // The object takes on the invalid identity, and its former entry under (1, 6) is removed too.
    EXPECT_EQ(chat->m_netId, RPCNetID(0, 9));
    EXPECT_EQ(map().size(), 0u);
}

TEST_F(NetObjects, TheNewestObjectReadForAnIdentityReplacesTheOlder) {
    auto first = make<Player>(), second = make<Player>();
    const auto frame = Frame() << RPCNetID(2, 8) << RPCMask();
    // The same bytes go into two different objects, so both claim the identity (2, 8).
    frame.received()->Read(Ref<NetObject>(first));
    frame.received()->Read(Ref<NetObject>(second));
    EXPECT_EQ(map().FindNetObject(RPCNetID(2, 8)).get(), second.get());
    EXPECT_EQ(map().size(), 1u);
    // The same object again changes nothing; the older one, read under a new
    // identity, does not take the newer one's entry with it.
    frame.received()->Read(Ref<NetObject>(second));
    (Frame() << RPCNetID(2, 9) << RPCMask()).received()->Read(Ref<NetObject>(first));
    // `first` still remembers (2, 8) when it is read as (2, 9). Its old entry may be removed only
    // if it still points to `first`, and by now it points to `second`.
    EXPECT_EQ(map().FindNetObject(RPCNetID(2, 8)).get(), second.get());
    EXPECT_EQ(map().FindNetObject(RPCNetID(2, 9)).get(), first.get());
    // One call for each of its two reads, although the mask was empty both times.
    EXPECT_EQ(second->attributeReads, 2);
}

TEST_F(NetObjects, AnObjectWithoutClassReadsNothing) {
    test::CodecLogCapture log;
    auto none = make<NetObject>();
    // Five bytes that must stay unread.
    auto in = (Frame() << RPCNetID(1, 1)).received();
    in->Read(Ref<NetObject>(none));
    // A null reference is passed over without a log line; the single line below is from the object
    // with class id 0.
    in->Read(Ref<NetObject>());
    EXPECT_EQ(in->GetCursor(), 0);
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"RPC Warning:NetObject Read:null object,classId=0"});
}

TEST_F(NetObjects, AGroupWithoutChildrenIsTwentyFiveBytes) {
    NetGroup group;
    // A child from before the read, still there afterwards: reading adds to a group and does not
    // empty it.
    group.Add(make<Player>());
    auto in = (Frame() << std::uint16_t{7} << RPCNetID(4, 4) << maskWith(1) << std::uint16_t{0}
                       << std::uint8_t{0xEE})
                  .received();
    in->Read(group);
    // 2 bytes of class id, 5 of identity, 16 of mask and 2 of child count. The byte 0xEE behind
    // them shows that the reader stops there.
    EXPECT_EQ(in->GetCursor(), 25);
    EXPECT_EQ(group.classId, 7);
    EXPECT_EQ(group.m_netId, RPCNetID(4, 4));
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(map().size(), 0u);
}

TEST_F(NetObjects, AGroupKeepsAHoleForAnUnknownChild) {
    test::CodecLogCapture log;
    const auto frame = Frame() << std::uint16_t{1} << RPCNetID(1, 1) << RPCMask()
                               << std::uint16_t{3} << Player::kClassId << RPCNetID(3, 1)
                               << RPCMask() << std::uint16_t{12} << Chat::kClassId << RPCNetID(3, 2)
                               << maskWith(4) << std::u16string(u"hi");
    NetGroup group;
    auto in = frame.received();
    in->Read(group);
    // The unknown child with class id 12 has nothing but those two bytes in the frame, and the
    // next child follows at once. A reader that skipped an identity and mask for it would lose its
    // place.
    EXPECT_EQ(in->GetCursor(), in->GetSize());
    EXPECT_EQ(group.GetCount(), 3);
    EXPECT_TRUE(group.GetChild<Player>(0));
    // The hole keeps its index, so the chat object stays at 2, its place in the frame.
    EXPECT_FALSE(group.GetChild(1));
    ASSERT_TRUE(group.GetChild<Chat>(2));
    EXPECT_EQ(group.GetChild<Chat>(2)->json, u"hi");
    EXPECT_FALSE(group.GetChild<Chat>(0));  // not a chat object
    EXPECT_FALSE(group.GetChild(3));
    // The typed getter answers a negative index with null, while the untyped one below throws.
    EXPECT_FALSE(group.GetChild<Chat>(-1));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ClassID:12is not define"});
    // The children entered the map, the group did not.
    EXPECT_EQ(map().size(), 2u);
    EXPECT_EQ(map().FindNetObject(RPCNetID(3, 2)).get(), group.GetChild(2).get());
    try {
        (void)group.GetChild(-1);
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentOutOfRange));
    }
    // Read again: this read's children come first.
    const auto second = Frame() << std::uint16_t{1} << RPCNetID(1, 1) << RPCMask()
                                << std::uint16_t{1} << Chat::kClassId << RPCNetID(3, 3)
                                << RPCMask();
    // One more child makes four. It goes in at 0 and moves the earlier ones, the hole included, up
    // by one.
    second.received()->Read(group);
    EXPECT_EQ(group.GetCount(), 4);
    EXPECT_EQ(group.GetChild(0)->m_netId, RPCNetID(3, 3));
    EXPECT_EQ(group.GetChild(1)->m_netId, RPCNetID(3, 1));
    group.Clear();
    EXPECT_EQ(group.GetCount(), 0);
}

TEST_F(NetObjects, AGroupCutShortIsAReadError) {
    const auto frame = Frame() << std::uint16_t{1} << RPCNetID(1, 1) << RPCMask()
                               << std::uint16_t{2} << Player::kClassId << RPCNetID(3, 1)
                               << RPCMask();
    NetGroup group;
    try {
        // The count says two but only one child follows, complete, so the error comes from reading
        // the class id of the second.
        frame.received()->Read(group);
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::IndexOutOfRange));
    }
}

}  // namespace
}  // namespace zoka
