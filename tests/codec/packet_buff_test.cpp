/*
 * Checks the byte form of each value a PacketBuff writes and reads, its limits and the pool that
 * reuses buffers. Writers put values at the cursor and move size and cursor on; readers take them
 * back in the same order and stop at the frame's size, not at the end of the array. Counts come
 * first, 16 bits for a string and 32 for lists and maps, and numbers are low byte first. The pool
 * is shared by the whole process, so its tests empty it before they count.
 */
#include "codec/packet_buff.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "codec/net_object.h"
#include "codec_log_capture.h"
#include "core/exception.h"

namespace zoka {
namespace {

using namespace std::literals;
using Bytes = std::vector<std::uint8_t>;

// The array is as long as the capacity; what lies behind GetSize() is not part of the frame.
Bytes frameBytes(const PacketBuff& b) {
    const auto data = b.GetData();
    return Bytes(data.begin(), data.begin() + b.GetSize());
}

// A received frame holding exactly `bytes`, its cursor at 0.
Ref<PacketBuff> received(const Bytes& bytes, std::uint16_t capacity = 64) {
    // The default capacity of 64 is more than the short frames need. A reader that went too far
    // would still be inside the array, so only the check against the size can stop it.
    auto b = make<PacketBuff>(capacity);
    b->Write(bytes, 0, static_cast<std::uint16_t>(bytes.size()));
    b->SetSize(static_cast<std::uint16_t>(bytes.size()));
    return b;
}

// The kind and text of the host error `f` raises.
struct Failure {
    ErrorKind kind;
    std::u16string text;
    // Equal when both kind and text agree, so a test pins the exact message along with the kind.
    friend bool operator==(const Failure&, const Failure&) = default;
};
// Lets a failed comparison print the kind and the readable text.
std::ostream& operator<<(std::ostream& os, const Failure& f) {
    return os << static_cast<int>(f.kind) << " " << utf16ToUtf8(f.text);
}

template <class F>
Failure failureOf(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        // The first kind that matches wins, and ErrorKind::Exception is asked for last.
        for (ErrorKind k : {ErrorKind::IndexOutOfRange, ErrorKind::ArgumentOutOfRange,
                            ErrorKind::NullReference, ErrorKind::Exception})
            if (e.is(k)) return {k, std::u16string(e.message())};
    }
    // The result when `f` raised nothing; its text differs from the expected ones, so the
    // comparison fails.
    return {ErrorKind::Exception, u"no error"};
}

// Writes `value` into an empty buffer, compares the bytes, reads it back.
template <class T>
void expectWireForm(const T& value, const Bytes& wire) {
    PacketBuff out(256);
    out.Write(value);
    EXPECT_EQ(frameBytes(out), wire);
    EXPECT_EQ(out.GetCursor(), wire.size());
    // Reads the hand-written bytes, not the ones just written, so the same mistake in writer and
    // reader cannot cancel out.
    auto in = received(wire, 256);
    T back{};
    in->Read(back);
    EXPECT_EQ(back, value);
    // The reader must use up exactly the bytes the writer made, or the next value in a frame would
    // be read from the wrong place.
    EXPECT_EQ(in->GetCursor(), wire.size());
}

TEST(PacketBuff, HandWorkedWireForms) {
    expectWireForm(std::uint8_t{0xAB}, {0xAB});
    expectWireForm(true, {0x01});
    expectWireForm(false, {0x00});
    expectWireForm(std::uint16_t{0x1234}, {0x34, 0x12});
    expectWireForm(std::int16_t{-2}, {0xFE, 0xFF});
    expectWireForm(std::uint32_t{0xDEADBEEF}, {0xEF, 0xBE, 0xAD, 0xDE});
    expectWireForm(std::int32_t{-2}, {0xFE, 0xFF, 0xFF, 0xFF});
    expectWireForm(std::uint64_t{0x0102030405060708}, {8, 7, 6, 5, 4, 3, 2, 1});
    expectWireForm(std::int64_t{-1}, Bytes(8, 0xFF));
    // The bits of 1.0f are 0x3F800000, sent low byte first like an integer.
    expectWireForm(1.0f, {0x00, 0x00, 0x80, 0x3F});
    expectWireForm(-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0});
    expectWireForm(std::u16string(), {0x00, 0x00});
    // The count is in UTF-16 units, not bytes: 2 units, then four bytes.
    expectWireForm(std::u16string(u"A\u00e9"), {0x02, 0x00, 0x41, 0x00, 0xE9, 0x00});
    // Outside the basic plane: two units.
    expectWireForm(std::u16string(u"\U0001D11E"), {0x02, 0x00, 0x34, 0xD8, 0x1E, 0xDD});
    expectWireForm(Bytes{1, 2, 3}, {3, 0, 0, 0, 1, 2, 3});
    expectWireForm(std::vector<std::int16_t>{-1, 2}, {2, 0, 0, 0, 0xFF, 0xFF, 0x02, 0x00});
    // Each string in a list has its own 16-bit count, so the empty one still takes two bytes.
    expectWireForm(std::vector<std::u16string>{u"a", u""}, {2, 0, 0, 0, 1, 0, 0x61, 0, 0, 0});
    // A pair is the key and then the value without padding, here 4 + 1 bytes after the count.
    expectWireForm(std::map<std::uint32_t, bool>{{7, true}}, {1, 0, 0, 0, 7, 0, 0, 0, 1});
    expectWireForm(std::vector<RPCNetID>{{1, 5}}, {1, 0, 0, 0, 1, 5, 0, 0, 0});
}

