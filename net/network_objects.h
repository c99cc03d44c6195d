#pragma once
// Makes the store's network objects (shell/network_links.h) the network
// layer's own, installs the network services the central behaviour calls
// and the shell's side of the handlers' hooks (net/shell_hooks.h), registers
// the player's and the chat's class ids, and sends the wire codec's lines to
// the client's logger: the program calls this once at start, before the
// store exists.

namespace zoka::net {

void installNetworkObjects();

}  // namespace zoka::net
