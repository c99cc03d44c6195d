#include "codec/middle_filter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "codec/cipher.h"
#include "codec/codec_log.h"
#include "codec/crc.h"
#include "codec/messages.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka {
namespace {

constexpr std::uint16_t kOverhead = MiddleFilter::BUFFER_OVERHEAD_SIZE;
// The check value covers the frame from its RPC id on.
constexpr std::size_t kChecked = 6;
// The plain size field after the overhead.
constexpr std::uint16_t kCodeStart = kOverhead + 2;
// Room the coder gets beyond the plain size: codes of new symbols and the
// padding can make a short body longer than it was.
constexpr std::size_t kCodeSlack = 514;
constexpr std::size_t kLargestFrame = 0xFFFF;

[[noreturn]] void fail(std::u16string_view text, const PacketBuff& b) {
    throwError(ErrorKind::Exception, withNumber(text, b.header.RPCID));
}

std::uint16_t lengthField(const PacketBuff& b) {
    return detail::loadLittle<std::uint16_t>(b.GetData().data());
}

struct InstalledCoders {
    std::mutex lock;
    std::shared_ptr<CoderPair> pair = std::make_shared<CoderPair>();
};

InstalledCoders& installed() {
    static InstalledCoders coders;
    return coders;
}

}  // namespace

void MiddleFilter::UpdateCRC(PacketBuff& b) {
    if (b.GetSize() < kOverhead) fail(net::msg::kShortFrame, b);
    const std::uint32_t crc = CRC::CRC32(b.GetData(), kChecked, b.GetSize());
    b.header.uCRC = crc;
    detail::storeLittle(b.GetData().data() + 2, crc);
}

void MiddleFilter::Compress(PacketBuff& b, AHuffman& coder) {
    const std::size_t plainSize = b.GetSize();
    if (plainSize <= kOverhead) return;
    if (coder.IsBroken()) fail(net::msg::kCoderOutOfStep, b);
    // 1. The wire frame is built in the coder's own array: the body's code
    //    from byte 10, with room for S + 514 code bytes (the protocol's
    //    bound) and never more than a u16 frame holds.
    const std::span<std::uint8_t> wire = coder.DefaultDestData();
    const std::span<std::uint8_t> code =
        wire.subspan(kCodeStart, std::min(plainSize + kCodeSlack, kLargestFrame - kCodeStart));
    std::size_t codeSize = code.size();
    if (!coder.Encode(b.GetData().subspan(kOverhead, plainSize - kOverhead), code, codeSize))
        fail(net::msg::kEncodeFailed, b);
    // 2. Bytes 0..7 as they are, the plain size, then the wire size.
    const auto wireSize = static_cast<std::uint16_t>(kCodeStart + codeSize);
    std::memcpy(wire.data(), b.GetData().data(), kOverhead);
    detail::storeLittle(wire.data() + kOverhead, static_cast<std::uint16_t>(plainSize));
    b.SetData(wire, wireSize, wireSize);
    b.WritePackSize();
}

void MiddleFilter::Encrypt(PacketBuff& b, std::uint32_t secret) {
    if (secret == 0 || b.GetSize() <= kOverhead) return;
    const auto size = static_cast<std::uint16_t>(b.GetSize() - kOverhead);
    NetCipher::Encrypt(b.GetData().subspan(kOverhead), size, secret);
}

void MiddleFilter::Decrypt(PacketBuff& b, std::uint32_t secret) {
    if (secret == 0 || b.GetSize() <= kOverhead) return;
    const auto size = static_cast<std::uint16_t>(b.GetSize() - kOverhead);
    NetCipher::Decrypt(b.GetData().subspan(kOverhead), size, secret);
}

void MiddleFilter::Decompress(PacketBuff& b, AHuffman& coder) {
    const std::size_t wireSize = b.GetSize();
    if (wireSize <= kOverhead) return;
    if (coder.IsBroken()) fail(net::msg::kCoderOutOfStep, b);
    const auto broken = [&] {
        coder.MarkBroken();
        fail(net::msg::kDecodeFailed, b);
    };
    // 1. The plain size; a 9-byte frame has none and no code to expand.
    if (wireSize < kCodeStart) broken();
    const auto plainSize = detail::loadLittle<std::uint16_t>(b.GetData().data() + kOverhead);
    if (plainSize < kOverhead) broken();
    // 2. The plain frame is built in the coder's own array: the body from
    //    byte 8, exactly as long as declared.
    const std::span<std::uint8_t> plain = coder.DefaultDestData();
    const std::span<std::uint8_t> body = plain.subspan(kOverhead, plainSize - kOverhead);
    std::size_t produced = body.size();
    if (!coder.Decode(b.GetData().subspan(kCodeStart, wireSize - kCodeStart), body, produced) ||
        produced != body.size())
        broken();
    // 3. Bytes 0..7 as received, then the body.
    std::memcpy(plain.data(), b.GetData().data(), kOverhead);
    b.SetData(plain, plainSize, plainSize);
}

