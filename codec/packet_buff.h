#pragma once
// PacketBuff: the buffer of one RPC frame, on the way out and on the way
// in, with the writers and readers of every wire value. All multi-byte
// values are little-endian. The plain frame:
//
//   bytes   field
//   0..1    u16 frame length, counting every byte including these two
//   2..7    the RPCHeader: u32 check value (0 while built), u16 RPC id
//   8..21   the RPCContext: the session and procedure parts
//   22..    the RPC's arguments in the value forms below
//
//   value             on the wire
//   u8, bool          1 byte (bool: 1 true, 0 false; only 1 reads as true)
//   u16/i16, u32/i32, u64/i64, f32, f64
//                     2, 4, 8, 4, 8 bytes (floats IEEE 754)
//   string            u16 count n of UTF-16 units, then 2n bytes UTF-16LE
//   byte array        u32 length n, then the n bytes (a list of u8 is the same)
//   list of T         u32 count n, then n values of T
//   map u32 -> T      u32 count n, then n pairs (u32 key, value of T)
//   record            its own fields (codec/rpc_context.h, net_object.h)
//
// A sender takes a buffer from the process-wide pool, writes the header and
// the shared context (WritePackHeader), the arguments, and stamps the
// length (WritePackSize). A received frame is read from its length on.
//
// Every writer checks its whole width against the capacity before it
// writes, and a value of several parts (a record, a list, a map) is written
// whole or not at all. Every reader checks its width, and every count or
// length it reads, against the frame's size: the bytes this frame holds,
// never the stale bytes of an earlier frame behind them in a pooled array.
// Both fail with a clear error. The size never exceeds the capacity.
//
// A buffer is owned by one holder at a time (the sender, then the send
// queue; or the receive loop, the pipeline's queues and the executing
// handler) and goes back to the pool when its frame is done.

#include <bit>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/rpc_context.h"
#include "core/object.h"
#include "core/string.h"

namespace zoka {

class NetObject;

namespace detail {

// A record value: written and read through its own Write and Read.
template <class T>
concept ValueRecord = std::derived_from<T, Object> && T::kValueRecord;
template <class T>
concept WireRecord = std::derived_from<T, IPacketBuff> &&
    (!std::derived_from<T, Object> || ValueRecord<T>);

// An object held by reference (a networked object or group): made new by
// the list and map readers.
template <class T>
concept WireObject = std::derived_from<T, IPacketBuff> && std::derived_from<T, Object> &&
    std::default_initializable<T> && !ValueRecord<T>;

template <class T>
struct IsObjectRef : std::false_type {};
template <WireObject T>
struct IsObjectRef<Ref<T>> : std::true_type {
    using Element = T;
};

// What a list or map may hold.
template <class T>
concept WireItem =
    std::same_as<T, bool> || std::same_as<T, std::uint8_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::uint64_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, std::u16string> || WireRecord<T> || IsObjectRef<T>::value;

// The fewest bytes one item takes on the wire; a count that would need more
// than the frame has left is refused before anything is made.
template <class T>
constexpr std::size_t wireMinimum() {
    if constexpr (std::is_arithmetic_v<T>)
        return sizeof(T);
    else if constexpr (std::same_as<T, std::u16string>)
        return 2;
    else if constexpr (WireRecord<T>)
        return T::kWireSize;
    else
        return 1;
}

template <class M>
concept WireMap =
    std::same_as<typename M::key_type, std::uint32_t> && WireItem<typename M::mapped_type>;

}  // namespace detail

class PacketBuff final : public Object {
    ZOKA_HOST_CLASS(PacketBuff)

public:
    static constexpr std::uint16_t BUFFER_HEADER_SIZE = 2;
    static constexpr std::size_t PoolMaxCount = 10;
    static constexpr std::uint16_t BufferDefaultSize = 61440;
    // Where the frame header (length, check value, RPC id) ends.
    static constexpr std::uint16_t kHeaderEnd = BUFFER_HEADER_SIZE + RPCHeader::kWireSize;

    PacketBuff() : PacketBuff(BufferDefaultSize) {}
    explicit PacketBuff(std::uint16_t capacity);

    // ---- The pool. A pooled buffer has the default capacity; the pool
    // keeps at most PoolMaxCount + 1 idle buffers and drops the rest.
    static Ref<PacketBuff> CreateInstance();
    static void ReleaseInstance(const Ref<PacketBuff>& buff);
    static void ClearPool();
    static std::size_t PoolCount();

