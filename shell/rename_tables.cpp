/*
 * Turns the enciphered rename asset into lookup tables in two passes. The first checks the section
 * lengths and keeps them; the second walks the same order, deciphers each section and hands its
 * text to the line reader. A failure in the first pass therefore returns before a table has been
 * touched.
 */
#include "shell/rename_tables.h"

#include <algorithm>

#include "codec/cipher.h"
#include "core/utf.h"
#include "shell/messages.h"

namespace zoka {

// Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a signed
// int. Bytes 2C 01 00 00 give 300, and four FF bytes give -1, which the reader takes as an absent
// section.
std::int32_t byte2int(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t v = std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                            std::uint32_t{bytes[offset + 2]} << 16 |
                            std::uint32_t{bytes[offset + 3]} << 24;
    return static_cast<std::int32_t>(v);
}

void addRenameLines(std::u16string_view text, RenameTable& table) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        const std::size_t eq = line.find(u'=');
        // "x=y=z" and a line without an equals sign are skipped. "a=" is accepted and maps the
        // empty name to "a".
        if (eq != std::u16string_view::npos && line.find(u'=', eq + 1) == std::u16string_view::npos)
            table.try_emplace(std::u16string(line.substr(eq + 1)), line.substr(0, eq));
        start = end + 1;
    }
}

RenameAssetResult readRenameAsset(std::span<const std::uint8_t> bytes, std::uint32_t mask) {
    RenameAssetResult result;
    if (bytes.size() < kRenameHeaderSize) {
        result.error = std::string(shell::msg::kRenameAssetShort) + std::to_string(bytes.size());
        return result;
    }
    // 1. Every present section must lie inside the asset before any is read.
    std::array<std::size_t, kRenameSectionCount> lengths{};
    std::size_t end = kRenameHeaderSize;
    for (std::size_t k = 0; k < kRenameSectionCount; ++k) {
        const std::int32_t length = byte2int(bytes, 4 * k);
        if (length < 1) continue;
        // The sum end + length is never formed; end cannot exceed the asset's size, so the
        // subtraction cannot wrap. In a 40-byte asset with L0 = 5, end becomes 37, and L1 = 4 is
        // refused because 3 bytes are left.
        if (static_cast<std::size_t>(length) > bytes.size() - end) {
            result.error = std::string(shell::msg::kRenameSectionPastEnd) + std::to_string(k);
            return result;
        }
        lengths[k] = static_cast<std::size_t>(length);
        end += lengths[k];
    }
    // 2. Decipher each present section and read its lines.
    std::size_t start = kRenameHeaderSize;
    for (std::size_t k = 0; k < kRenameSectionCount; ++k) {
        // An absent section takes no bytes, so start stays put and the next present one follows
        // directly.
        if (lengths[k] == 0) continue;
        const auto section = bytes.subspan(start, lengths[k]);
        const std::vector<std::uint8_t> plain =
            DataCipher::Decrypt(section, static_cast<std::int32_t>(lengths[k]), mask);
        const std::string_view utf8(reinterpret_cast<const char*>(plain.data()), plain.size());
        addRenameLines(utf8ToUtf16(utf8), result.tables[k]);
        start += lengths[k];
    }
    return result;
}

}  // namespace zoka
