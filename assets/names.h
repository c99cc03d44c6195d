#pragma once
// Small text helpers of the asset loaders.

#include <string>
#include <string_view>

namespace zoka::assets {

// Bundle asset names are lower case; only ASCII letters change, as the
// content tools write names.
std::string lowerName(std::string_view name);
// Joins texts without separators.
template <class... Parts>
std::string joined(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}
// Writes a joined line to the engine log.
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

}  // namespace zoka::assets