bool MiddleFilter::IsValidCRC(const PacketBuff& b) {
    return CRC::CRC32(b.GetData(), kChecked, b.GetSize()) == b.header.uCRC;
}

void MiddleFilter::EncodeFrame(PacketBuff& b, AHuffman& coder, std::uint32_t mask) {
    if (!b.bNeedCompressAndEncrypt) fail(net::msg::kAlreadyEncoded, b);
    if (b.GetSize() < kOverhead) fail(net::msg::kShortFrame, b);
    if (lengthField(b) != b.GetSize()) fail(net::msg::kLengthFieldMismatch, b);
    UpdateCRC(b);
    Compress(b, coder);
    Encrypt(b, mask);
    b.bNeedCompressAndEncrypt = false;
}

bool MiddleFilter::DecodeFrame(PacketBuff& b, AHuffman& coder, std::uint32_t mask) {
    // A frame the server sent with more than 8 bytes was coded: once it
    // fails here, cut short or not, the coder has missed its symbols.
    const std::uint16_t declared =
        b.GetCapacity() >= PacketBuff::BUFFER_HEADER_SIZE ? lengthField(b) : 0;
    const bool coded = std::max(b.GetSize(), declared) > kOverhead;
    try {
        if (b.GetSize() < kOverhead) fail(net::msg::kShortFrame, b);
        if (declared != b.GetSize()) fail(net::msg::kLengthFieldMismatch, b);
        Decrypt(b, mask);
        Decompress(b, coder);
    } catch (...) {
        if (coded) coder.MarkBroken();
        throw;
    }
    if (!IsValidCRC(b)) {
        if (coded) coder.MarkBroken();
        return false;
    }
    b.SetCursor(kOverhead);
    b.Read(*b.context);
    return true;
}

void MiddleFilter::ReadKeyPacket(PacketBuff& b, KeyData& keyData) {
    for (std::uint8_t& k : keyData) b.Read(k);
}

void MiddleFilter::InstallCoders() {
    auto fresh = std::make_shared<CoderPair>();
    InstalledCoders& c = installed();
    std::lock_guard guard(c.lock);
    c.pair.swap(fresh);
}

std::shared_ptr<CoderPair> MiddleFilter::Coders() {
    InstalledCoders& c = installed();
    std::lock_guard guard(c.lock);
    return c.pair;
}

namespace {

PacketBuff& present(const Ref<PacketBuff>& b) {
    if (!b) throwError(ErrorKind::NullReference);
    return *b;
}

// The steps that leave a null frame unchanged, with the connection's coders.
void compressFrame(const Ref<PacketBuff>& b) {
    if (b) MiddleFilter::Compress(*b, MiddleFilter::Coders()->compressHuffman);
}
void decompressFrame(const Ref<PacketBuff>& b) {
    if (b) MiddleFilter::Decompress(*b, MiddleFilter::Coders()->decompressHuffman);
}
void encryptFrame(const Ref<PacketBuff>& b, std::uint32_t secret) {
    if (b) MiddleFilter::Encrypt(*b, secret);
}
void decryptFrame(const Ref<PacketBuff>& b, std::uint32_t secret) {
    if (b) MiddleFilter::Decrypt(*b, secret);
}

}  // namespace

const HostType& middleFilterType() {
    static const HostType type = describe<Object>(
        u"", u"MiddleFilter",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"UpdateCRC",
                           [](const Ref<PacketBuff>& f) { MiddleFilter::UpdateCRC(present(f)); })
                .arg(u"packetBuff")
                .staticMethod(u"Compress", &compressFrame)
                .arg(u"packetBuff")
                .staticMethod(u"Encrypt", &encryptFrame)
                .args(u"packetBuff", u"secret")
                .staticMethod(u"Decrypt", &decryptFrame)
                .args(u"packetBuff", u"secret")
                .staticMethod(u"Decompress", &decompressFrame)
                .arg(u"packetBuff")
                .staticMethod(
                    u"IsValidCRC",
                    [](const Ref<PacketBuff>& f) { return MiddleFilter::IsValidCRC(present(f)); })
                .arg(u"packetBuff");
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(middleFilterType())

}  // namespace zoka
