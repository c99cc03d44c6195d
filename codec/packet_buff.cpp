#include "codec/packet_buff.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "codec/codec_log.h"
#include "codec/messages.h"
#include "codec/net_object.h"
#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka {
namespace {

// The idle buffers, last in first out. Its storage is reserved once, so
// taking and returning buffers allocates nothing.
struct Pool {
    std::mutex lock;
    std::vector<Ref<PacketBuff>> idle;

    Pool() { idle.reserve(PacketBuff::PoolMaxCount + 1); }
};

// Never destroyed: the decode thread may still return buffers while the
// process ends.
Pool& pool() {
    static Pool* const p = new Pool();
    return *p;
}

}  // namespace

PacketBuff::PacketBuff(std::uint16_t capacity)
    : context(make<RPCContext>()), m_Capacity(capacity), m_Buffer(capacity) {}

// ---- The pool ------------------------------------------------------------------------------

Ref<PacketBuff> PacketBuff::CreateInstance() {
    {
        Pool& p = pool();
        std::lock_guard guard(p.lock);
        if (!p.idle.empty()) {
            Ref<PacketBuff> buff = std::move(p.idle.back());
            p.idle.pop_back();
            buff->m_Size = 0;
            buff->m_Cursor = 0;
            buff->bNeedCompressAndEncrypt = true;
            return buff;
        }
    }
    return make<PacketBuff>();
}

void PacketBuff::ReleaseInstance(const Ref<PacketBuff>& buff) {
    if (!buff || buff->m_Buffer.size() != BufferDefaultSize) return;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (p.idle.size() > PoolMaxCount) return;
    if (std::find(p.idle.begin(), p.idle.end(), buff) != p.idle.end()) {
        codecLog(CodecLogLevel::Info, net::msg::kPoolContains);
        return;
    }
    p.idle.push_back(buff);
}

void PacketBuff::ClearPool() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    p.idle.clear();
}

std::size_t PacketBuff::PoolCount() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    return p.idle.size();
}

// ---- Size, cursor and contents ---------------------------------------------------------------

void PacketBuff::SetSize(std::uint16_t size) {
    if (size > m_Capacity)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kSizePastCapacity, u"size");
    m_Size = size;
}

void PacketBuff::ShiftCursor(std::uint16_t offset) {
    IsOutOfRange(offset);
    m_Size = static_cast<std::uint16_t>(m_Size + offset);
    m_Cursor = static_cast<std::uint16_t>(m_Cursor + offset);
}

void PacketBuff::IsOutOfRange(std::size_t width) const {
    if (std::max(m_Cursor, m_Size) + width > m_Capacity) throwWriteOutOfRange();
}

void PacketBuff::SetData(std::span<const std::uint8_t> newData, std::uint16_t newSize,
                         std::uint16_t newCapacity) {
    if (newData.size() < newSize)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kSizePastCapacity, u"newData");
    if (m_Capacity < newSize) {
        if (newCapacity < newSize)
            throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kSizePastCapacity,
                               u"newCapacity");
        std::vector<std::uint8_t> larger(newCapacity);
        std::copy_n(newData.data(), newSize, larger.data());
        m_Buffer = std::move(larger);
        m_Capacity = newCapacity;
    } else {
        if (newSize != 0) std::memmove(m_Buffer.data(), newData.data(), newSize);
    }
    m_Size = newSize;
}

void PacketBuff::Write(std::span<const std::uint8_t> bytes, std::uint16_t offset,
                       std::uint16_t count) {
    if (count > bytes.size() || std::size_t{offset} + count > m_Capacity) throwWriteOutOfRange();
    if (count != 0) std::memmove(m_Buffer.data() + offset, bytes.data(), count);
}

// ---- Building and receiving --------------------------------------------------------------------

void PacketBuff::WritePackHeader(std::uint16_t rpcId, const RPCContext& shared) {
    m_Size = m_Cursor = BUFFER_HEADER_SIZE;
    header.uCRC = 0;
    header.RPCID = rpcId;
    Write(header);
    Write(shared);
}

void PacketBuff::WritePackSize() {
    if (m_Capacity < BUFFER_HEADER_SIZE) throwWriteOutOfRange();
    detail::storeLittle(m_Buffer.data(), m_Size);
}

void PacketBuff::ReadPackSize() {
    if (m_Capacity < BUFFER_HEADER_SIZE) throwReadPastEnd();
    const auto length = detail::loadLittle<std::uint16_t>(m_Buffer.data());
    if (length < kHeaderEnd)
        throwError(ErrorKind::Exception, withNumber(net::msg::kFrameShorterThanHeader, length));
    SetSize(length);
    m_Cursor = BUFFER_HEADER_SIZE;
}

// ---- Writers ---------------------------------------------------------------------------------

std::uint8_t* PacketBuff::writeAt(std::size_t width) {
    IsOutOfRange(width);
    std::uint8_t* at = m_Buffer.data() + m_Cursor;
    m_Cursor = static_cast<std::uint16_t>(m_Cursor + width);
    m_Size = static_cast<std::uint16_t>(m_Size + width);
    return at;
}

void PacketBuff::Write(std::u16string_view value) {
    IsOutOfRange(2 + 2 * value.size());
    Write(static_cast<std::uint16_t>(value.size()));
    WriteLittleUniNull(value);
}

void PacketBuff::Write(const Ref<String>& value) {
    if (!value)
        throwError(ErrorKind::NullReference, withNumber(net::msg::kWriteNullString, header.RPCID));
    Write(textOf(value));
}

