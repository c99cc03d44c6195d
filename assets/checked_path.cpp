/*
 * Checks path parts segment by segment and joins them with slashes. The text is joined in full
 * even after a part fails, so that the warning can show all of it.
 */
#include "assets/checked_path.h"

#include <algorithm>

#include "assets/messages.h"
#include "assets/names.h"

namespace zoka::assets {
namespace {

bool plainSegment(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Without the cast, bytes of non-ASCII UTF-8 text could be negative and count as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '\\';
    });
}

bool plainPart(std::string_view part) {
    for (;;) {
        const std::size_t slash = part.find('/');
        // A leading, doubled or trailing slash yields an empty segment here, which plainSegment
        // refuses.
        if (!plainSegment(part.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        part.remove_prefix(slash + 1);
    }
}

}  // namespace

std::optional<std::string> checkedRelative(std::initializer_list<std::string_view> parts) {
    std::string joinedText;
    bool ok = parts.size() > 0;
    for (std::string_view part : parts) {
        if (!joinedText.empty()) joinedText += '/';
        joinedText.append(part);
        ok = ok && plainPart(part);
    }
    if (ok) return joinedText;
    logWarning(joined(msg::kRefusedPath, joinedText));
    return std::nullopt;
}

}  // namespace zoka::assets
