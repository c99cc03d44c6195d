#pragma once
// The script host's start: installs what the game shell calls of it
// (shell/script_host_links.h).

namespace zoka {

void installScriptHost();
// At quit: ends the background worker and stops and joins every script
// thread, so none is left behind.
void stopScriptThreads();

}  // namespace zoka
