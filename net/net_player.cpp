/*
 * Builds the frames a player object sends and turns the received ones into calls on the scripts or
 * the shell. Commands and heartbeats share one frame builder. A received frame enters through
 * Process with its net id already read, and a command result is then parsed and goes either to the
 * network script or to an error tip. The kept command is static, so it is shared by all player
 * objects and outlives each of them. The chat object stores its JSON text and passes it to an
 * overridable callback.
 */
#include "net/net_player.h"

#include <cmath>
#include <limits>

#include "codec/codec_log.h"
#include "core/binder.h"
#include "core/collections.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "shell/json_ex.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/script_host_links.h"

namespace zoka {
namespace {

// The "ret" of a result as an integer; a missing entry counts as 0.
std::int64_t retOf(const Dictionary& table) {
    const std::optional<Var> ret = table.find(Var(String::make(u"ret")));
    if (!ret) return 0;
    switch (ret->kind()) {
        case Kind::Double: {
            // Rounded before the sign is tested: -0.4 becomes 0 and counts as a success, -0.6
            // becomes -1 and counts as a failure.
            const double d = std::nearbyint(ret->asDouble());
            // The negated test also catches NaN, which then counts as 0. A double out of range
            // keeps no more than its failure: -1e300 becomes the 32-bit minimum, still negative
            // for the caller, while 1e300 becomes 0. Casting such a value directly would be
            // undefined.
            if (!(std::fabs(d) < 9.0e15))
                return d < 0 ? std::numeric_limits<std::int32_t>::min() : 0;
            return static_cast<std::int64_t>(d);
        }
        case Kind::Int32:
        case Kind::Int64:
            return ret->asSigned();
        // A "ret" of another kind, a string for example, is not converted; as 0 it reads as a
        // success.
        default:
            return 0;
    }
}

}  // namespace

// ---- Requests ---------------------------------------------------------------------------------

bool NetPlayer_Client::send(std::uint16_t rpcId, const std::u16string* json) {
    Ref<PacketBuff> b = PacketBuff::CreateInstance();
    b->WritePackHeader(rpcId, *Main::globalData()->gContext);
    b->Write(m_netId);
    // A null json leaves the argument out of the frame, as the heartbeat needs; an empty string
    // would still be written as an argument.
    if (json) b->Write(std::u16string_view(*json));
    // Comes after the last write, when the frame's content is complete.
    b->WritePackSize();
    const bool queued = TcpNetClient::Send(std::move(b), true, false);
    // The idle count restarts even when the send gate refuses the frame.
    Main::idleSeconds = 0;
    return queued;
}

bool NetPlayer_Client::SendCommand(std::u16string_view strJson) {
    // Copied first, because the view may point into the kept command, which is overwritten or
    // dropped below.
    std::u16string json(strJson);
    // A mask the engine has destroyed counts as none.
    if (Main::goWaitting && Main::goWaitting->alive())
        mLastJson = json;
    else
        mLastJson.reset();
    return send(kSendCommand, &json);
}

bool NetPlayer_Client::SendHeartbeat() {
    return send(kSendHeartbeat, nullptr);
}

void NetPlayer_Client::ResendLastCommand() {
    // Going through SendCommand judges the kept command anew: while the mask is up it stays held,
    // otherwise this resend is its last. An empty text is not sent.
    if (mLastJson && !mLastJson->empty()) SendCommand(std::u16string(*mLastJson));
}

// ---- Received ---------------------------------------------------------------------------------

void NetPlayer_Client::Process(std::uint16_t rpcId, PacketBuff& packetBuff) {
    if (rpcId == kHeartbeat) {
        Main::idleSeconds = 0;
        OnHeartbeat();
    } else if (rpcId == kCommandResult) {
        std::u16string json;
        packetBuff.Read(json);
        Main::idleSeconds = 0;
        OnCommandResult(json);
    }
}

void NetPlayer::OnCommandResult(std::u16string_view strJson) {
    const JsonEx::Result parsed = JsonEx::read(strJson);
    // Valid JSON that is not an object, such as [1], leaves the table null and ends in the same
    // error branch as a text that fails to parse.
    const auto* table = parsed.ok() ? parsed.value.as<Dictionary>() : nullptr;
    std::u16string tip = u"MSG_CB_SENDCOMMAN_ERROR";
    if (table) {
        const std::int64_t ret = retOf(*table);
        // Zero, positive and missing values all count as success. The script receives the whole
        // parsed object; without the hook or the script the result is dropped silently. The return
        // skips the tip and the hiding of the waiting mask, which belong to failures.
        if (ret >= 0) {
            if (const auto find = scriptHostHooks().processNetwork) {
                if (ScriptBehaviourLink* network = find()) {
                    const Var args[] = {parsed.value};
                    network->MemberCall(u"ProcessNetMessage", args);
                }
            }
            return;
        }
        Logger::LogWarning(withNumber(u"OnCommandResult:ret=", ret));
        // The absolute value completes the text: a "ret" of -12 gives MSG_CB_SENDCOMMAN_ERROR12.
        // An unreadable result shows the text without a number.
        tip += withNumber(u"", ret < 0 ? -ret : ret);
    } else {
        Logger::LogError(u"OnCommandResult:unpack json faild");
    }
    if (const auto show = netShellHooks().showTips) show(tip);
    if (const auto hide = netShellHooks().hideWaiting) hide(true);
}

void NetPlayer::OnHeartbeat() {
    if (const auto stop = netShellHooks().stopHeartbeatTimeout) stop();
}

// ---- Chat -------------------------------------------------------------------------------------

void VQChat_Client::Process(std::uint16_t rpcId, PacketBuff& packetBuff) {
    if (rpcId != kUpdate) return;
    // The mask precedes the attributes in the frame, and UpdateAttribute relies on it to know
    // whether the text follows.
    ReadMask(packetBuff);
    UpdateAttribute(packetBuff);
}

void VQChat_Client::UpdateAttribute(PacketBuff& packetBuff) {
    if (!m_updateMask.IsUpdated(jsonMask)) return;
    packetBuff.Read(json_);
    // Called after the text is stored, so json() already gives the new value inside the callback.
    OnUpdateJson(json_);
}

void registerNetClasses() {
    NetObject::RegisterClass(NetPlayer_Client::kClassId,
                             [] { return Ref<NetObject>(make<NetPlayer>()); });
    NetObject::RegisterClass(VQChat_Client::kClassId,
                             [] { return Ref<NetObject>(make<VQChat>()); });
}

// ---- Script face ------------------------------------------------------------------------------

const HostType& NetPlayer_Client::staticType() {
    static const HostType type = describe<NetPlayer_Client>(
        u"", u"NetPlayer_Client",
        [](TypeBuilder<NetPlayer_Client>& b) {
            // SendCommand needs a wrapper because scripts pass a counted string, while the method
            // takes a view. The type is abstract; scripts construct NetPlayer, which has the
            // constructor.
            b.base<PlayerLink>()
                .method(u"SendCommand",
                        [](NetPlayer_Client& self, const Ref<String>& json) {
                            return self.SendCommand(textOf(json));
                        })
                .method(u"SendHeartbeat", &NetPlayer_Client::SendHeartbeat)
                .method(u"ResendLastCommand", &NetPlayer_Client::ResendLastCommand)
                .staticMethod(u"Clear", &NetPlayer_Client::Clear)
                .property(u"classId", &NetPlayer_Client::classId);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& NetPlayer::staticType() {
    static const HostType type = describe<NetPlayer>(
        u"", u"NetPlayer", [](TypeBuilder<NetPlayer>& b) { b.base<NetPlayer_Client>().ctor<>(); });
    return type;
}

const HostType& VQChat_Client::staticType() {
    static const HostType type =
        describe<VQChat_Client>(u"", u"VQChat_Client", [](TypeBuilder<VQChat_Client>& b) {
            b.base<NetObject>().property(
                u"json", [](const VQChat_Client& self) { return String::make(self.json()); });
        });
    return type;
}

const HostType& VQChat::staticType() {
    static const HostType type = describe<VQChat>(
        u"", u"VQChat", [](TypeBuilder<VQChat>& b) { b.base<VQChat_Client>().ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(NetPlayer::staticType())
ZOKA_DESCRIBE_AT_START(VQChat::staticType())

}  // namespace zoka
