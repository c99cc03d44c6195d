#pragma once
// The script calls of Main's connection handling: the battle script's and
// the network script's functions, called with no arguments. A failure is
// logged as an error and the caller goes on with its next step.

#include <string_view>

#include "engine/node.h"
#include "shell/script_host_links.h"

namespace zoka::detail {

// False (and an error line) when the call failed or there is no behaviour.
bool guardedCall(ScriptBehaviourLink* dsb, std::u16string_view funName);

// The active scene object "BattleField", none out of battle.
engine::Node* battleField();

enum class BattleCall { NoBattle, Called, Failed };
// Calls a function of the battle object's script behaviour.
BattleCall callBattleField(std::u16string_view funName);

}  // namespace zoka::detail
