#include "engine/application.h"

#include "core/binder.h"
#include "engine/engine.h"

namespace zoka::engine {
namespace {

void bindApplication(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread);
    b.staticProperty(u"version", [] { return application().version(); })
        .staticProperty(u"identifier", [] { return application().identifier(); })
        .staticProperty(u"isMobilePlatform", [] { return application().isPhonePlatform(); })
        .staticProperty(u"internetReachability",
                        [] { return application().internetReachability(); })
        .staticMethod(u"OpenURL",
                      [](std::u16string_view url) { application().openUrl(std::u16string(url)); })
        .arg(u"url");
}

}  // namespace

Application& application() {
    static Application a;
    return a;
}

const HostType& hostEnumType(NetworkReachability) {
    static const HostType type = describe<NetworkReachability>(
        u"Engine", u"NetworkReachability", [](TypeBuilder<NetworkReachability>& b) {
            b.value(u"NotReachable", NetworkReachability::NotReachable)
                .value(u"ViaCarrierData", NetworkReachability::ViaCarrierData)
                .value(u"ViaLocalNetwork", NetworkReachability::ViaLocalNetwork);
        });
    return type;
}

const HostType& applicationType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Application", &bindApplication, TypeFlags::Abstract);
    return type;
}

}  // namespace zoka::engine
