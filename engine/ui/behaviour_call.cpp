/*
 * Finds the handler by name at each call, so a wired call stores no function, and runs it guarded.
 */
#include "engine/ui/behaviour_call.h"

#include "engine/clone_map.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/messages.h"

namespace zoka::engine::ui {

bool BehaviourCall::call(const Var& arg) const {
    const BehaviourTable::Message* handler =
        target && target->alive() ? target->table().message(name) : nullptr;
    if (!handler) {
        writeLog(LogSeverity::Warning, std::string(msg::kNoHandler) + name);
        return false;
    }
    // Keeps the behaviour referenced while its handler runs, even if the handler clears or rewires
    // this call's target.
    Ref<Behaviour> hold = target;
    runGuarded(msg::kHandlerFailed, name, hold->node(), [&] { (*handler)(*hold, arg); });
    return true;
}

void BehaviourCall::remap(const CloneMap& map) {
    target = map.map(target);
}

}  // namespace zoka::engine::ui
