#include "net/network_objects.h"

#include "net/codec/codec_log.h"
#include "net/login_service.h"
#include "net/net_player.h"
#include "net/tcp_net_client.h"
#include "shell/logger.h"

namespace zoka::net {
namespace {

void toLogger(CodecLogLevel level, std::u16string_view line) {
    switch (level) {
        case CodecLogLevel::Info:
            Logger::LogInfo(line);
            break;
        case CodecLogLevel::Warning:
            Logger::LogWarning(line);
            break;
        case CodecLogLevel::Error:
            Logger::LogError(line);
            break;
    }
}

}  // namespace

void installNetworkObjects() {
    installNetworkFactory({
        .tcpClient = [] { return Ref<TcpClientLink>(make<TcpNetClient>()); },
        .player = [] { return Ref<PlayerLink>(make<NetPlayer>()); },
        .loginService = [] { return Ref<LoginServiceLink>(make<LoginService>()); },
    });
    registerNetClasses();
    setCodecLogSink(&toLogger);
}

}  // namespace zoka::net
