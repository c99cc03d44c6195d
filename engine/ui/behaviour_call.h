#pragma once
// A named operation of a behaviour, as templates wire them to buttons,
// toggles and tween ends: calling it runs the handler of that name in the
// behaviour's table (engine/behaviour_table.h) with one argument. A target
// that is gone, or that has no handler of the name, gets a warning and no
// call; a failing handler is logged and the caller goes on.

#include <string>

#include "core/var.h"
#include "engine/behaviour.h"

namespace zoka::engine {
class CloneMap;
}

namespace zoka::engine::ui {

struct BehaviourCall {
    Ref<Behaviour> target;
    std::string name;

    // True when a handler ran (failing or not).
    bool call(const Var& arg = Var()) const;
    // In a copied tree: the target's copy, when the target was copied too.
    void remap(const CloneMap& map);
};

}  // namespace zoka::engine::ui
