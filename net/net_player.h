#pragma once
// The player object stub: a networked object of class id 35000. Heartbeat and
// script commands come with the network layer proper.

#include <cstdint>

#include "shell/network_links.h"

namespace zoka {

class NetPlayer final : public PlayerLink {
    ZOKA_HOST_CLASS(NetPlayer)

public:
    static constexpr std::uint32_t kClassId = 35000;

    NetPlayer() = default;
    std::uint32_t classId() const noexcept override { return kClassId; }
};

}  // namespace zoka
