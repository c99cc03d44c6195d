#pragma once
// The networked objects of the game's traffic after login.
//
// The player object (class id 35000) is the scripts' channel to the server:
// a script sends a JSON command (35595), the server's result (39461) goes
// to the "ProcessNetwork" script, or, for a negative "ret" or a text that
// is not a JSON object, shows an error tip; the heartbeat (35037, reply
// 38995) keeps the connection watched. The chat object (class id 40900)
// holds one JSON attribute. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "codec/net_object.h"
#include "codec/packet_buff.h"
#include "shell/network_links.h"

namespace zoka {

class NetPlayer_Client : public PlayerLink {
    ZOKA_HOST_CLASS(NetPlayer_Client)

public:
    static constexpr std::uint16_t kClassId = 35000;
    static constexpr std::uint16_t kSendCommand = 35595;
    static constexpr std::uint16_t kSendHeartbeat = 35037;
    static constexpr std::uint16_t kCommandResult = 39461;
    static constexpr std::uint16_t kHeartbeat = 38995;

    std::uint32_t classId() const noexcept override { return NetObject::classId; }

    // Queues the command (unforced); kept for a resend while the waiting
    // mask is up, else any kept command is forgotten. Answers whether the
    // send gate queued it.
    bool SendCommand(std::u16string_view strJson);
    bool SendHeartbeat() override;
    // Sends the kept command again, when one is held.
    void ResendLastCommand() override;
    static void Clear() { mLastJson.reset(); }
    static const std::optional<std::u16string>& lastJson() noexcept { return mLastJson; }

    void Process(std::uint16_t rpcId, PacketBuff& packetBuff) override;
    void UpdateAttribute(PacketBuff&) override {}

    virtual void OnCommandResult(std::u16string_view strJson) = 0;
    virtual void OnHeartbeat() = 0;

protected:
    NetPlayer_Client() { NetObject::classId = kClassId; }

private:
    bool send(std::uint16_t rpcId, const std::u16string* json);

    static inline std::optional<std::u16string> mLastJson;
};

class NetPlayer final : public NetPlayer_Client {
    ZOKA_HOST_CLASS(NetPlayer)

public:
    NetPlayer() = default;
    void OnCommandResult(std::u16string_view strJson) override;
    void OnHeartbeat() override;
};

class VQChat_Client : public NetObject {
    ZOKA_HOST_CLASS(VQChat_Client)

public:
    static constexpr std::uint16_t kClassId = 40900;
    static constexpr std::uint16_t kUpdate = 40953;
    enum UpdateMask : std::uint16_t { jsonMask = 2 };

    VQChat_Client() : NetObject(kClassId) {}

    const std::u16string& json() const noexcept { return json_; }

    void Process(std::uint16_t rpcId, PacketBuff& packetBuff) override;
    void UpdateAttribute(PacketBuff& packetBuff) override;
    virtual void OnUpdateJson(std::u16string_view) {}

private:
    std::u16string json_;
};

class VQChat final : public VQChat_Client {
    ZOKA_HOST_CLASS(VQChat)

public:
    VQChat() = default;
};

// Registers the player's and the chat's class ids with the networked objects.
void registerNetClasses();

}  // namespace zoka
