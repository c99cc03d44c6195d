#pragma once
// Cuts the byte stream of a connection into frames. Each frame starts with
// its total length as a little-endian u16 (counting those two bytes); bytes
// arrive in reads of any size, so one read may end inside a length field,
// inside a frame, or hold several frames. A complete frame is handed on in
// a pooled buffer whose size is its length and whose cursor stands at its
// header (byte 2), in the order of arrival.
//
// A length under a frame header (zero included) or past the buffer is a
// broken stream: Feed fails with an error, and nothing after it is read.

#include <cstdint>
#include <span>

#include "codec/packet_buff.h"
#include "core/object.h"

namespace zoka {

class FrameSplitter {
public:
    // Takes each complete frame; it belongs to the sink from then on.
    using Sink = void (*)(void* context, Ref<PacketBuff> frame);

    FrameSplitter(Sink sink, void* context) : sink_(sink), context_(context) {}
    FrameSplitter(const FrameSplitter&) = delete;
    FrameSplitter& operator=(const FrameSplitter&) = delete;
    ~FrameSplitter();

    void Feed(std::span<const std::uint8_t> bytes);

    // Bytes of the frame begun and not yet complete.
    std::uint16_t held() const noexcept { return held_; }

private:
    Sink sink_;
    void* context_;
    Ref<PacketBuff> cur_;
    std::uint16_t held_ = 0;
};

}  // namespace zoka
