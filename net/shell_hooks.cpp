/*
 * Keeps one process-wide hook table, all null until an install, which replaces the whole set by
 * copy.
 */
#include "net/shell_hooks.h"

namespace zoka {
namespace {

NetShellHooks& installed() {
    static NetShellHooks hooks;
    return hooks;
}

}  // namespace

void installNetShellHooks(const NetShellHooks& hooks) {
    installed() = hooks;
}

const NetShellHooks& netShellHooks() {
    return installed();
}

}  // namespace zoka
