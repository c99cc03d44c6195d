/*
 * Runs calls into script behaviours and decodes JSON so that a failing script call comes back as a
 * value and a log line, not as an exception. callBattleField looks the battle object up anew on
 * each call and hands its behaviour to guardedCall, whose false becomes Failed. No state is kept
 * between calls.
 */
#include "shell/main_scripts.h"

#include <exception>
#include <string>

#include "core/collections.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "shell/json_ex.h"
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

bool guardedCall(ScriptBehaviourLink* dsb, std::u16string_view funName,
                 std::span<const Var> values) {
    if (!dsb) {
        logFailedCall(funName, shell::msg::kNoScriptBehaviour);
        return false;
    }
    try {
        dsb->MemberCall(funName, values);
        return true;
    } catch (const std::exception& e) {
        logFailedCall(funName, e.what());
    } catch (...) {
        // Reached by a thrown object outside std::exception, which has no what() to log.
        logFailedCall(funName, "unknown failure");
    }
    return false;
}

Var decodeTable(std::u16string_view json) {
    try {
        Var decoded = JsonEx::decode(String::make(std::u16string(json)));
        const Dictionary* table = decoded.as<Dictionary>();
        // Readable JSON of another shape, such as a list, falls through to the empty Var without a
        // log line.
        if (table && table->isHashtable()) return decoded;
    } catch (const std::exception& e) {
        Logger::LogError(std::string(shell::msg::kJsonUnread) + e.what());
    }
    return {};
}

engine::Node* battleField() {
    return engine::Engine::running().world().find("BattleField");
}

BattleCall callBattleField(std::u16string_view funName) {
    engine::Node* battle = battleField();
    if (!battle) return BattleCall::NoBattle;
    // A battle object without the behaviour gives Failed, not NoBattle, because guardedCall
    // refuses null.
    return guardedCall(battle->attachment<ScriptBehaviourLink>(), funName) ? BattleCall::Called
                                                                           : BattleCall::Failed;
}

}  // namespace zoka::detail
