/*
 * Reads a text from behind an image's bytes and packs one there. Both directions take their
 * offsets from offsetAt(), counted from the start of the text, so one undoes the other as long as
 * the key bytes are the same. Reading starts at the end, because the trailer says where the text
 * begins and holds the key bytes.
 */
#include "shell/boot_image.h"

#include <limits>
#include <stdexcept>

#include "core/utf.h"
#include "shell/main.h"

namespace zoka {
namespace {

// Four bytes of position, two key bytes and the `kSkipped` filler make 16; the reader and the
// packer both rely on that sum.
constexpr std::size_t kTrailer = 16;
constexpr std::size_t kSkipped = 10;

// What is added to the text's byte at `k` when it is scrambled.
std::uint8_t offsetAt(std::size_t k, std::uint8_t a, std::uint8_t b) noexcept {
    const std::size_t j = k / 2;
    // With a = 5 and b = 250 the offsets run 251, 4, 252, 3 and so on. Wrapping is harmless, since
    // only the low byte is kept: at k = 10 the sum 256 becomes 0.
    const std::size_t offset = k % 2 == 0 ? b + 1 + j : a - 1 - j;
    return static_cast<std::uint8_t>(offset);
}

}  // namespace

std::u16string ExtractImageText(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    if (n < kTrailer) return {};
    const std::size_t at = n - kTrailer;
    const std::uint64_t p = (std::uint64_t{bytes[at]} << 24) |
                            (std::uint64_t{bytes[at + 1]} << 16) |
                            (std::uint64_t{bytes[at + 2]} << 8) | std::uint64_t{bytes[at + 3]};
    // Without this test `at - p` would wrap to a huge length. For 20 bytes `at` is 4: p = 2 leaves
    // two bytes of text, p = 4 an empty text.
    if (p > at) return {};
    const std::uint8_t a = bytes[at + 4];
    const std::uint8_t b = bytes[at + 5];
    std::string text(at - p, '\0');
    for (std::size_t k = 0; k < text.size(); ++k)
        text[k] = static_cast<char>(static_cast<std::uint8_t>(bytes[p + k] - offsetAt(k, a, b)));
    return utf8ToUtf16(text);
}

std::u16string Main::ExtractImageText(std::span<const std::uint8_t> bytes) {
    return zoka::ExtractImageText(bytes);
}

std::vector<std::uint8_t> PackImageText(std::span<const std::uint8_t> image, std::string_view text,
                                        std::uint8_t a, std::uint8_t b) {
    if (image.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("the image is too long for the boot image's offset");
    const auto p = static_cast<std::uint32_t>(image.size());
    std::vector<std::uint8_t> out(image.begin(), image.end());
    out.reserve(image.size() + text.size() + kTrailer);
    for (std::size_t k = 0; k < text.size(); ++k)
        out.push_back(
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[k]) + offsetAt(k, a, b)));
    // High byte first, as the reader expects: 258 is written as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(p >> shift));
    out.push_back(a);
    out.push_back(b);
    out.insert(out.end(), kSkipped, 0);
    return out;
}

}  // namespace zoka
