#pragma once
// The login layer's deployment settings, each an environment variable read
// once on first use; an unset or empty variable keeps the default.
//
//   variable                  default     use
//   ZOKA_LOGIN_SALT           Quendarim   the salt of the login password digest;
//                                         it must equal the game server's
//   ZOKA_PATCH_LOOPBACK_HTTP  0           "1" also accepts patch addresses of plain
//                                         http to 127.0.0.1, ::1 or localhost (local
//                                         test gateways); otherwise only https
//
// The salt is never written to a log.

#include <string>

#include "engine/folders.h"

namespace zoka::login {

struct LoginSettings {
    std::u16string salt = u"Quendarim";
    bool loopbackHttp = false;

    static LoginSettings fromEnvironment(const engine::EnvironmentLookup& env);
    // The process's settings, read from its environment on first use. Tests
    // may change them (main thread).
    static LoginSettings& current();
};

}  // namespace zoka::login