TEST(PacketBuff, RecordsWriteTheirFieldsInOrder) {
    PacketBuff b(64);
    RPCHeader header;
    header.uCRC = 0x11223344;
    header.RPCID = 0x5566;
    b.Write(header);
    b.Write(RPCNetID(3, 7));
    RPCMask mask;
    mask.low = 1;
    mask.high = 2;
    b.Write(mask);
    // The header is 6 bytes, the identity 5, one byte and then 32 bits, and the mask 16 with the
    // low half first: 27 in all.
    Bytes expected = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 3, 7, 0, 0, 0, 1};
    expected.resize(expected.size() + 7);
    expected.push_back(2);
    expected.resize(expected.size() + 7);
    EXPECT_EQ(frameBytes(b), expected);
    // A zero context is 14 zero bytes; a written one reads back.
    PacketBuff c(64);
    RPCContext context;
    c.Write(context);
    EXPECT_EQ(frameBytes(c), Bytes(14, 0));
    context.sessionId = {};
    // Each field gets a different value, so two fields read in the wrong order would show.
    context.sessionId.serviceId = 9;
    context.sessionId.socketId = 0x01020304;
    context.sessionId.ticketId = 5;
    context.pcdId.srvId = 6;
    context.pcdId.subId = 7;
    PacketBuff d(64);
    d.Write(context);
    auto in = received(frameBytes(d));
    RPCContext back;
    in->Read(back);
    EXPECT_EQ(back.sessionId.serviceId, 9);
    EXPECT_EQ(back.sessionId.socketId, 0x01020304u);
    EXPECT_EQ(back.sessionId.ticketId, 5u);
    EXPECT_EQ(back.pcdId.srvId, 6);
    EXPECT_EQ(back.pcdId.subId, 7u);
}

