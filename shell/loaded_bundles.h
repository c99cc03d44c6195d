#pragma once
// The loaded script bundle and table bundle. The asset layer's registry
// (ResourceManager) loads and replaces them; the shell's CSV tables and
// rename tables read from them. They are kept here, below both layers, so
// that neither reaches up. Any thread may read or replace them.

#include "engine/bundle.h"

namespace zoka {

class LoadedBundles {
public:
    static Ref<engine::Bundle> script();
    static Ref<engine::Bundle> table();
    // Each makes `bundle` (none to forget it) the loaded one and returns the
    // bundle it replaced; none when there was none or it is the same bundle.
    static Ref<engine::Bundle> exchangeScript(Ref<engine::Bundle> bundle);
    static Ref<engine::Bundle> exchangeTable(Ref<engine::Bundle> bundle);
};

}  // namespace zoka
