#include "script/environment/project_stream.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/token_stream.h"
#include "script/environment/messages.h"

namespace zoka {
namespace {

constexpr std::array<std::uint8_t, 8> kTag = {'V', 'E', 'X', 'O', '-', 'D', 'L', 'L'};
constexpr std::size_t kMaxFiles = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kMaxNameBytes = std::numeric_limits<std::uint8_t>::max();

// The UTF-8 of a file name, refused when it would not read back as the same
// name (an unpaired surrogate has no UTF-8 form) or does not fit its byte.
std::string nameBytes(const std::u16string& name) {
    std::string utf8 = utf16ToUtf8(name);
    if (utf8ToUtf16(utf8) != name) throwError(ErrorKind::Exception, msg::kProjectNameNotText);
    if (utf8.size() > kMaxNameBytes) throwError(ErrorKind::Exception, msg::kProjectNameTooLong);
    return utf8;
}

void readExactly(MemoryStream& in, std::span<std::uint8_t> out) {
    if (in.read(out) != out.size()) throwError(ErrorKind::Exception, msg::kProjectEndsEarly);
}

// Whether the stream ends right after the token words of the list at its
// position. The writer always writes a line table, but the token-list reader
// takes a list without one when the stream ends there, so a project cut at
// that point would read back with every line 0. A list that is cut anywhere
// else is left to the token-list reader, which fails on it.
bool endsBeforeLineTable(const MemoryStream& in) {
    const std::vector<std::uint8_t>& b = in.buffer();
    const auto u16At = [&](std::size_t at) -> std::optional<std::size_t> {
        if (at + 2 > b.size()) return std::nullopt;
        return b[at] | (static_cast<std::size_t>(b[at + 1]) << 8);
    };
    const std::optional<std::size_t> tokens = u16At(in.position());
    const std::optional<std::size_t> texts = u16At(in.position() + 2);
    if (!tokens || !texts) return false;
    std::size_t at = in.position() + 4;
    for (std::size_t i = 0; i < *texts; ++i) {
        const std::optional<std::size_t> length = u16At(at);
        if (!length) return false;
        at += 2 + *length;
    }
    return at + 4 * *tokens == b.size();
}

}  // namespace

void writeProjectStream(const ProjectMap& project, MemoryStream& out) {
    if (project.size() > kMaxFiles) throwError(ErrorKind::Exception, msg::kProjectTooManyFiles);
    MemoryStream packet;
    packet.write(kTag);
    const std::array<std::uint8_t, 2> count = {static_cast<std::uint8_t>(project.size()),
                                               static_cast<std::uint8_t>(project.size() >> 8)};
    packet.write(count);
    for (const auto& [name, tokens] : project) {
        const std::string utf8 = nameBytes(name);
        const std::uint8_t length = static_cast<std::uint8_t>(utf8.size());
        packet.write(std::span(&length, 1));
        packet.write(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
        saveTokenList(tokens, packet);
    }
    out.write(packet.buffer());
}

std::optional<ProjectMap> readProjectStream(MemoryStream& in) {
    std::array<std::uint8_t, 8> tag{};
    if (in.read(tag) != tag.size() || tag != kTag) return std::nullopt;
    std::array<std::uint8_t, 2> count{};
    readExactly(in, count);
    const std::size_t files = count[0] | (static_cast<std::size_t>(count[1]) << 8);
    ProjectMap project;
    for (std::size_t i = 0; i < files; ++i) {
        std::uint8_t length = 0;
        readExactly(in, std::span(&length, 1));
        std::string name(length, '\0');
        readExactly(in, std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size()));
        if (!isValidUtf8(name)) throwError(ErrorKind::Exception, msg::kProjectBadName);
        if (endsBeforeLineTable(in)) throwError(ErrorKind::Exception, msg::kProjectEndsEarly);
        TokenList tokens = readTokenList(in);
        project.set(utf8ToUtf16(name), std::move(tokens));
    }
    return project;
}

}  // namespace zoka
