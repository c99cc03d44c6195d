#include "net/network_objects.h"

#include "net/login_service.h"
#include "net/net_player.h"
#include "net/tcp_net_client.h"

namespace zoka::net {

void installNetworkObjects() {
    installNetworkFactory({
        .tcpClient = [] { return Ref<TcpClientLink>(make<TcpNetClient>()); },
        .player = [] { return Ref<PlayerLink>(make<NetPlayer>()); },
        .loginService = [] { return Ref<LoginServiceLink>(make<LoginService>()); },
    });
}

}  // namespace zoka::net
