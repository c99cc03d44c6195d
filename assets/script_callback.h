#pragma once
// A script callback of the asset routines: a script behaviour and a list of
// values, the function's name first, then its arguments. Delivery calls the
// function by name with the rest of the list as it stands then, as
// MemberCallByList does; the routines append their result first.

#include "core/collections.h"
#include "shell/script_host_links.h"

namespace zoka::assets {

struct ScriptCallback {
    Ref<ScriptBehaviourLink> dsb;
    Ref<List> canShus;

    // Both the behaviour and the list were given.
    bool given() const noexcept { return dsb && canShus; }
    // Calls back when given and the behaviour is alive. A list of more than
    // nine items, or one without a function name first, is refused; a failing
    // call is logged. Never throws.
    void deliver() const noexcept;
};

}  // namespace zoka::assets