template <class T>
void expectListAndMapRoundTrip(std::vector<T> items) {
    // The list and both maps go into one frame. Each reader therefore has to stop exactly where
    // the next container begins.
    PacketBuff out(4096);
    out.Write(items);
    std::map<std::uint32_t, T> ordered;
    std::unordered_map<std::uint32_t, T> hashed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The keys 0, 7, 14 and so on are distinct, so no pair is dropped as a repeat.
        ordered.emplace(static_cast<std::uint32_t>(i * 7), items[i]);
        hashed.emplace(static_cast<std::uint32_t>(i * 7), items[i]);
    }
    out.Write(ordered);
    out.Write(hashed);
    const std::uint16_t written = out.GetSize();
    auto in = received(frameBytes(out), 4096);
    std::vector<T> list = {T{}};  // a reader empties what it is given
    // Key 99 is no multiple of 7, so it would stay visible if the reader kept old pairs.
    std::map<std::uint32_t, T> orderedBack = {{99, T{}}};
    std::unordered_map<std::uint32_t, T> hashedBack;
    in->Read(list);
    in->Read(orderedBack);
    in->Read(hashedBack);
    EXPECT_EQ(list, items);
    EXPECT_EQ(orderedBack, ordered);
    EXPECT_EQ(hashedBack, hashed);
    EXPECT_EQ(in->GetCursor(), written);
}

TEST(PacketBuff, EveryListAndMapFormReadsBack) {
    expectListAndMapRoundTrip<bool>({true, false, true});
    expectListAndMapRoundTrip<std::u16string>({u"", u"one", u"\U0001D11E two"});
    expectListAndMapRoundTrip<std::uint16_t>({0, 1, 0xFFFF});
    expectListAndMapRoundTrip<std::int16_t>({-32768, 0, 32767});
    expectListAndMapRoundTrip<std::uint32_t>({0, 0xFFFFFFFF});
    expectListAndMapRoundTrip<std::int32_t>({-5, 5});
    expectListAndMapRoundTrip<std::uint64_t>({0, ~std::uint64_t{0}});
    expectListAndMapRoundTrip<std::int64_t>({INT64_MIN, INT64_MAX});
    expectListAndMapRoundTrip<float>({0.5f, -1e30f});
    expectListAndMapRoundTrip<double>({0.1, -1e300});
    expectListAndMapRoundTrip<RPCNetID>({{1, 2}, {0, 0}, {255, 0xFFFFFFFF}});
    // Nothing but three counts of zero, 12 bytes, and the containers that held an item must come
    // back empty.
    expectListAndMapRoundTrip<std::int32_t>({});
    // A list of u8 has the byte array's form.
    PacketBuff b(64);
    b.Write(Bytes{9, 8});
    auto in = received(frameBytes(b));
    Bytes back = {1};
    in->Read(back);
    EXPECT_EQ(back, (Bytes{9, 8}));
}

// Items held by reference are made new by the reader.
TEST(PacketBuff, ListsOfGroupsAreMadeNewAndAbsentOnesAreRefused) {
    std::vector<Ref<NetGroup>> groups = {make<NetGroup>(), make<NetGroup>()};
    groups[1]->classId = 4;
    PacketBuff b(128);
    // The count is written by hand, as are the groups after it: 25 bytes each, 54 in the frame.
    b.Write(std::uint32_t{2});
    for (const auto& g : groups) {  // a group's wire form as it is received
        b.Write(g->classId);
        b.Write(g->m_netId);
        b.Write(g->m_updateMask);
        b.Write(std::uint16_t{0});
    }
    auto in = received(frameBytes(b), 128);
    std::vector<Ref<NetGroup>> back;
    in->Read(back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->classId, 4);
    // The reader makes an object for each item; two entries for one object would share their
    // contents.
    EXPECT_NE(back[0].get(), back[1].get());

    PacketBuff out(64);
    out.WritePackHeader(2214, RPCContext());
    // The second entry is null. There is no byte form for a missing object in a list, so the
    // writer raises an error that names the frame's RPC id.
    const std::vector<Ref<NetObject>> withHole = {make<NetObject>(), Ref<NetObject>()};
    EXPECT_EQ(failureOf([&] { out.Write(withHole); }),
              (Failure{ErrorKind::NullReference, u"Error:W0001.RPCID:2214"}));
}

