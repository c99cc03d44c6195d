#pragma once
// The deployment settings of the client: where its servers are and the keys
// it shares with the tools that make its assets. Each is an environment
// variable; an unset or empty variable keeps the default, and a value that
// cannot be used keeps it too, with a warning line.
//
//   variable                 default     use
//   ZOKA_GAME_SERVER_HOST    127.0.0.1   host of the game server (port 10000)
//   ZOKA_GATEWAY_HOST        localhost   host of the gateway and server-state pages
//   ZOKA_GATEWAY_SCHEME      https       "https", or "http" (a warning: the gateway's
//                                        reply then travels unprotected)
//   ZOKA_GATEWAY_PORT        9999        port of the gateway and server-state pages
//   ZOKA_WEB_HOST            localhost   host of the web service offered to scripts
//   ZOKA_RENAME_TABLE_MASK   0x00001F7F  cipher step mask of the rename-table asset
//                                        (decimal, or hexadecimal after "0x")
//   ZOKA_RPC_MASK_FILE       (none)      the file of per-RPC cipher masks shared with
//                                        the game server (codec/rpc_masks.h);
//                                        without one every frame goes plain
//
// Read by lower layers, listed here so that one page names every setting:
//   ZOKA_CIPHER_KEY          the 256 bytes of default cipher key material as
//                            512 hexadecimal digits (codec/cipher.h)
//   ZOKA_DESCRAMBLE_KEY      the default descrambling number of scrambled
//                            files (assets/resource_manager.h)
//
// The web service is a TLS address (https) on port 9999.

#include <cstdint>
#include <string>

#include "engine/folders.h"

namespace zoka {

struct ClientSettings {
    std::u16string gameServerHost = u"127.0.0.1";
    std::u16string gatewayHost = u"localhost";
    std::u16string gatewayScheme = u"https";
    std::uint16_t gatewayPort = 9999;
    std::u16string webHost = u"localhost";
    std::uint32_t renameTableMask = 0x00001F7F;
    std::string rpcMaskFile;

    static ClientSettings fromEnvironment(const engine::EnvironmentLookup& env);
    // The process's settings, read from its environment on first use.
    static const ClientSettings& current();

    // Gateway scheme + "://" + gateway host + ":" + port + "/GatewayVQ2022.php"
    std::u16string gatewayURL() const;
    // "https://" + web host + ":9999/Service.asmx/"
    std::u16string webServiceURL() const;
    // The same address with the path "/ServerStateVQ2022.php"
    std::u16string serverStateURL() const;
};

}  // namespace zoka
