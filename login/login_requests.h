#pragma once
// The login screen's two web requests, each a routine of the screen:
//
// CorGetServerList asks the gateway (GlobalData.serverURL) what the client
// needs before a player can enter; its reply fills the store's named
// values, the marquee list, the notices, the server tables and the
// selection, starts the patch loaders and sets the background downloads.
// CorCheckServerState asks the server-state page (GlobalData.serverStateURL)
// whether the selected server can be entered and which patch bundles it
// needs, and goes on with the enter check.
//
// Each reply is read whole into a record first and applied only when that
// succeeded, so a reply that cannot be read changes nothing: a gateway
// reply takes the path of a failed transfer (the "MSG_CONNECT_FAIL" box
// with a retry), a server-state reply shows "MSG_SERVER_MAINTENANCE".
// Both GETs time out after 30 s; neither waiting mask has a time-out of its
// own, since the request's time-out ends it.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/routine.h"
#include "login/gateway_reply.h"
#include "login/login_links.h"
#include "login/state_reply.h"

namespace zoka::login {

// The patch entries of the last server-state reply (cleared by each gateway
// reply), and whether no character bundle is to be waited for.
struct PatchState {
    static inline PatchLists abContents;
    static inline bool bWaitLoadActor = false;
};

class LoginRequests {
public:
    static constexpr std::chrono::seconds kTimeout{30};

    LoginRequests(LoginScreenLink& screen, PatchLoaderLink& loaders)
        : screen_(screen), loaders_(loaders) {}

    // Set when a gateway reply was handled to the end; a later request of
    // the same screen only hides the mask.
    bool initDone = false;

    // The gateway address with its query.
    static std::u16string GatewayAddress();
    // The server-state address with its query for the server `serverId`.
    static std::u16string ServerStateAddress(std::int32_t serverId);

    engine::Routine CorGetServerList();
    engine::Routine CorCheckServerState();

    // The ends of the two requests, as the routines call them.
    void OnGatewayFailure(std::u16string_view error);
    void OnGatewayReply(std::span<const std::uint8_t> body);
    void OnStateFailure(std::span<const std::uint8_t> body, std::u16string_view error);
    void OnStateReply(std::span<const std::uint8_t> body);

private:
    void applyGateway(const GatewayReply& reply);
    void applyServers(const GatewayReply& reply);
    void applyPatches(const GatewayReply& reply);
    std::int32_t selectedId() const;

    LoginScreenLink& screen_;
    PatchLoaderLink& loaders_;
};

// Main.LogServer: LogServer("step","value","<stored lastObjectId>").
void logServerStep(std::u16string_view step, std::u16string_view value);

}  // namespace zoka::login