    // ---- Size, cursor and contents.
    std::uint16_t GetCapacity() const noexcept { return m_Capacity; }
    std::uint16_t GetSize() const noexcept { return m_Size; }
    std::uint16_t GetCursor() const noexcept { return m_Cursor; }
    // Refuses a size beyond the capacity.
    void SetSize(std::uint16_t size);
    void SetCursor(std::uint16_t cursor) noexcept { m_Cursor = cursor; }
    std::span<std::uint8_t> GetData() noexcept { return m_Buffer; }
    std::span<const std::uint8_t> GetData() const noexcept { return m_Buffer; }
    // Moves size and cursor on by `offset` bytes, within the capacity.
    void ShiftCursor(std::uint16_t offset);
    // Fails with "Warning W0004:Out Of Range.RPCID:<id>" when `width` more
    // bytes at the cursor, or after the size, would pass the capacity.
    void IsOutOfRange(std::size_t width) const;
    // Makes the first newSize bytes of `newData` the frame, replacing the
    // array by one of newCapacity bytes when its own is smaller than
    // newSize. The cursor stays.
    void SetData(std::span<const std::uint8_t> newData, std::uint16_t newSize,
                 std::uint16_t newCapacity);
    // Copies bytes into the array at `offset`; size and cursor stay. Used
    // to assemble a received frame.
    void Write(std::span<const std::uint8_t> bytes, std::uint16_t offset, std::uint16_t count);

    // ---- Building a request.
    // Size and cursor 2, the header with check value 0 and `rpcId`, then
    // the shared context: the arguments start at byte 22.
    void WritePackHeader(std::uint16_t rpcId, const RPCContext& context);
    // Stamps the size into bytes 0..1.
    void WritePackSize();
    // Reading a received frame: its length from bytes 0..1 becomes the
    // size, and the cursor stands at the header (byte 2). A length shorter
    // than a frame header, or beyond the capacity, is refused.
    void ReadPackSize();

    // ---- Writers: the bytes at the cursor; size and cursor move on.
    void Write(std::uint8_t v) { writeScalar(v); }
    void Write(bool v) { writeScalar(static_cast<std::uint8_t>(v ? 1 : 0)); }
    void Write(std::uint16_t v) { writeScalar(v); }
    void Write(std::int16_t v) { writeScalar(v); }
    void Write(std::uint32_t v) { writeScalar(v); }
    void Write(std::int32_t v) { writeScalar(v); }
    void Write(std::uint64_t v) { writeScalar(v); }
    void Write(std::int64_t v) { writeScalar(v); }
    void Write(float v) { writeScalar(v); }
    void Write(double v) { writeScalar(v); }
    void Write(std::u16string_view value);
    // An absent string is a null-reference error; nothing is written.
    void Write(const Ref<String>& value);
    // The UTF-16LE units alone, no count.
    void WriteLittleUniNull(std::u16string_view value);
    // A byte array (and a list of u8): u32 length, then the bytes.
    void Write(std::span<const std::uint8_t> bytes);
    void Write(const std::vector<std::uint8_t>& bytes) {
        Write(std::span<const std::uint8_t>(bytes));
    }
    template <detail::WireRecord T>
    void Write(const T& record) {
        Rollback rollback(*this);
        record.Write(*this);
        rollback.done();
    }
    template <detail::WireObject T>
    void Write(const T& object) {
        Rollback rollback(*this);
        object.Write(*this);
        rollback.done();
    }
    template <detail::WireItem T>
    requires(!std::same_as<T, std::uint8_t>) void Write(const std::vector<T>& list);
    template <detail::WireMap M>
    void Write(const M& map);
    // A pointer would otherwise turn into a bool.
    template <class T>
    void Write(const T*) = delete;

    // ---- Readers: the value at the cursor; the cursor moves on.
    void Read(std::uint8_t& v) { readScalar(v); }
    void Read(bool& v);
    void Read(std::uint16_t& v) { readScalar(v); }
    void Read(std::int16_t& v) { readScalar(v); }
    void Read(std::uint32_t& v) { readScalar(v); }
    void Read(std::int32_t& v) { readScalar(v); }
    void Read(std::uint64_t& v) { readScalar(v); }
    void Read(std::int64_t& v) { readScalar(v); }
    void Read(float& v) { readScalar(v); }
    void Read(double& v) { readScalar(v); }
    void Read(std::u16string& value);
    void Read(std::vector<std::uint8_t>& bytes);
    template <detail::WireRecord T>
    void Read(T& record) {
        record.Read(*this);
    }
    template <detail::WireObject T>
    void Read(T& object) {
        object.Read(*this);
    }
    // A networked object reads itself; an absent one (an unknown class id)
    // reads nothing.
    void Read(const Ref<NetObject>& object);
    // Empties the list, then reads the count and the items.
    template <detail::WireItem T>
    requires(!std::same_as<T, std::uint8_t>) void Read(std::vector<T>& list);
    // Empties the map, then reads the count and the pairs; a repeated key
    // keeps its first value and logs "Key Repeat.Key=<key>".
    template <detail::WireMap M>
    void Read(M& map);

