#include "shell/startup_links.h"

namespace zoka {
namespace {

StartupHooks& installed() {
    static StartupHooks hooks;
    return hooks;
}

}  // namespace

void installStartupHooks(const StartupHooks& hooks) {
    installed() = hooks;
}

const StartupHooks& startupHooks() {
    return installed();
}

}  // namespace zoka
