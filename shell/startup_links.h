#pragma once
// What `Main` calls of the layers above the shell: when it wakes, the
// screen-notch query (assets); at its first start, the descrambler of
// packaged files (assets), the cipher-mask registrations of the network
// stubs, the asset manager's start and the channel SDK listener's start,
// and the interface toolkit's catch-all event receiver. The program
// installs them at start; a hook left empty does nothing (and the
// descrambler hands the bytes back unchanged).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/node.h"

namespace zoka {

struct StartupHooks {
    std::vector<std::uint8_t> (*decryptBytes)(std::span<const std::uint8_t> bytes) = nullptr;
    // The login service's, the player object's and the chat object's, in
    // that order.
    void (*registerSecrets)() = nullptr;
    void (*initResources)() = nullptr;
    void (*initChannel)() = nullptr;
    // Makes `node` the interface toolkit's receiver of every press.
    void (*setGenericEventReceiver)(engine::Node* node) = nullptr;
    // Whether the screen has a notch (none without the hook).
    bool (*isNotched)() = nullptr;
};

// Installed once at start (tests install their own).
void installStartupHooks(const StartupHooks& hooks);
const StartupHooks& startupHooks();

}  // namespace zoka