// The reader compares with 1, so 2 and 0xFF are false although they are not zero.
TEST(PacketBuff, BoolIsTrueOnlyForOne) {
    auto in = received({1, 0, 2, 0xFF});
    bool v[4];
    for (bool& x : v) in->Read(x);
    EXPECT_TRUE(v[0]);
    EXPECT_FALSE(v[1]);
    EXPECT_FALSE(v[2]);
    EXPECT_FALSE(v[3]);
}

TEST(PacketBuff, ARepeatedMapKeyKeepsTheFirstValue) {
    test::CodecLogCapture log;
    // Three pairs: 5 -> 1, 6 -> 2, 5 -> 3, then a trailing byte.
    auto in = received({3, 0, 0, 0, 5, 0, 0, 0, 1, 0, 6, 0, 0, 0, 2, 0, 5, 0, 0, 0, 3, 0, 0x77});
    std::map<std::uint32_t, std::int16_t> map;
    in->Read(map);
    EXPECT_EQ(map, (std::map<std::uint32_t, std::int16_t>{{5, 1}, {6, 2}}));
    // 4 bytes of count and three pairs of 6. The value of the repeated key is dropped but still
    // read, or the cursor would stop at 20.
    EXPECT_EQ(in->GetCursor(), 22);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Key Repeat.Key=5"});
}

TEST(PacketBuff, AWriterThatWouldPassTheCapacityWritesNothing) {
    const Failure outOfRange{ErrorKind::ArgumentOutOfRange,
                             u"Warning W0004:Out Of Range.RPCID:2880"};
    // Each of these needs at least two bytes. The empty list is among them because its count alone
    // takes four.
    const std::vector<std::function<void(PacketBuff&)>> writers = {
        [](PacketBuff& b) { b.Write(std::uint16_t{1}); },
        [](PacketBuff& b) { b.Write(std::int16_t{1}); },
        [](PacketBuff& b) { b.Write(std::uint32_t{1}); },
        [](PacketBuff& b) { b.Write(1.0); },
        [](PacketBuff& b) { b.Write(u"x"sv); },
        [](PacketBuff& b) { b.Write(Bytes{1}); },
        [](PacketBuff& b) { b.Write(std::vector<std::int32_t>{}); },
        [](PacketBuff& b) { b.Write(RPCNetID(1, 1)); },
        [](PacketBuff& b) { b.ShiftCursor(2); },
        [](PacketBuff& b) { b.Write(std::vector<std::uint16_t>{1}); },
        [](PacketBuff& b) {
            b.Write(std::map<std::uint32_t, bool>{{1, true}});
        },
    };
    for (std::size_t i = 0; i < writers.size(); ++i) {
        // A new buffer for each writer, so that one failure cannot influence the next.
        PacketBuff b(23);  // one byte left after the header
        b.WritePackHeader(2880, RPCContext());
        const Bytes before = frameBytes(b);
        EXPECT_EQ(failureOf([&] { writers[i](b); }), outOfRange) << i;
        EXPECT_EQ(b.GetSize(), 22) << i;
        EXPECT_EQ(b.GetCursor(), 22) << i;
        EXPECT_EQ(frameBytes(b), before) << i;
        // Shows that the refusal was about the space needed and left the buffer usable.
        b.Write(std::uint8_t{1});  // the last byte still fits
        EXPECT_EQ(b.GetSize(), 23);
    }
    // A string whose units do not fit writes no count either.
    PacketBuff b(30);
    b.WritePackHeader(2880, RPCContext());
    EXPECT_EQ(failureOf([&] { b.Write(u"four"sv); }), outOfRange);
    EXPECT_EQ(b.GetSize(), 22);
}

TEST(PacketBuff, AnAbsentStringIsANullError) {
    PacketBuff b(64);
    b.WritePackHeader(2328, RPCContext());
    EXPECT_EQ(failureOf([&] { b.Write(Ref<String>()); }),
              (Failure{ErrorKind::NullReference, u"write string is null.RPCID:2328"}));
    EXPECT_EQ(b.GetSize(), 22);
    b.Write(String::make(u"ok"));
    // 22 + 2 for the count + 4 for two units.
    EXPECT_EQ(b.GetSize(), 28);
}

