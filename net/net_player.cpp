#include "net/net_player.h"

#include "core/binder.h"

namespace zoka {

const HostType& NetPlayer::staticType() {
    static const HostType type = describe<NetPlayer>(
        u"", u"NetPlayer",
        [](TypeBuilder<NetPlayer>& b) { b.base<PlayerLink>().ctor<>().property(u"classId", &NetPlayer::classId); });
    return type;
}

ZOKA_DESCRIBE_AT_START(NetPlayer::staticType())

}  // namespace zoka
