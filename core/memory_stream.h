#pragma once
// MemoryStream: a growable byte buffer with one read/write position, the
// stream the token-list and project streams are written to and read from.
//
// As on the platform, the position may be set beyond the end; a write there
// fills the gap with zero bytes, a read there reads nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/object.h"

namespace zoka {

class MemoryStream final : public Object {
    ZOKA_HOST_CLASS(MemoryStream)

public:
    MemoryStream() = default;
    // A stream over a copy of `bytes`, positioned at its start.
    explicit MemoryStream(std::vector<std::uint8_t> bytes) noexcept : bytes_(std::move(bytes)) {}

    // Writes at the position, overwriting and extending, and moves past them.
    void write(std::span<const std::uint8_t> bytes);
    // Reads up to `out.size()` bytes from the position and moves past them;
    // returns how many were read (fewer only at the end).
    std::size_t read(std::span<std::uint8_t> out) noexcept;

    std::size_t position() const noexcept { return position_; }
    // Fails with an argument error beyond the largest length a stream may have.
    void setPosition(std::size_t position);
    std::size_t length() const noexcept { return bytes_.size(); }
    // The bytes from the position to the end (0 beyond the end).
    std::size_t remaining() const noexcept {
        return position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    }
    const std::vector<std::uint8_t>& buffer() const noexcept { return bytes_; }

    // The platform caps a memory stream at 2^31 - 1 bytes.
    static constexpr std::size_t kMaxLength = 0x7FFFFFFF;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zoka
