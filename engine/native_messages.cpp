/*
 * Carries a text message from any thread to a named scene object. Posting only queues a closure on
 * the main inbox; when it runs, it looks up the engine and hands over to the delivery function,
 * which finds the node, sends the text to it and logs a warning if nothing took it.
 */
#include "engine/native_messages.h"

#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_inbox.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

std::string address(std::string_view objectName, std::string_view method) {
    std::string text(objectName);
    text += '.';
    text += method;
    return text;
}

}  // namespace

void postNativeMessage(std::string objectName, std::string method, std::string text) {
    // The closure owns its three strings, because it runs after this call has returned.
    mainInbox().post(
        [objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
            // The engine that drains the inbox is the running one.
            if (Engine* engine = Engine::current()) {
                deliverNativeMessage(engine->world(), objectName, method, text);
            } else {
                writeLog(LogSeverity::Warning,
                         std::string(msg::kNativeNoEngine) + address(objectName, method));
            }
        });
}

bool deliverNativeMessage(World& world, std::string_view objectName, std::string_view method,
                          std::string_view text) {
    Node* node = world.find(objectName);
    if (!node) {
        writeLog(LogSeverity::Warning,
                 std::string(msg::kNativeNoObject) + address(objectName, method));
        return false;
    }
    // A handler that fails still counts as called, so the result is then true.
    if (node->send(method, Var(String::make(utf8ToUtf16(text)))) == 0) {
        writeLog(LogSeverity::Warning,
                 std::string(msg::kNativeNoHandler) + address(objectName, method));
        return false;
    }
    return true;
}

}  // namespace zoka::engine
