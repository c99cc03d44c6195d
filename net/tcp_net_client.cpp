#include "net/tcp_net_client.h"

#include "core/binder.h"

namespace zoka {

const HostType& TcpNetClient::staticType() {
    static const HostType type = describe<TcpNetClient>(
        u"", u"TcpNetClient", [](TypeBuilder<TcpNetClient>& b) { b.base<TcpClientLink>().ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(TcpNetClient::staticType())

}  // namespace zoka