void PacketBuff::WriteLittleUniNull(std::u16string_view value) {
    std::uint8_t* at = writeAt(2 * value.size());
    for (const char16_t unit : value) {
        detail::storeLittle(at, static_cast<std::uint16_t>(unit));
        at += 2;
    }
}

void PacketBuff::Write(std::span<const std::uint8_t> bytes) {
    IsOutOfRange(4 + bytes.size());
    Write(static_cast<std::uint32_t>(bytes.size()));
    codecLog(CodecLogLevel::Info,
             withNumber(net::msg::kWriteByteArray, static_cast<std::int64_t>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), writeAt(bytes.size()));
}

// ---- Readers ---------------------------------------------------------------------------------

const std::uint8_t* PacketBuff::readAt(std::size_t width) {
    if (std::size_t{m_Cursor} + width > m_Size) throwReadPastEnd();
    const std::uint8_t* at = m_Buffer.data() + m_Cursor;
    m_Cursor = static_cast<std::uint16_t>(m_Cursor + width);
    return at;
}

void PacketBuff::checkCount(std::uint64_t count, std::size_t itemMinimum) const {
    const std::size_t left = m_Cursor < m_Size ? m_Size - m_Cursor : 0;
    if (count > left / itemMinimum)
        throwError(ErrorKind::IndexOutOfRange, withNumber(net::msg::kCountPastEnd, header.RPCID));
}

void PacketBuff::throwWriteOutOfRange() const {
    throwError(ErrorKind::ArgumentOutOfRange, withNumber(net::msg::kWriteOutOfRange, header.RPCID));
}

void PacketBuff::throwReadPastEnd() const {
    throwError(ErrorKind::IndexOutOfRange, withNumber(net::msg::kReadPastEnd, header.RPCID));
}

void PacketBuff::throwNullObject() const {
    throwError(ErrorKind::NullReference, withNumber(net::msg::kWriteNullObject, header.RPCID));
}

void PacketBuff::logRepeatedKey(std::uint32_t key) const {
    codecLog(CodecLogLevel::Info, withNumber(net::msg::kMapKeyRepeat, key));
}

void PacketBuff::Read(bool& v) {
    v = *readAt(1) == 1;
}

void PacketBuff::Read(std::u16string& value) {
    std::uint16_t count;
    Read(count);
    checkCount(count, 2);
    const std::uint8_t* at = readAt(2 * std::size_t{count});
    value.resize(count);
    for (char16_t& unit : value) {
        unit = static_cast<char16_t>(detail::loadLittle<std::uint16_t>(at));
        at += 2;
    }
}

void PacketBuff::Read(std::vector<std::uint8_t>& bytes) {
    std::uint32_t length;
    Read(length);
    checkCount(length, 1);
    codecLog(CodecLogLevel::Info, withNumber(net::msg::kReadByteArray, length));
    const std::uint8_t* at = readAt(length);
    bytes.assign(at, at + length);
}

void PacketBuff::Read(const Ref<NetObject>& object) {
    if (object) object->Read(*this);
}

namespace {

// A writer of one value type.
template <class T>
void writeValue(PacketBuff& b, T value) {
    b.Write(value);
}

}  // namespace

const HostType& PacketBuff::staticType() {
    static const HostType type =
        describe<PacketBuff>(u"Orvask.Network", u"PacketBuff", [](TypeBuilder<PacketBuff>& b) {
            b.ctor<>()
                .staticMethod(u"CreateInstance", &PacketBuff::CreateInstance)
                .staticMethod(u"ReleaseInstance", &PacketBuff::ReleaseInstance)
                .arg(u"buff")
                .staticMethod(u"ClearPool", &PacketBuff::ClearPool)
                .method(u"GetCapacity", &PacketBuff::GetCapacity)
                .method(u"GetSize", &PacketBuff::GetSize)
                .method(u"GetCursor", &PacketBuff::GetCursor)
                .method(u"SetSize", &PacketBuff::SetSize)
                .arg(u"size")
                .method(u"SetCursor", &PacketBuff::SetCursor)
                .arg(u"cursor")
                .method(u"ShiftCursor", &PacketBuff::ShiftCursor)
                .arg(u"offset")
                .method(u"WritePackSize", &PacketBuff::WritePackSize)
                .method(u"ReadPackSize", &PacketBuff::ReadPackSize)
                .method(u"WritePackHeader",
                        [](PacketBuff& p, std::uint16_t rpcId, const Ref<RPCContext>& context) {
                            if (!context) throwError(ErrorKind::NullReference);
                            p.WritePackHeader(rpcId, *context);
                        })
                .args(u"rpcId", u"context")
                .method(u"Write", &writeValue<bool>)
                .method(u"Write", &writeValue<std::uint8_t>)
                .method(u"Write", &writeValue<std::int16_t>)
                .method(u"Write", &writeValue<std::uint16_t>)
                .method(u"Write", &writeValue<std::int32_t>)
                .method(u"Write", &writeValue<std::uint32_t>)
                .method(u"Write", &writeValue<std::int64_t>)
                .method(u"Write", &writeValue<std::uint64_t>)
                .method(u"Write", &writeValue<float>)
                .method(u"Write", &writeValue<double>)
                .method(u"Write", [](PacketBuff& p, const Ref<String>& s) { p.Write(s); })
                .method(u"Write",
                        [](PacketBuff& p, const Ref<Array>& bytes) { p.Write(bytesOf(bytes)); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(PacketBuff::staticType())

}  // namespace zoka
