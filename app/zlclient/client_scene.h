#pragma once
// The client's scenes and templates, as the content set would give them:
// "Login" with Main (its music object with the music control), the login
// screen and its download-and-loading part, "MainMenu" with the interface
// root the loading screen waits for, the loader panel "TestBgMap", the
// "ProcessNetwork" behaviour and the off-screen render stage templates.

#include <string_view>

#include "engine/engine.h"

namespace zoka::client {

inline constexpr std::string_view kLoginScene = "Login";
inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::u16string_view kLoaderPanel = u"TestBgMap";

struct SceneOptions {
    // A headless player ticks the agreement, taps enter once the server
    // list is in, and confirms every box after a second of reading it.
    bool autoEnter = false;
};

void addClientScenes(engine::Engine& engine, const SceneOptions& options);

}  // namespace zoka::client