// Every reader refuses to pass the frame's size, even where the array goes on
// (a pooled buffer holds the bytes of earlier frames behind this one).
TEST(PacketBuff, EveryReaderStopsAtTheEndOfTheFrame) {
    // The error when a value of fixed size has too few bytes left.
    const Failure pastEnd{ErrorKind::IndexOutOfRange,
                          u"read past the end of the frame.RPCID:39461"};
    // The error when a count asks for more than the rest of the frame can hold.
    const Failure countPastEnd{ErrorKind::IndexOutOfRange,
                               u"count runs past the end of the frame.RPCID:39461"};
    struct Case {
        Bytes frame;
        std::function<void(PacketBuff&)> read;
        Failure failure;
    };
    const Case cases[] = {
        {{},
         [](PacketBuff& b) {
             std::uint8_t v;
             b.Read(v);
         },
         pastEnd},
        {{},
         [](PacketBuff& b) {
             bool v;
             b.Read(v);
         },
         pastEnd},
        {{1},
         [](PacketBuff& b) {
             std::uint16_t v;
             b.Read(v);
         },
         pastEnd},
        {{1, 2, 3},
         [](PacketBuff& b) {
             std::int32_t v;
             b.Read(v);
         },
         pastEnd},
        {{1, 2, 3, 4, 5, 6, 7},
         [](PacketBuff& b) {
             double v;
             b.Read(v);
         },
         pastEnd},
        {{1, 2, 3},
         [](PacketBuff& b) {
             float v;
             b.Read(v);
         },
         pastEnd},
        {{1, 2, 3, 4, 5, 6, 7},
         [](PacketBuff& b) {
             std::int64_t v;
             b.Read(v);
         },
         pastEnd},
        // A string of 3 units with two units' bytes.
        {{3, 0, 0x41, 0, 0x42, 0},
         [](PacketBuff& b) {
             // Three units need 6 bytes and 4 are left.
             std::u16string v;
             b.Read(v);
         },
         countPastEnd},
        {{0xFF, 0xFF},
         [](PacketBuff& b) {
             std::u16string v;
             b.Read(v);
         },
         countPastEnd},
        {{5, 0, 0, 0, 1, 2},
         [](PacketBuff& b) {
             Bytes v;
             b.Read(v);
         },
         countPastEnd},
        {{0xFF, 0xFF, 0xFF, 0xFF},
         [](PacketBuff& b) {
             // A count of 4294967295 with no byte behind it, so it has to be refused before room
             // is made for the items.
             Bytes v;
             b.Read(v);
         },
         countPastEnd},
        {{2, 0, 0, 0, 1, 0, 0, 0},
         [](PacketBuff& b) {
             // Two items need 8 bytes; the count is followed by 4.
             std::vector<std::int32_t> v;
             b.Read(v);
         },
         countPastEnd},
        {{0, 0, 0, 0x40},
         [](PacketBuff& b) {
             std::vector<bool> v;
             b.Read(v);
         },
         countPastEnd},
        // Enough bytes for the count of strings, not for their texts.
        {{2, 0, 0, 0, 1, 0, 0x41, 0, 5, 0},
         [](PacketBuff& b) {
             std::vector<std::u16string> v;
             b.Read(v);
         },
         countPastEnd},
        {{1, 0, 0, 0, 7, 0, 0, 0},
         [](PacketBuff& b) {
             // One pair needs 8 bytes, and only the key is there.
             std::map<std::uint32_t, std::uint32_t> v;
             b.Read(v);
         },
         countPastEnd},
        {{1, 0, 0, 0, 1, 2, 3, 4},
         [](PacketBuff& b) {
             // An identity takes 5 bytes and 4 are left. In a list the count is blamed; the same
             // shortage for a single identity, in the next case, is a plain read past the end.
             std::vector<RPCNetID> v;
             b.Read(v);
         },
         countPastEnd},
        {{1, 2, 3, 4},
         [](PacketBuff& b) {
             RPCNetID v;
             b.Read(v);
         },
         pastEnd},
        {Bytes(15, 0),
         [](PacketBuff& b) {
             RPCMask v;
             b.Read(v);
         },
         pastEnd},
        {{1, 0, 0, 0, 0},
         [](PacketBuff& b) {
             // One byte is enough for the count of 1 to be accepted, so the error comes from
             // reading the group's class id.
             std::vector<Ref<NetGroup>> v;
             b.Read(v);
         },
         pastEnd},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto b = received(cases[i].frame);
        // Fills the array behind the frame with 1s, so a reader that went too far would get
        // believable values and no error.
        std::fill(b->GetData().begin() + cases[i].frame.size(), b->GetData().end(), 0x01);
        // These frames have no header of their own; the id is set directly for the error text.
        b->header.RPCID = 39461;
        EXPECT_EQ(failureOf([&] { cases[i].read(*b); }), cases[i].failure) << "case " << i;
    }
}

