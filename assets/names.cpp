/*
 * Lower-cases names for the bundle lookup and passes log lines to the engine log at three
 * severities, keeping no state.
 */
#include "assets/names.h"

#include "engine/log.h"

namespace zoka::assets {

std::string lowerName(std::string_view name) {
    std::string out(name);
    // Other bytes, UTF-8 sequences included, pass unchanged: "Hero_01" becomes "hero_01".
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void logInfo(std::string_view text) {
    engine::writeLog(engine::LogSeverity::Information, text);
}

void logWarning(std::string_view text) {
    engine::writeLog(engine::LogSeverity::Warning, text);
}

void logError(std::string_view text) {
    engine::writeLog(engine::LogSeverity::Error, text);
}

}  // namespace zoka::assets
