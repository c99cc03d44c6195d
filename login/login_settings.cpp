/*
 * Turns two environment variables into the login layer's settings and keeps one process-wide copy;
 * whatever is not set stays at the struct's defaults.
 */
#include "login/login_settings.h"

#include "core/utf.h"
#include "shell/logger.h"

namespace zoka::login {

LoginSettings LoginSettings::fromEnvironment(const engine::EnvironmentLookup& env) {
    LoginSettings s;
    if (const auto salt = env("ZOKA_LOGIN_SALT"); salt && !salt->empty())
        s.salt = utf8ToUtf16(*salt);
    if (const auto http = env("ZOKA_PATCH_LOOPBACK_HTTP"); http && !http->empty()) {
        // Any other value, such as "true", keeps the default, and the warning names only the
        // variable.
        if (*http == "1" || *http == "0") {
            s.loopbackHttp = *http == "1";
        } else {
            Logger::LogWarning("setting ignored: ZOKA_PATCH_LOOPBACK_HTTP");
        }
    }
    return s;
}

LoginSettings& LoginSettings::current() {
    static LoginSettings settings = fromEnvironment(engine::processEnvironment());
    return settings;
}

}  // namespace zoka::login
