#pragma once
// Little-endian integers and byte runs for the engine's own file formats
// (bundles, stored settings). The reader never passes the end of its bytes:
// a read that would throws `Error` with the text it was given, so a cut or
// damaged file is a clear error in the format's own terms.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zoka::engine {

template <class Error>
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string_view truncatedText)
        : bytes_(bytes), truncatedText_(truncatedText) {}

    std::uint32_t u32() {
        const auto b = take(4);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    std::uint8_t u8() { return take(1)[0]; }
    std::span<const std::uint8_t> take(std::size_t n) {
        if (n > bytes_.size() - position_) throw Error(std::string(truncatedText_));
        const auto run = bytes_.subspan(position_, n);
        position_ += n;
        return run;
    }
    std::size_t position() const noexcept { return position_; }
    bool atEnd() const noexcept { return position_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::string_view truncatedText_;
    std::size_t position_ = 0;
};

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace zoka::engine
