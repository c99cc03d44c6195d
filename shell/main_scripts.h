#pragma once
// The script calls of Main: the battle script's and the network script's
// functions, the answers of web requests and the chat records. A failure
// is logged as an error and the caller goes on with its next step.

#include <span>
#include <string_view>

#include "core/var.h"

#include "engine/node.h"
#include "shell/script_host_links.h"

namespace zoka::detail {

// False (and an error line) when the call failed or there is no behaviour.
bool guardedCall(ScriptBehaviourLink* dsb, std::u16string_view funName,
                 std::span<const Var> values = {});

// The JSON text decoded when it is a hash table; none otherwise, also when
// a number in it does not read (then an error line without the text).
Var decodeTable(std::u16string_view json);

// The active scene object "BattleField", none out of battle.
engine::Node* battleField();

enum class BattleCall { NoBattle, Called, Failed };
// Calls a function of the battle object's script behaviour.
BattleCall callBattleField(std::u16string_view funName);

}  // namespace zoka::detail