TEST(PacketBuff, ByteArraysLogTheirLength) {
    test::CodecLogCapture log;
    PacketBuff b(64);
    b.Write(Bytes{1, 2, 3});
    auto in = received(frameBytes(b));
    Bytes back;
    in->Read(back);
    // One line from the writer and then one from the reader, each giving 3, the bytes without the
    // four of the count.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Hello ar!!!!!the lenght of the buffer writing is3",
                                        "The size of downloaded image is3"}));
}

TEST(PacketBuff, ARequestStartsWithItsHeaderAndTheSharedContext) {
    auto b = PacketBuff::CreateInstance();
    RPCContext shared;
    shared.sessionId.serviceId = 1;
    shared.pcdId.subId = 0x0A0B0C0D;
    b->WritePackHeader(2802, shared);
    EXPECT_EQ(b->GetSize(), 22);
    EXPECT_EQ(b->GetCursor(), 22);
    // Puts the size, 22, into the first two bytes and adds nothing to the frame.
    b->WritePackSize();
    Bytes expected = {22, 0, 0, 0, 0, 0, 0xF2, 0x0A, 1};
    // Zeros up to 18, where the last field of the context, subId, begins; it is low byte first.
    expected.resize(18);
    expected.insert(expected.end(), {0x0D, 0x0C, 0x0B, 0x0A});
    EXPECT_EQ(frameBytes(*b), expected);
    EXPECT_EQ(b->header.RPCID, 2802);
    EXPECT_EQ(b->header.uCRC, 0u);
    PacketBuff::ReleaseInstance(b);
}

TEST(PacketBuff, AReceivedFrameReadsItsLengthFirst) {
    // Only the two length bytes are there, as when the rest of the frame is still to come.
    const auto of = [](std::uint16_t length) {
        auto b = make<PacketBuff>(64);
        b->Write(Bytes{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)},
                 0, 2);
        return b;
    };
    auto b = of(30);
    b->ReadPackSize();
    // The size is the announced length, though just two bytes have been written.
    EXPECT_EQ(b->GetSize(), 30);
    EXPECT_EQ(b->GetCursor(), 2);
    // The length counts the 8 header bytes, so 7 cannot be a frame.
    EXPECT_EQ(failureOf([&] { of(7)->ReadPackSize(); }),
              (Failure{ErrorKind::Exception, u"frame length is shorter than a frame header:7"}));
    EXPECT_EQ(failureOf([&] { of(0)->ReadPackSize(); }).text,
              u"frame length is shorter than a frame header:0");
    // One more than the capacity of 64. Accepting it would let the readers run past the array.
    EXPECT_EQ(failureOf([&] { of(65)->ReadPackSize(); }).kind, ErrorKind::ArgumentOutOfRange);
}

