#pragma once
// Messages from the native side: the platform, the push service and the
// SDKs answer by naming a scene object and a method, with one text argument
// (empty when they have nothing to say). Any thread may post one; it is
// delivered on the main thread in the next frame's inbox step
// (engine/main_inbox.h), to the running engine's world: the first active
// object of that name (World::find) gets the message by name (Node::send),
// so every behaviour on it with a handler of that name runs, in order. An
// object that is missing or inactive, or one without such a handler, is a
// warning, and the message is dropped.

#include <string>
#include <string_view>

namespace zoka::engine {

class World;

// From any thread.
void postNativeMessage(std::string objectName, std::string method, std::string text);

// At once, on the main thread; true when a handler ran.
bool deliverNativeMessage(World& world, std::string_view objectName, std::string_view method,
                          std::string_view text);

}  // namespace zoka::engine
