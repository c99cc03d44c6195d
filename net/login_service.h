#pragma once
// The login service: the requests of the game-server login and the typed
// callbacks of what the server sends back. LoginService_Client builds the
// requests and turns each received RPC (ids 2001 to 2998, routed here by
// the RPC pipeline) into a callback; LoginService is the game's side, whose
// callbacks drive the rest of the login. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "codec/net_object.h"
#include "codec/packet_buff.h"
#include "shell/network_links.h"

namespace zoka {

class LoginService_Client : public LoginServiceLink {
    ZOKA_HOST_CLASS(LoginService_Client)

public:
    static constexpr std::uint16_t kLoginGameServer = 2880;
    static constexpr std::uint16_t kReconnect = 2328;
    static constexpr std::uint16_t kGetServiceTime = 2802;
    static constexpr std::uint16_t kLoginResult = 2566;
    static constexpr std::uint16_t kServiceTime = 2306;
    static constexpr std::uint16_t kSynPlayer = 2571;
    static constexpr std::uint16_t kLogout = 2862;
    static constexpr std::uint16_t kReciveMessage = 2450;
    static constexpr std::uint16_t kSendChatMessage = 2214;

    // ---- Requests, queued on the store's client. The login is the only
    // forced request: it passes the send gate during the data sync.
    static bool LoginGameServer(std::uint32_t ip, std::u16string_view loginName,
                                std::u16string_view password, bool bReconnect,
                                std::int32_t acctType, std::int32_t serverID,
                                std::u16string_view uuid);
    static bool Reconnect(std::u16string_view loginName, std::u16string_view password,
                          std::int32_t acctType, std::int32_t serverID, std::u16string_view uuid);
    static bool GetServiceTime();

    // A received RPC; the cursor stands on its first argument. Other ids do
    // nothing.
    virtual void Process(std::uint16_t rpcID, PacketBuff& packetBuff);

    virtual void CB_LoginResult(std::uint16_t loginResult) = 0;
    virtual void CB_SynPlayer(Ref<NetObject> player, std::uint32_t iServerTime) = 0;
    virtual void CB_ReciveMessage(const std::vector<std::u16string>& text,
                                  const std::vector<std::uint16_t>& messageType) = 0;
    virtual void CB_Logout(bool bLogout) = 0;
    virtual void CB_GetServiceTime(std::uint32_t serviceTime) = 0;
    virtual void CB_SendChatMessage(Ref<NetGroup> grp) = 0;

protected:
    LoginService_Client() = default;
};

class LoginService final : public LoginService_Client {
    ZOKA_HOST_CLASS(LoginService)

public:
    enum LoginResultEnum : std::uint16_t {
        LOGIN_SUCCESSED = 0,
        LOGIN_SUCCESSED_NEED_KICK = 1,
        LOGIN_FAILED_WRONG_PASSWORD = 2,
        LOGIN_FAILED_ACC_NOT_EXISTS = 3,
        LOGIN_FAILED_ANTIHACK_TIMEOUT = 4,
        LOGIN_WAITING_CHANGESTATE = 5,
        LOGIN_VERSION_WRONG = 6,
        LOGIN_ANTIHACKING = 7,
        LOGIN_FAILED_KICKED = 8,
        LOGIN_REACTIVATE_ACCOUNT = 9,
        LOGIN_REACTIVATE_SUCCESSED = 10,
        LOGIN_REACTIVATE_FAILED = 11,
        LOGIN_SESSION_INVALID = 12,
        LOGIN_OFFLINE_CACHE_MISSING = 13,
        LOGIN_OLD_SESSION = 14,
        LOGIN_FAILED_BANNED = 15,
        LoginResult_ConnectFaild = 100,
        LoginResult_Faild = 101,
        LoginResult_Guest_1Hour = 102,
        LoginResult_Under18_15Hour = 103,
        LoginResult_Under18_8_22 = 104,
    };

    LoginService() = default;

    void CB_LoginResult(std::uint16_t loginResult) override;
    void CB_SynPlayer(Ref<NetObject> player, std::uint32_t iServerTime) override;
    void CB_ReciveMessage(const std::vector<std::u16string>&,
                          const std::vector<std::uint16_t>&) override {}
    void CB_Logout(bool bLogout) override;
    void CB_GetServiceTime(std::uint32_t serviceTime) override;
    void CB_SendChatMessage(Ref<NetGroup> grp) override;
};

}  // namespace zoka
