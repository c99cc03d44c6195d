#include "net/login_service.h"

#include "core/binder.h"

namespace zoka {

const HostType& LoginService::staticType() {
    static const HostType type = describe<LoginService>(
        u"", u"LoginService", [](TypeBuilder<LoginService>& b) { b.base<LoginServiceLink>().ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(LoginService::staticType())

}  // namespace zoka
