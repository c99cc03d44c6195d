#pragma once
// Makes the store's network objects (shell/network_links.h) the network
// layer's own, and sends the wire codec's lines to the client's logger: the
// program calls this once at start, before the store exists.

namespace zoka::net {

void installNetworkObjects();

}  // namespace zoka::net
