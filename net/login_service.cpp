/*
 * Builds the login requests and handles what the login service sends back. A request starts as a
 * packet with a header, gets its arguments and goes to queue(), which adds the length and hands it
 * to TcpNetClient. Process() works the other way: it reads a received packet's arguments by rpcID
 * and calls the matching CB_ method. The callbacks here update shared state in GlobalData and Main
 * and reach the screens through netShellHooks(), where a hook that is not set is skipped.
 */
#include "net/login_service.h"

#include "codec/codec_log.h"
#include "core/binder.h"
#include "core/date_time.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

std::u16string timeText(std::int64_t ticks) {
    return std::u16string(textOf(DateTime::make(ticks, dates::DateKind::Local)->toString()));
}

// A frame for `rpcId` with the store's context; the arguments follow.
Ref<PacketBuff> request(std::uint16_t rpcId) {
    // The header is written first, so callers append their arguments straight after it. gContext
    // must be set by then, as it is dereferenced here.
    Ref<PacketBuff> b = PacketBuff::CreateInstance();
    b->WritePackHeader(rpcId, *Main::globalData()->gContext);
    return b;
}

// The length can be filled in only after all arguments are written, so nothing may be appended
// afterwards. The buffer passes on to Send.
bool queue(Ref<PacketBuff> b, bool force) {
    b->WritePackSize();
    return TcpNetClient::Send(std::move(b), true, force);
}

// A plain function, like quitGame, so that showBox can take it as the confirm action; the hook is
// looked up when it runs, not when the box opens.
void backToLogin() {
    if (const auto hook = netShellHooks().backToLogin) hook();
}

void quitGame() {
    if (const auto hook = netShellHooks().quitGame) hook();
}

void hideWaiting(bool clearPlayer) {
    if (const auto hook = netShellHooks().hideWaiting) hook(clearPlayer);
}

void channelLogout() {
    if (const auto hook = netShellHooks().channelLogout) hook();
}

void showBox(std::u16string_view text, void (*onConfirm)()) {
    if (const auto hook = netShellHooks().showMessageBox) hook(text, onConfirm);
}

// Does nothing when the stored client is no TcpNetClient.
void closeClient() {
    if (auto client = refCast<TcpNetClient>(Main::globalData()->tcpClient)) client->Close();
}

