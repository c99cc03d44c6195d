/*
 * Turns a script file into UTF-16 text in two steps: readFileBytes takes the raw bytes from disk,
 * and decodeScriptText picks a decoder by the leading byte-order mark. Both report failure by
 * throwing InputError, which runTokens catches around the two calls.
 */
#include "app/zls/source_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/zls/zls_messages.h"
#include "core/utf.h"

namespace zoka::zls {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Code units in the given byte order, with unpaired surrogates replaced.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) throw InputError(std::string(kOddUtf16));
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        // In little-endian order the bytes 41 00 give 0x0041. Reading them as unsigned char keeps
        // values from 0x80 up from turning negative before the shift.
        units[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A valid pair such as D83D DE00 stays as it is and its second half is skipped; otherwise
        // the next round would take DE00 for unpaired and replace it.
        const bool pairs = i + 1 < units.size() && isLowSurrogate(units[i + 1]);
        if (isHighSurrogate(units[i]) && pairs)
            ++i;
        else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i]))
            units[i] = kReplacement;
    }
    return units;
}

}  // namespace

std::string readFileBytes(const std::string& path) {
    // Reads errno when called, so it must run before another library call can change the value.
    const auto fail = [&] { throw InputError(std::string(kCannotRead) + std::strerror(errno)); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) fail();
    std::string bytes;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    if (std::ferror(file.get())) fail();
    return bytes;
}

std::u16string decodeScriptText(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleMark)) return decodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with(kUtf16BigMark)) return decodeUtf16(bytes.substr(2), true);
    // Without this the mark would reach the script as a U+FEFF character.
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    return utf8ToUtf16(bytes);
}

}  // namespace zoka::zls
