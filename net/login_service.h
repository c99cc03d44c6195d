#pragma once
// The login-service stub. It has no state of its own; its callbacks (login
// result, server time, logout, chat) come with the network layer proper.

#include "shell/network_links.h"

namespace zoka {

class LoginService final : public LoginServiceLink {
    ZOKA_HOST_CLASS(LoginService)

public:
    LoginService() = default;
};

}  // namespace zoka
