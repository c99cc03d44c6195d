/*
 * Starts from the defaults in the struct, lets environment variables replace single fields, and
 * builds the service addresses from the result. The readers for hosts, masks, the scheme and the
 * port write to their field only once the whole value has passed, so a bad value leaves the
 * default whole. The lookup is a parameter of fromEnvironment(), which can therefore run on any
 * set of variables, while current() uses the process's own.
 */
#include "shell/client_settings.h"

#include <charconv>
#include <string>

#include "codec/cipher.h"
#include "core/utf.h"
#include "shell/logger.h"
#include "shell/messages.h"

namespace zoka {
namespace {

// No variable changes these two; the gateway's scheme and port have no effect on the web service.
constexpr std::u16string_view kWebScheme = u"https";
constexpr std::uint16_t kWebPort = 9999;

// Logs the variable's name without its value, which for the cipher key would put key material in
// the log.
void warnBadSetting(const char* name) {
    std::string line(shell::msg::kBadSetting);
    line.append(name);
    Logger::LogWarning(line);
}

// A host name or address, nothing that could change the rest of an address
// (no scheme, path, user part or blank).
bool isHost(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        // Colons and brackets admit an IPv6 address such as [::1]. Letters outside ASCII fail, so
        // an international host name has to be given in its ASCII form.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                        c == ']';
        if (!ok) return false;
    }
    return true;
}

void readHost(const engine::EnvironmentLookup& env, const char* name, std::u16string& out) {
    const auto value = env(name);
    if (!value || value->empty()) return;
    if (isHost(*value)) {
        out = utf8ToUtf16(*value);
    } else {
        warnBadSetting(name);
    }
}

void readMask(const engine::EnvironmentLookup& env, const char* name, std::uint32_t& out) {
    const auto value = env(name);
    if (!value || value->empty()) return;
    std::string_view s = *value;
    int base = 10;
    // std::from_chars does not accept a 0x prefix, so it is cut off here and turned into the base:
    // 0x1F7F is read as 1F7F in base 16, which is 8063.
    if (s.starts_with("0x") || s.starts_with("0X")) {
        s.remove_prefix(2);
        base = 16;
    }
    std::uint32_t mask = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), mask, base);
    // The end pointer must reach the end of the text, or 12ab would pass as 12. A lone 0x leaves
    // nothing to read, and a number beyond 32 bits sets the error code; both keep the default.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) {
        out = mask;
    } else {
        warnBadSetting(name);
    }
}

void readScheme(const engine::EnvironmentLookup& env, const char* name, std::u16string& out) {
    const auto value = env(name);
    if (!value || value->empty()) return;
    // The comparison is exact, so HTTPS in capitals is reported as bad and the default stays.
    if (*value == "https") {
        out = u"https";
    } else if (*value == "http") {
        out = u"http";
        Logger::LogWarning(std::string(shell::msg::kPlainGateway));
    } else {
        warnBadSetting(name);
    }
}

void readPort(const engine::EnvironmentLookup& env, const char* name, std::uint16_t& out) {
    const auto value = env(name);
    if (!value || value->empty()) return;
    const std::string_view s = *value;
    std::uint16_t port = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), port);
    // The 16-bit type makes 65536 a range error, and 0 is refused separately because it parses
    // without error.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && port != 0) {
        out = port;
    } else {
        warnBadSetting(name);
    }
}

// The cipher reads its own setting; a malformed one is only reported here.
void checkKeyMaterial(const engine::EnvironmentLookup& env, const char* name) {
    const auto value = env(name);
    if (value && !value->empty() && !parseKeyMaterial(*value)) warnBadSetting(name);
}

std::u16string webAddress(std::u16string_view scheme, const std::u16string& host,
                          std::uint16_t port, std::u16string_view path) {
    std::u16string s(scheme);
    s.append(u"://").append(host).append(u":").append(utf8ToUtf16(std::to_string(port)));
    s.append(path);
    return s;
}

}  // namespace

ClientSettings ClientSettings::fromEnvironment(const engine::EnvironmentLookup& env) {
    ClientSettings s;
    readHost(env, "ZOKA_GAME_SERVER_HOST", s.gameServerHost);
    readHost(env, "ZOKA_GATEWAY_HOST", s.gatewayHost);
    readScheme(env, "ZOKA_GATEWAY_SCHEME", s.gatewayScheme);
    readPort(env, "ZOKA_GATEWAY_PORT", s.gatewayPort);
    readHost(env, "ZOKA_WEB_HOST", s.webHost);
    readMask(env, "ZOKA_RENAME_TABLE_MASK", s.renameTableMask);
    // Taken as it is, without a check or a warning; an empty variable gives the same empty name as
    // the default.
    if (const auto file = env("ZOKA_RPC_MASK_FILE")) s.rpcMaskFile = *file;
    checkKeyMaterial(env, "ZOKA_CIPHER_KEY");
    return s;
}

const ClientSettings& ClientSettings::current() {
    // Built once, on the first call, so later changes to the environment are not seen.
    static const ClientSettings settings = fromEnvironment(engine::processEnvironment());
    return settings;
}

std::u16string ClientSettings::gatewayURL() const {
    return webAddress(gatewayScheme, gatewayHost, gatewayPort, u"/GatewayVQ2022.php");
}

std::u16string ClientSettings::webServiceURL() const {
    return webAddress(kWebScheme, webHost, kWebPort, u"/Service.asmx/");
}

std::u16string ClientSettings::serverStateURL() const {
    return webAddress(gatewayScheme, gatewayHost, gatewayPort, u"/ServerStateVQ2022.php");
}

}  // namespace zoka