    // The frame's header, written by WritePackHeader and read by the
    // pipeline before the frame is decoded; the context read after.
    RPCHeader header;
    Ref<RPCContext> context;
    // The frame still has to pass the send chain.
    bool bNeedCompressAndEncrypt = true;

private:
    // A value made of several writes is written whole or not at all: a
    // failed write puts size and cursor back where the value began.
    class Rollback {
    public:
        explicit Rollback(PacketBuff& b) noexcept : b_(b), size_(b.m_Size), cursor_(b.m_Cursor) {}
        ~Rollback() {
            if (!done_) {
                b_.m_Size = size_;
                b_.m_Cursor = cursor_;
            }
        }
        Rollback(const Rollback&) = delete;
        Rollback& operator=(const Rollback&) = delete;
        void done() noexcept { done_ = true; }

    private:
        PacketBuff& b_;
        std::uint16_t size_, cursor_;
        bool done_ = false;
    };

    template <class T>
    void writeScalar(T v);
    template <class T>
    void readScalar(T& v);
    std::uint8_t* writeAt(std::size_t width);
    const std::uint8_t* readAt(std::size_t width);
    // Refuses a count of items that cannot fit in the bytes left.
    void checkCount(std::uint64_t count, std::size_t itemMinimum) const;
    [[noreturn]] void throwWriteOutOfRange() const;
    [[noreturn]] void throwReadPastEnd() const;
    [[noreturn]] void throwNullObject() const;
    void logRepeatedKey(std::uint32_t key) const;

    template <class T>
    void writeItem(const T& item);
    template <class T>
    void readItem(T& item);

    std::uint16_t m_Size = 0;
    std::uint16_t m_Cursor = 0;
    std::uint16_t m_Capacity = 0;
    std::vector<std::uint8_t> m_Buffer;
};

// ---- Template members -----------------------------------------------------------------------

namespace detail {

template <std::unsigned_integral U>
inline void storeLittle(std::uint8_t* at, U v) noexcept {
    for (std::size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::unsigned_integral U>
inline U loadLittle(const std::uint8_t* at) noexcept {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(U{at[i]} << (8 * i));
    return v;
}

template <class T>
using WireBits = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

}  // namespace detail

template <class T>
void PacketBuff::writeScalar(T v) {
    detail::storeLittle(writeAt(sizeof(T)), std::bit_cast<detail::WireBits<T>>(v));
}

template <class T>
void PacketBuff::readScalar(T& v) {
    v = std::bit_cast<T>(detail::loadLittle<detail::WireBits<T>>(readAt(sizeof(T))));
}

template <class T>
void PacketBuff::writeItem(const T& item) {
    if constexpr (detail::IsObjectRef<T>::value) {
        if (!item) throwNullObject();
        item->Write(*this);
    } else {
        Write(item);
    }
}

template <class T>
void PacketBuff::readItem(T& item) {
    if constexpr (detail::IsObjectRef<T>::value) {
        item = make<typename detail::IsObjectRef<T>::Element>();
        item->Read(*this);
    } else {
        Read(item);
    }
}

template <detail::WireItem T>
requires(!std::same_as<T, std::uint8_t>) void PacketBuff::Write(const std::vector<T>& list) {
    Rollback rollback(*this);
    Write(static_cast<std::uint32_t>(list.size()));
    for (const T& item : list) writeItem(item);
    rollback.done();
}

template <detail::WireItem T>
requires(!std::same_as<T, std::uint8_t>) void PacketBuff::Read(std::vector<T>& list) {
    list.clear();
    std::uint32_t count;
    Read(count);
    checkCount(count, detail::wireMinimum<T>());
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        T item{};
        readItem(item);
        list.push_back(std::move(item));
    }
}

template <detail::WireMap M>
void PacketBuff::Write(const M& map) {
    Rollback rollback(*this);
    Write(static_cast<std::uint32_t>(map.size()));
    for (const auto& [key, value] : map) {
        Write(key);
        writeItem(value);
    }
    rollback.done();
}

template <detail::WireMap M>
void PacketBuff::Read(M& map) {
    using Value = typename M::mapped_type;
    map.clear();
    std::uint32_t count;
    Read(count);
    checkCount(count, 4 + detail::wireMinimum<Value>());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key;
        Read(key);
        Value value{};
        readItem(value);
        if (!map.try_emplace(key, std::move(value)).second) logRepeatedKey(key);
    }
}

}  // namespace zoka