TEST(PacketBuff, SizeAndDataStayWithinTheArray) {
    PacketBuff b(16);
    EXPECT_EQ(failureOf([&] { b.SetSize(17); }).kind, ErrorKind::ArgumentOutOfRange);
    // 14 + 4 is 18, past the 16 bytes of the array, although the start lies inside it.
    EXPECT_EQ(failureOf([&] { b.Write(Bytes(4), 14, 4); }).kind, ErrorKind::ArgumentOutOfRange);
    b.SetCursor(5);
    // SetData grows the array when the new contents need it; the cursor stays.
    const Bytes big(40, 7);
    // 40 bytes of contents with room for 48; the third argument is the capacity to make.
    b.SetData(big, 40, 48);
    EXPECT_EQ(b.GetCapacity(), 48);
    EXPECT_EQ(b.GetSize(), 40);
    EXPECT_EQ(b.GetCursor(), 5);
    EXPECT_EQ(frameBytes(b), big);
    b.SetData(Bytes{1, 2}, 2, 2);
    // Smaller contents do not shrink the array.
    EXPECT_EQ(b.GetCapacity(), 48);
    EXPECT_EQ(frameBytes(b), (Bytes{1, 2}));
}

// ---- The pool -----------------------------------------------------------------------------

TEST(PacketBuffPool, ReusesBuffersAndResetsThem) {
    PacketBuff::ClearPool();
    auto a = PacketBuff::CreateInstance();
    EXPECT_EQ(a->GetCapacity(), PacketBuff::BufferDefaultSize);
    // This and the next line leave a size, a cursor and a cleared flag behind, the things that
    // must be reset before the buffer is used again.
    a->WritePackHeader(1, RPCContext());
    a->bNeedCompressAndEncrypt = false;
    // Kept only to compare addresses later; the reference itself is given up below.
    PacketBuff* const raw = a.get();
    PacketBuff::ReleaseInstance(a);
    a = nullptr;
    auto b = PacketBuff::CreateInstance();
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(b->GetSize(), 0);
    EXPECT_EQ(b->GetCursor(), 0);
    EXPECT_TRUE(b->bNeedCompressAndEncrypt);
    EXPECT_EQ(PacketBuff::PoolCount(), 0u);
}

TEST(PacketBuffPool, ReleasingTwiceKeepsOneCopy) {
    test::CodecLogCapture log;
    PacketBuff::ClearPool();
    auto a = PacketBuff::CreateInstance();
    PacketBuff::ReleaseInstance(a);
    PacketBuff::ReleaseInstance(a);
    // With two entries in the pool, two later callers would be given the same buffer and overwrite
    // each other's frames.
    EXPECT_EQ(PacketBuff::PoolCount(), 1u);
    EXPECT_EQ(log.texts(), std::vector<std::string>{
                               "PacketBuff Pool Warning:Instance pool contains PacketBuff"});
    PacketBuff::ClearPool();
}

TEST(PacketBuffPool, IsBounded) {
    test::CodecLogCapture log;
    PacketBuff::ClearPool();
    std::vector<Ref<PacketBuff>> held;
    // All 13 are held at once, so they are 13 different buffers when they are released.
    for (int i = 0; i < 13; ++i) held.push_back(PacketBuff::CreateInstance());
    for (const auto& b : held) PacketBuff::ReleaseInstance(b);
    // The pool takes one buffer more than PoolMaxCount and drops the rest.
    EXPECT_EQ(PacketBuff::PoolCount(), PacketBuff::PoolMaxCount + 1);
    // Another capacity is never pooled, nor a buffer whose array grew.
    PacketBuff::ClearPool();
    PacketBuff::ReleaseInstance(make<PacketBuff>(100));
    auto grown = PacketBuff::CreateInstance();
    // Grows the array past the default capacity, so the pool no longer takes the buffer back.
    grown->SetData(Bytes(61441), 61441, 61441);
    PacketBuff::ReleaseInstance(grown);
    EXPECT_EQ(PacketBuff::PoolCount(), 0u);
    // Buffers the pool turns away, whether it is full or their capacity is wrong, leave no log
    // line.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zoka
