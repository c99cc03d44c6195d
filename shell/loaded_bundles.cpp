/*
 * Keeps two bundle references in one lazily made, mutex-guarded pair; the public calls choose a
 * slot by member pointer and share two helpers that do the locking.
 */
#include "shell/loaded_bundles.h"

#include <mutex>
#include <utility>

namespace zoka {
namespace {

struct Slots {
    std::mutex mutex;
    Ref<engine::Bundle> script;
    Ref<engine::Bundle> table;
};

Slots& slots() {
    static Slots s;
    return s;
}

Ref<engine::Bundle> read(Ref<engine::Bundle> Slots::*slot) {
    Slots& s = slots();
    // The result is copied before the lock is released, so a concurrent exchange cannot replace
    // the slot halfway through the copy.
    std::lock_guard lock(s.mutex);
    return s.*slot;
}

Ref<engine::Bundle> exchange(Ref<engine::Bundle> Slots::*slot, Ref<engine::Bundle> bundle) {
    Slots& s = slots();
    std::lock_guard lock(s.mutex);
    // Without this test the same bundle would come back as replaced while the slot still holds it.
    if (s.*slot == bundle) return {};
    return std::exchange(s.*slot, std::move(bundle));
}

}  // namespace

Ref<engine::Bundle> LoadedBundles::script() {
    return read(&Slots::script);
}

Ref<engine::Bundle> LoadedBundles::table() {
    return read(&Slots::table);
}

Ref<engine::Bundle> LoadedBundles::exchangeScript(Ref<engine::Bundle> bundle) {
    return exchange(&Slots::script, std::move(bundle));
}

Ref<engine::Bundle> LoadedBundles::exchangeTable(Ref<engine::Bundle> bundle) {
    return exchange(&Slots::table, std::move(bundle));
}

}  // namespace zoka
