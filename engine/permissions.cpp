/*
 * Answers permission requests from a table of preset answers instead of asking a user. A request
 * settles its answer at once but posts it through the main inbox; only when that runs is a grant
 * recorded and the named object told, through a handler chosen by the answer.
 */
#include "engine/permissions.h"

#include "engine/engine.h"
#include "engine/main_inbox.h"
#include "engine/native_messages.h"

namespace zoka::engine {
namespace {

std::string_view handlerOf(Permissions::Answer answer) {
    switch (answer) {
        case Permissions::Answer::Granted:
            return Permissions::kGranted;
        case Permissions::Answer::Denied:
            return Permissions::kDenied;
        case Permissions::Answer::DeniedAndDontAskAgain:
            return Permissions::kDeniedAndDontAskAgain;
    }
    // Reached only by a value outside the enum, which is treated as a denial.
    return Permissions::kDenied;
}

}  // namespace

void Permissions::setAnswer(std::string permission, Answer answer) {
    answers_[std::move(permission)] = answer;
}

bool Permissions::hasUserAuthorized(std::string_view permission) const {
    return granted_.find(permission) != granted_.end();
}

void Permissions::request(std::string permission, std::string objectName) {
    const auto it = answers_.find(permission);
    // An earlier grant wins over the table, so presetting a denial afterwards does not withdraw
    // it. A permission without a preset answer is denied.
    const Answer answer = hasUserAuthorized(permission) ? Answer::Granted
                          : it == answers_.end()        ? Answer::Denied
                                                        : it->second;
    // The answer goes through the inbox as the platform's would; the engine
    // is looked up when it arrives, so none is held across the frame.
    mainInbox().post(
        [permission = std::move(permission), objectName = std::move(objectName), answer] {
            if (Engine* engine = Engine::current())
                engine->permissions().answered(engine->world(), permission, objectName, answer);
        });
}

void Permissions::answered(World& world, const std::string& permission,
                           const std::string& objectName, Answer answer) {
    // Recorded before the message goes out, so a handler that calls hasUserAuthorized already gets
    // true. An empty object name still records the grant but sends nothing.
    if (answer == Answer::Granted) granted_.insert(permission);
    if (!objectName.empty()) deliverNativeMessage(world, objectName, handlerOf(answer), permission);
}

}  // namespace zoka::engine
