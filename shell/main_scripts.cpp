#include "shell/main_scripts.h"

#include <exception>
#include <string>

#include "core/utf.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "shell/logger.h"
#include "shell/messages.h"

namespace zoka::detail {
namespace {

void logFailedCall(std::u16string_view funName, std::string_view why) {
    std::string line(shell::msg::kScriptCallFailed);
    line += utf16ToUtf8(funName);
    line += ": ";
    line += why;
    Logger::LogError(line);
}

}  // namespace

bool guardedCall(ScriptBehaviourLink* dsb, std::u16string_view funName) {
    if (!dsb) {
        logFailedCall(funName, shell::msg::kNoScriptBehaviour);
        return false;
    }
    try {
        dsb->MemberCall(funName, {});
        return true;
    } catch (const std::exception& e) {
        logFailedCall(funName, e.what());
    } catch (...) {
        logFailedCall(funName, "unknown failure");
    }
    return false;
}

engine::Node* battleField() {
    return engine::Engine::running().world().find("BattleField");
}

BattleCall callBattleField(std::u16string_view funName) {
    engine::Node* battle = battleField();
    if (!battle) return BattleCall::NoBattle;
    return guardedCall(battle->attachment<ScriptBehaviourLink>(), funName) ? BattleCall::Called
                                                                           : BattleCall::Failed;
}

}  // namespace zoka::detail
