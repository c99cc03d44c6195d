// The receive chain of one connection, as the receive and decode threads run
// it: the byte stream cut into frames, each frame's header read, then the
// key packet's key taken, or the frame deciphered, expanded, checked and its
// context read. The input is
//
//   1      r: the stream arrives r bytes per read (0: in one read)
//   1      n, the number of RPC masks
//   6n     n times: u16 RPC id, u32 mask, little-endian (an id absent: 0)
//   ...    the stream
//
// The splitter hands on, in order, exactly the bytes it was fed, each frame
// as long as its length field, or fails on a bad length field. Each frame
// then runs through two receive coders: one in the splitter's pooled buffer,
// as the pipeline runs it, one in a copy exactly the frame's size, where any
// read past the frame's end is out of bounds; both must agree.
//
// A frame that decodes has the plain size it declared, its header as
// received, a check value zlib agrees with, and a context read whole; its
// body coded by a mirror sending coder gives the wire's code, and leaves the
// same tree as the receiving coder's (which keeps its sibling property).
// A frame that fails leaves its coder broken, unless the server never coded
// it or only its context was short after the coder read it whole; once
// broken, every later coded frame fails at once with the coder's own error.
// Every error is the codec's and names the frame's RPC id.

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codec/ahuffman.h"
#include "codec/cipher.h"
#include "codec/messages.h"
#include "codec/middle_filter.h"
#include "codec/rpc_masks.h"
#include "core/exception.h"
#include "net/frame_splitter.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kOverhead = MiddleFilter::BUFFER_OVERHEAD_SIZE;
constexpr std::size_t kContextEnd = kOverhead + RPCContext::kWireSize;
constexpr std::size_t kKeyPacketEnd = kOverhead + MiddleFilter::kKeySize;

