#pragma once
// The script host's start: installs what the game shell calls of it
// (shell/script_host_links.h).

namespace zoka {

namespace engine {
class Engine;
}

// Also collects the reference cycles scripts left at the end of each of
// `engine`'s frames, after all the frame's script work.
void installScriptHost(engine::Engine& engine);
// At quit: ends the background worker and stops and joins every script
// thread, so none is left behind.
void stopScriptThreads();

}  // namespace zoka
