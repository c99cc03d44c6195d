#pragma once
// The script host's start: installs what the game shell calls of it
// (shell/script_host_links.h).

namespace zoka {

void installScriptHost();

}  // namespace zoka