// The message key of a refusal shown with a box, or none.
const char16_t* refusalKey(std::uint16_t code) {
    switch (code) {
        case LoginService::LOGIN_FAILED_WRONG_PASSWORD:
        case LoginService::LOGIN_FAILED_ACC_NOT_EXISTS:
            return u"MSG_CHAR_LOGIN_FAIL";
        case LoginService::LOGIN_FAILED_BANNED:
            return u"MSG_LOGIN_ACCOUNT_BANNED";
        case LoginService::LoginResult_ConnectFaild:
            return u"MSG_AntiAddiction_LoginResult_ConnectFaild";
        case LoginService::LoginResult_Faild:
            return u"MSG_AntiAddiction_LoginResult_Faild";
        case LoginService::LoginResult_Guest_1Hour:
            return u"MSG_AntiAddiction_LoginResult_Guest_1Hour";
        case LoginService::LoginResult_Under18_15Hour:
            return u"MSG_AntiAddiction_LoginResult_Under18_15Hour";
        case LoginService::LoginResult_Under18_8_22:
            return u"MSG_AntiAddiction_LoginResult_Under18_8_22";
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Requests ---------------------------------------------------------------------------------

bool LoginService_Client::LoginGameServer(std::uint32_t ip, std::u16string_view loginName,
                                          std::u16string_view password, bool bReconnect,
                                          std::int32_t acctType, std::int32_t serverID,
                                          std::u16string_view uuid) {
    Ref<PacketBuff> b = request(kLoginGameServer);
    // The order and types of these writes are the wire format; the reconnect flag goes as a single
    // byte, 1 or 0.
    b->Write(ip);
    b->Write(loginName);
    b->Write(password);
    b->Write(static_cast<std::uint8_t>(bReconnect ? 1 : 0));
    b->Write(acctType);
    b->Write(serverID);
    b->Write(uuid);
    // Of the three requests, only this one is queued with force.
    return queue(std::move(b), true);
}

bool LoginService_Client::Reconnect(std::u16string_view loginName, std::u16string_view password,
                                    std::int32_t acctType, std::int32_t serverID,
                                    std::u16string_view uuid) {
    // Unlike LoginGameServer, this sends neither an ip nor a reconnect flag.
    Ref<PacketBuff> b = request(kReconnect);
    b->Write(loginName);
    b->Write(password);
    b->Write(acctType);
    b->Write(serverID);
    b->Write(uuid);
    return queue(std::move(b), false);
}

bool LoginService_Client::GetServiceTime() {
    return queue(request(kGetServiceTime), false);
}

// ---- Received ---------------------------------------------------------------------------------

void LoginService_Client::Process(std::uint16_t rpcID, PacketBuff& packetBuff) {
    // Reads must follow the sender's order and types, since each one moves on through the packet.
    // An rpcID without a case is ignored, its arguments unread.
    switch (rpcID) {
        case kLoginResult: {
            std::uint16_t result;
            packetBuff.Read(result);
            CB_LoginResult(result);
            break;
        }
        case kServiceTime: {
            std::uint32_t time;
            packetBuff.Read(time);
            CB_GetServiceTime(time);
            break;
        }
        case kSynPlayer: {
            std::uint16_t classId;
            packetBuff.Read(classId);
            // The class id comes first because the object must exist before its fields can be read
            // into it.
            Ref<NetObject> player = NetObject::CreateObject(classId);
            packetBuff.Read(player);
            std::uint32_t time;
            packetBuff.Read(time);
            CB_SynPlayer(std::move(player), time);
            break;
        }
        case kLogout: {
            std::uint8_t flag;
            packetBuff.Read(flag);
            CB_Logout(flag == 1);
            break;
        }
        case kReciveMessage: {
            std::vector<std::u16string> text;
            std::vector<std::uint16_t> kinds;
            packetBuff.Read(text);
            packetBuff.Read(kinds);
            CB_ReciveMessage(text, kinds);
            break;
        }
        case kSendChatMessage: {
            Ref<NetGroup> grp = make<NetGroup>();
            packetBuff.Read(*grp);
            CB_SendChatMessage(std::move(grp));
            break;
        }
        default:
            break;
    }
}

// ---- The game's callbacks ---------------------------------------------------------------------

void LoginService::CB_LoginResult(std::uint16_t code) {
    Logger::LogWarning(withNumber(u"CB_LoginResult", code));
    if (code == LOGIN_SUCCESSED) {
        // Stamped before the request goes out, because CB_GetServiceTime subtracts the server's
        // time from this moment.
        GlobalData::serviceTimeSentAt = GlobalData::LocalNowTicks();
        GetServiceTime();
        if (const auto hook = netShellHooks().loginAccepted) hook();
        return;
    }
    if (code == LOGIN_OLD_SESSION) {
        // Queued packets are dropped before the reconnect. The return skips both the accepted and
        // the refused hook.
        TcpNetClient::ClearSendQueue();
        if (auto client = refCast<TcpNetClient>(Main::globalData()->tcpClient)) client->Reconnect();
        return;
    }
    // Closes the connection and logs out of the channel without a box; control then goes on to the
    // refused hook.
    if (code == LOGIN_SUCCESSED_NEED_KICK) {
        hideWaiting(true);
        // Set before closing, so code run by Close() already finds it true.
        Main::isClickBackToLogin = true;
        closeClient();
        channelLogout();
    } else if (const char16_t* key = refusalKey(code)) {
        hideWaiting(true);
        // The anti-addiction keys go to the box as keys, which it localises.
        const bool plainKey = code >= LoginResult_ConnectFaild;
        // The comparison above relies on the numbering of the codes: one whose text is to be
        // localised here must lie below LoginResult_ConnectFaild.
        showBox(plainKey ? std::u16string(key) : Main::globalData()->GetLocalString(key),
                &backToLogin);
        Main::isClickBackToLogin = true;
        closeClient();
    } else {
        // Any other code is only logged: this branch neither closes the connection nor hides the
        // waiting display.
        Logger::LogInfo(withNumber(u"CB_LoginResult:", code));
    }
    // Reached after a kick, a refusal with a box and an unlisted code alike.
    if (const auto hook = netShellHooks().loginRefused) hook();
}

void LoginService::CB_SynPlayer(Ref<NetObject> player, std::uint32_t iServerTime) {
    // An object of another class than the player's is not a player.
    Main::globalData()->netPlayer = refCast<PlayerLink>(player);
    Main::SetServerTime(iServerTime);
    // Without a hook, loginScene is false; the result is passed to hideWaiting as clearPlayer.
    const auto enter = netShellHooks().enterMainMenu;
    const bool loginScene = enter && enter();
    hideWaiting(loginScene);
}

void LoginService::CB_GetServiceTime(std::uint32_t serviceTime) {
    Logger::LogInfo(u"CB_GetServiceTime now time:" + timeText(GlobalData::LocalNowTicks()));
    Logger::LogInfo(
        withNumber(u"CB_GetServiceTime diffFromService=", GlobalData::serviceTimeDiff.load()));
    GlobalData::serviceTimeDiff = 0;
    const std::int64_t server = GlobalData::UnixTimeToDateTime(serviceTime);
    Logger::LogInfo(u"CB_GetServiceTime service time:" + timeText(server));
    const std::int64_t sentAt = GlobalData::serviceTimeSentAt;
    // Positive when the client's clock is ahead: a request stamped 12:00:05 and a server time of
    // 12:00:00 give five seconds in ticks.
    GlobalData::serviceTimeDiff = sentAt - server;
    Logger::LogInfo(u"CB_GetServiceTime service time:" + timeText(server) + u",client time:" +
                    timeText(sentAt) + withNumber(u",diff", GlobalData::serviceTimeDiff.load()));
}

// The flag is ignored: whatever its value, the box's confirm action is quitGame, not backToLogin.
void LoginService::CB_Logout(bool) {
    Logger::LogWarning(u"CB_Logout...");
    Main::isLoggedOutByServer = true;
    channelLogout();
    showBox(Main::globalData()->GetLocalString(u"MSG_RELOGIN_KICK"), &quitGame);
}

void LoginService::CB_SendChatMessage(Ref<NetGroup> grp) {
    // The hook gets only a reference; this method's Ref is let go on return.
    if (const auto hook = netShellHooks().dispatchChatGroup) hook(*grp);
}

// ---- Script face ------------------------------------------------------------------------------

const HostType& LoginService_Client::staticType() {
    // Scripts get just Reconnect and GetServiceTime from this type. It is marked abstract;
    // LoginService below registers the constructor.
    static const HostType type = describe<LoginService_Client>(
        u"", u"LoginService_Client",
        [](TypeBuilder<LoginService_Client>& b) {
            b.base<LoginServiceLink>()
                .staticMethod(
                    u"Reconnect",
                    [](const Ref<String>& name, const Ref<String>& password, std::int32_t acctType,
                       std::int32_t serverID, const Ref<String>& uuid) {
                        return LoginService_Client::Reconnect(textOf(name), textOf(password),
                                                              acctType, serverID, textOf(uuid));
                    })
                .staticMethod(u"GetServiceTime", &LoginService_Client::GetServiceTime);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& LoginService::staticType() {
    static const HostType type = describe<LoginService>(
        u"", u"LoginService",
        [](TypeBuilder<LoginService>& b) { b.base<LoginService_Client>().ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(LoginService::staticType())

}  // namespace zoka
