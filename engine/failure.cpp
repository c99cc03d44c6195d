#include "engine/failure.h"

#include <exception>

#include "engine/log.h"
#include "engine/messages.h"
#include "engine/node.h"

namespace zoka::engine {

std::string subjectText(std::string_view prefix, std::string_view name, const Node* node) {
    std::string text(prefix);
    text += name;
    if (node) {
        text += " of \"";
        text += node->name();
        text += '"';
    }
    return text;
}

void logFailure(std::string_view prefix, std::string_view name, const Node* node,
                std::string_view what) {
    std::string line = subjectText(prefix, name, node);
    line += ": ";
    line += what;
    writeLog(LogSeverity::Error, line);
}

std::string currentFailureText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string(msg::kUnknownFailure);
    }
}

}  // namespace zoka::engine
