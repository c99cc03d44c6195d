#pragma once
// What the network's handlers do to the rest of the client that sits beside
// or above it: the loading screen's data-sync flag, message boxes, tips and
// the waiting mask, the way back to the login screen, the channel logout,
// the heartbeat watch and the chat hand-off. The program installs the hooks
// at start; tests install captures. Without a hook the step does nothing
// (the data-sync flag reads as clear).

#include <string_view>

namespace zoka {

class NetGroup;

struct NetShellHooks {
    // The loading screen waits for the server's data sync: only forced
    // requests may be queued.
    bool (*waitingDataSync)() = nullptr;
    // A one-button box showing `text` (a message key is localised) whose
    // confirm runs `onConfirm`.
    void (*showMessageBox)(std::u16string_view text, void (*onConfirm)()) = nullptr;
    // A tip; a message key is localised.
    void (*showTips)(std::u16string_view text) = nullptr;
    // Hides the waiting mask; `clearPlayer` also forgets the kept command.
    void (*hideWaiting)(bool clearPlayer) = nullptr;
    void (*backToLogin)() = nullptr;
    void (*quitGame)() = nullptr;
    void (*channelLogout)() = nullptr;
    // A refused login: back to the login screen's main page when the login
    // panel is up, otherwise the channel login is forgotten and the client
    // goes back to login.
    void (*loginRefused)() = nullptr;
    // A login accepted: the loading screen's step limit goes to its end and
    // the delayed mark restarts.
    void (*loginAccepted)() = nullptr;
    // The player has arrived: the loading screen loads the main menu when
    // the login scene is up; answers whether it is.
    bool (*enterMainMenu)() = nullptr;
    // The heartbeat reply came: the time-out watch stops.
    void (*stopHeartbeatTimeout)() = nullptr;
    // Each chat record of the group to the scripts.
    void (*dispatchChatGroup)(NetGroup& group) = nullptr;
};

void installNetShellHooks(const NetShellHooks& hooks);
const NetShellHooks& netShellHooks();

}  // namespace zoka
