/*
 * Passes script warnings and errors to the engine log unchanged, each under its own severity.
 */
#include "host/script_logger.h"

#include "engine/log.h"

namespace zoka {

void ScriptLogger::Log_Warn(std::u16string_view str) {
    engine::writeLog(engine::LogSeverity::Warning, str);
}

void ScriptLogger::Log_Error(std::u16string_view str) {
    engine::writeLog(engine::LogSeverity::Error, str);
}

}  // namespace zoka
