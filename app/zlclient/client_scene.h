#pragma once
// The client's scene and the loader panel's template, as the content set
// would give them.

#include <string_view>

#include "engine/engine.h"

namespace zoka::client {

inline constexpr std::string_view kLoginScene = "Login";
inline constexpr std::u16string_view kLoaderPanel = u"TestBgMap";

// "Login": the object "Main" with its music object (with the music control)
// and its sound-effect object, and the login screen object; and the loader
// panel's template, one object whose script behaviour runs the class
// "TestBgMap"; and the off-screen render stage templates.
void addLoginScene(engine::Engine& engine);

}  // namespace zoka::client