std::uint16_t u16At(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t u32At(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::u16string decimal(unsigned n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

Bytes frameBytes(const PacketBuff& b) {
    const auto data = b.GetData();
    return Bytes(data.begin(), data.begin() + b.GetSize());
}

// The slots in use, weights never growing downward, links both ways, each
// inner node as heavy as its children together.
bool keepsSiblingProperty(const AHuffman& c) {
    for (std::uint16_t s = 0; s <= c.nyt(); ++s) {
        const AHuffman::Node& n = c.node(s);
        if (s > 0 && n.count > c.node(static_cast<std::uint16_t>(s - 1)).count) return false;
        if (n.left == 0) {
            if (n.right != 0 || (s != c.nyt() && c.leafOf(n.storeValue) != s)) return false;
            continue;
        }
        if (n.left > c.nyt() || n.right > c.nyt() || c.node(n.left).parent != s ||
            c.node(n.right).parent != s || n.count != c.node(n.left).count + c.node(n.right).count)
            return false;
    }
    return true;
}

bool sameTree(const AHuffman& a, const AHuffman& b) {
    if (a.nyt() != b.nyt()) return false;
    for (std::uint16_t s = 0; s <= a.nyt(); ++s) {
        const AHuffman::Node &x = a.node(s), &y = b.node(s);
        if (x.storeValue != y.storeValue || x.count != y.count || x.left != y.left ||
            x.right != y.right || x.parent != y.parent)
            return false;
    }
    for (int v = 0; v < AHuffman::AH_CODE_MAX; ++v)
        if (a.leafOf(static_cast<std::uint8_t>(v)) != b.leafOf(static_cast<std::uint8_t>(v)))
            return false;
    return true;
}

// What one receive coder made of a frame.
struct Result {
    enum Kind { Decoded, BadCheck, Failed, Key, KeyShort } kind = Failed;
    std::u16string error;
    Bytes frame;

    bool operator==(const Result&) const = default;
};

// The chain on a frame whose header has been read, with the checks that hold
// wherever its bytes are kept.
Result receive(PacketBuff& b, AHuffman& coder, const RpcMaskTable& masks, const Bytes& wire) {
    const std::uint16_t rpcId = u16At(wire.data() + 6);
    ZOKA_FUZZ_CHECK(b.header.RPCID == rpcId && b.header.uCRC == u32At(wire.data() + 2));
    Result r;
    if (rpcId == MiddleFilter::kKeyPacketRpcId) {
        MiddleFilter::KeyData key{};
        try {
            MiddleFilter::ReadKeyPacket(b, key);
            r.kind = Result::Key;
            r.frame.assign(key.begin(), key.end());
        } catch (const HostError& e) {
            r.kind = Result::KeyShort;
            r.error = e.message();
        }
        ZOKA_FUZZ_CHECK((r.kind == Result::Key) == (wire.size() >= kKeyPacketEnd));
        ZOKA_FUZZ_CHECK(r.kind == Result::KeyShort ||
                        std::equal(r.frame.begin(), r.frame.end(), wire.begin() + kOverhead));
        ZOKA_FUZZ_CHECK(r.kind == Result::Key || startsWith(r.error, net::msg::kReadPastEnd));
        return r;
    }

    const auto found = masks.find(rpcId);
    const std::uint32_t mask = found == masks.end() ? 0 : found->second;
    const bool coded = wire.size() > kOverhead;
    const bool wasBroken = coder.IsBroken();
    try {
        r.kind = MiddleFilter::DecodeFrame(b, coder, mask) ? Result::Decoded : Result::BadCheck;
    } catch (const HostError& e) {
        r.kind = Result::Failed;
        r.error = e.message();
    }
    r.frame = frameBytes(b);
    const bool broken = coder.IsBroken();

    // Bytes 0..7 stay as received; the check value covers bytes 6 on.
    ZOKA_FUZZ_CHECK(r.frame.size() >= kOverhead &&
                    std::equal(wire.begin(), wire.begin() + kOverhead, r.frame.begin()));
    const bool checkHolds =
        crc32(0, r.frame.data() + 6, static_cast<uInt>(r.frame.size() - 6)) == b.header.uCRC;
    switch (r.kind) {
        case Result::Decoded:
            ZOKA_FUZZ_CHECK(coded && !wasBroken && !broken && checkHolds);
            ZOKA_FUZZ_CHECK(b.GetCursor() == kContextEnd && r.frame.size() >= kContextEnd);
            break;
        case Result::BadCheck:
            ZOKA_FUZZ_CHECK(!checkHolds && broken == (coded || wasBroken));
            break;
        default:
            ZOKA_FUZZ_CHECK(r.error.ends_with(u"RPCID=" + decimal(rpcId)) ||
                            r.error.ends_with(u"RPCID:" + decimal(rpcId)));
            if (coded && wasBroken) {
                ZOKA_FUZZ_CHECK(startsWith(r.error, net::msg::kCoderOutOfStep));
            } else if (coded && broken) {
                ZOKA_FUZZ_CHECK(startsWith(r.error, net::msg::kDecodeFailed));
            } else {
                // Read whole by the coder, or never coded: only the context
                // was missing.
                ZOKA_FUZZ_CHECK(broken == wasBroken && checkHolds);
                ZOKA_FUZZ_CHECK(r.frame.size() < kContextEnd &&
                                startsWith(r.error, net::msg::kReadPastEnd));
            }
    }
    return r;
}

// A frame the receiving coder read whole, through the mirror of its sender:
// the declared plain size is the frame's, the body codes as the wire's code
// up to its last byte (whose unused bits are free), and both trees agree.
void mirror(const Result& r, AHuffman& sender, const AHuffman& receiver, const RpcMaskTable& masks,
            const Bytes& wire) {
    Bytes clear = wire;
    const auto found = masks.find(u16At(wire.data() + 6));
    if (found != masks.end() && found->second != 0)
        NetCipher::Decrypt(std::span(clear).subspan(kOverhead),
                           static_cast<std::uint16_t>(clear.size() - kOverhead), found->second);
    ZOKA_FUZZ_CHECK(clear.size() >= kOverhead + 2 &&
                    u16At(clear.data() + kOverhead) == r.frame.size());
    const std::span<std::uint8_t> code = sender.DefaultDestData();
    std::size_t codeSize = code.size();
    ZOKA_FUZZ_CHECK(sender.Encode(std::span(r.frame).subspan(kOverhead), code, codeSize));
    const std::size_t wireCode = clear.size() - kOverhead - 2;
    ZOKA_FUZZ_CHECK(codeSize <= wireCode);
    ZOKA_FUZZ_CHECK(codeSize == 0 || std::equal(code.begin(), code.begin() + codeSize - 1,
                                                clear.begin() + kOverhead + 2));
    ZOKA_FUZZ_CHECK(keepsSiblingProperty(receiver) && sameTree(sender, receiver));
}

// What the splitter hands on, checked against the stream.
struct Split {
    std::span<const std::uint8_t> stream;
    std::size_t offset = 0;
    std::vector<Ref<PacketBuff>> frames;
};

void takeFrame(void* context, Ref<PacketBuff> frame) {
    auto& split = *static_cast<Split*>(context);
    const std::size_t size = frame->GetSize();
    ZOKA_FUZZ_CHECK(frame->GetCursor() == PacketBuff::BUFFER_HEADER_SIZE);
    ZOKA_FUZZ_CHECK(size >= kOverhead && split.offset + size <= split.stream.size());
    ZOKA_FUZZ_CHECK(u16At(frame->GetData().data()) == size);
    ZOKA_FUZZ_CHECK(
        std::equal(split.stream.begin() + static_cast<std::ptrdiff_t>(split.offset),
                   split.stream.begin() + static_cast<std::ptrdiff_t>(split.offset + size),
                   frame->GetData().begin()));
    split.offset += size;
    split.frames.push_back(std::move(frame));
}

// Cuts the stream as the receive loop does; stops at the first bad length.
void splitStream(Split& split, std::size_t readSize) {
    FrameSplitter splitter(&takeFrame, &split);
    std::span<const std::uint8_t> rest = split.stream;
    try {
        while (!rest.empty()) {
            const std::size_t n = readSize == 0 ? rest.size() : std::min(readSize, rest.size());
            splitter.Feed(rest.first(n));
            rest = rest.subspan(n);
        }
    } catch (const HostError& e) {
        ZOKA_FUZZ_CHECK(split.offset + PacketBuff::BUFFER_HEADER_SIZE <= split.stream.size());
        const std::uint16_t length = u16At(split.stream.data() + split.offset);
        ZOKA_FUZZ_CHECK(length < kOverhead || length > PacketBuff::BufferDefaultSize);
        ZOKA_FUZZ_CHECK(startsWith(e.message(), net::msg::kFrameShorterThanHeader) ||
                        startsWith(e.message(), net::msg::kSizePastCapacity));
        return;
    }
    ZOKA_FUZZ_CHECK(split.offset + splitter.held() == split.stream.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = data[0];
    const std::size_t maskCount = std::min<std::size_t>(data[1], (size - 2) / 6);
    RpcMaskTable masks;
    for (std::size_t i = 0; i < maskCount; ++i) {
        const std::uint8_t* entry = data + 2 + 6 * i;
        masks.emplace(u16At(entry), u32At(entry + 2));
    }
    Split split;
    split.stream = fuzz::bytes(data + 2 + 6 * maskCount, size - 2 - 6 * maskCount);

    // Each input starts a connection: the default key, fresh coders.
    NetCipher::KeyExpansion(defaultKeyMaterial(), AES_CODE_MAX);
    AHuffman pooledCoder, exactCoder, sender;
    splitStream(split, readSize);

    for (const Ref<PacketBuff>& pooled : split.frames) {
        const Bytes wire = frameBytes(*pooled);
        PacketBuff exact(static_cast<std::uint16_t>(wire.size()));
        exact.Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
        exact.ReadPackSize();
        exact.Read(exact.header);
        pooled->Read(pooled->header);

        const Result a = receive(*pooled, pooledCoder, masks, wire);
        const Result b = receive(exact, exactCoder, masks, wire);
        ZOKA_FUZZ_CHECK(a == b && pooledCoder.IsBroken() == exactCoder.IsBroken());
        PacketBuff::ReleaseInstance(pooled);

        if (a.kind == Result::Key) {
            NetCipher::KeyExpansion(a.frame, static_cast<std::uint16_t>(a.frame.size()));
        } else if (a.kind != Result::KeyShort && wire.size() > kOverhead &&
                   !pooledCoder.IsBroken()) {
            mirror(a, sender, pooledCoder, masks, wire);
        }
        if (!pooledCoder.IsBroken())
            ZOKA_FUZZ_CHECK(sameTree(sender, pooledCoder) && sameTree(exactCoder, pooledCoder));
    }
    return 0;
}
