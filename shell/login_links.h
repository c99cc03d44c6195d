#pragma once
// What the central behaviour touches of the login screen and of the channel
// SDK bridge, which sit above the shell: the login panel registers itself
// in `Main::panelVQLogin` when it wakes, the loading flag lives here so that
// the network's send path and the reconnect watch share it, and the SDK
// bridge installs its hooks at start. Without hooks each does nothing and
// answers false.

#include <string>

#include "engine/behaviour.h"
#include "engine/node.h"

namespace zoka {

// The login panel. The escape key presses its close buttons by sending
// them "OnClick".
class PanelVQLoginLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelVQLoginLink)

public:
    Ref<engine::Node> goServerListClose;
    Ref<engine::Node> goNoticeClose;

    void remapRefs(const engine::CloneMap& map) override;
    // Shows the waiting mask without time-out and starts the gateway request.
    virtual void GetServerInfo() {}

protected:
    PanelVQLoginLink() = default;
    PanelVQLoginLink(const PanelVQLoginLink& other) noexcept
        : engine::Behaviour(other),
          goServerListClose(other.goServerListClose),
          goNoticeClose(other.goNoticeClose) {}
};

struct LoadingState {
    // While set, the send path queues only forced requests. Set by the
    // loading sequence and the reconnect watch; the scripts clear it when
    // the player data has arrived.
    static inline bool waittingDataSynFromServer = false;
};

struct ChannelHooks {
    // Logs "QuitGame"; when the channel has an exit dialog of its own, calls
    // the channel's exit and answers true.
    bool (*quitGame)() = nullptr;
    // Sends the game-server login request again (forced past the data sync).
    void (*loginGameServer)() = nullptr;
    // Leaves the application through the channel or the platform.
    void (*exit)() = nullptr;
    // The device id kept in the stored settings (made from the platform's
    // own on first use).
    std::u16string (*getUUID)() = nullptr;
};

// Installed once at start (tests install their own).
void installChannelHooks(const ChannelHooks& hooks);
const ChannelHooks& channelHooks();

}  // namespace zoka
