#include "shell/client_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"

namespace zoka {
namespace {

engine::EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(ClientSettings, DefaultsAreLocalAndEveryWebEndpointUsesTls) {
    const ClientSettings s = ClientSettings::fromEnvironment(fakeEnvironment({}));
    EXPECT_EQ(s.gameServerHost, u"127.0.0.1");
    EXPECT_EQ(s.renameTableMask, 0x00001F7Fu);
    EXPECT_EQ(s.rpcMaskFile, "");
    EXPECT_EQ(s.gatewayURL(), u"https://localhost:9999/GatewayVQ2022.php");
    EXPECT_EQ(s.webServiceURL(), u"https://localhost:9999/Service.asmx/");
    EXPECT_EQ(s.serverStateURL(), u"https://localhost:9999/ServerStateVQ2022.php");
}

TEST(ClientSettings, VariablesReplaceTheDefaults) {
    const ClientSettings s = ClientSettings::fromEnvironment(fakeEnvironment({
        {"ZOKA_GAME_SERVER_HOST", "game.example.org"},
        {"ZOKA_GATEWAY_HOST", "gw.example.org"},
        {"ZOKA_WEB_HOST", "[::1]"},
        {"ZOKA_RENAME_TABLE_MASK", "0xFF"},
        {"ZOKA_RPC_MASK_FILE", "/etc/zoka/rpc_masks.txt"},
    }));
    EXPECT_EQ(s.rpcMaskFile, "/etc/zoka/rpc_masks.txt");
    EXPECT_EQ(s.gameServerHost, u"game.example.org");
    EXPECT_EQ(s.gatewayURL(), u"https://gw.example.org:9999/GatewayVQ2022.php");
    EXPECT_EQ(s.webServiceURL(), u"https://[::1]:9999/Service.asmx/");
    EXPECT_EQ(s.renameTableMask, 0xFFu);
    EXPECT_EQ(ClientSettings::fromEnvironment(fakeEnvironment({{"ZOKA_RENAME_TABLE_MASK", "77"}}))
                  .renameTableMask,
              77u);
}

TEST(ClientSettings, TheGatewaySchemeAndPortAreSettings) {
    struct Case {
        const char* scheme;
        const char* port;
        const char16_t* gateway;
        const char16_t* state;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"https", "443", u"https://gw:443/GatewayVQ2022.php",
         u"https://gw:443/ServerStateVQ2022.php", 0},
        {"http", "8080", u"http://gw:8080/GatewayVQ2022.php",
         u"http://gw:8080/ServerStateVQ2022.php", 1},
        {"ftp", "0", u"https://gw:9999/GatewayVQ2022.php", u"https://gw:9999/ServerStateVQ2022.php",
         2},
        {"HTTPS ", "65536", u"https://gw:9999/GatewayVQ2022.php",
         u"https://gw:9999/ServerStateVQ2022.php", 2},
        {"", "12x", u"https://gw:9999/GatewayVQ2022.php", u"https://gw:9999/ServerStateVQ2022.php",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + c.port);
        engine::CaptureLogSink capture;
        engine::ScopedLogSink guard(capture);
        const ClientSettings s = ClientSettings::fromEnvironment(fakeEnvironment({
            {"ZOKA_GATEWAY_HOST", "gw"},
            {"ZOKA_GATEWAY_SCHEME", c.scheme},
            {"ZOKA_GATEWAY_PORT", c.port},
        }));
        EXPECT_EQ(s.gatewayURL(), c.gateway);
        EXPECT_EQ(s.serverStateURL(), c.state);
        // The web service keeps its own address.
        EXPECT_EQ(s.webServiceURL(), u"https://localhost:9999/Service.asmx/");
        EXPECT_EQ(capture.entries().size(), c.warnings);
    }
}

TEST(ClientSettings, UnusableValuesKeepTheDefaultWithAWarning) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    const ClientSettings s = ClientSettings::fromEnvironment(fakeEnvironment({
        {"ZOKA_GATEWAY_HOST", "evil.org/path?x="},
        {"ZOKA_WEB_HOST", "user@host"},
        {"ZOKA_RENAME_TABLE_MASK", "0x1FFFFFFFF"},
        {"ZOKA_GAME_SERVER_HOST", ""},
    }));
    EXPECT_EQ(s.gatewayHost, u"localhost");
    EXPECT_EQ(s.webHost, u"localhost");
    EXPECT_EQ(s.renameTableMask, 0x00001F7Fu);
    EXPECT_EQ(s.gameServerHost, u"127.0.0.1");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].text.starts_with(
        "setting ignored, its value is not usable: ZOKA_GATEWAY_HOST at "));
}

}  // namespace
}  // namespace zoka
