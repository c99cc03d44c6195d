#include "engine/application.h"

#include "core/binder.h"
#include "engine/engine.h"

namespace zoka::engine {
namespace {

void bindApplication(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread);
    b.staticProperty(u"version", [] { return application().version(); })
        .staticProperty(u"identifier", [] { return application().identifier(); })
        .staticProperty(u"platform", [] { return application().platform(); })
        .staticProperty(u"isMobilePlatform", [] { return application().isPhonePlatform(); })
        .staticProperty(u"systemLanguage", [] { return application().systemLanguage(); })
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

const HostType& hostEnumType(PlatformKind) {
    static const HostType type =
        describe<PlatformKind>(u"Engine", u"PlatformKind", [](TypeBuilder<PlatformKind>& b) {
            b.value(u"Linux", PlatformKind::Linux)
                .value(u"Windows", PlatformKind::Windows)
                .value(u"MacOS", PlatformKind::MacOS)
                .value(u"Android", PlatformKind::Android)
                .value(u"IPhone", PlatformKind::IPhone);
        });
    return type;
}

const HostType& hostEnumType(Language) {
    static const HostType type =
        describe<Language>(u"Engine", u"Language", [](TypeBuilder<Language>& b) {
            b.value(u"Unknown", Language::Unknown)
                .value(u"English", Language::English)
                .value(u"ChineseSimplified", Language::ChineseSimplified)
                .value(u"ChineseTraditional", Language::ChineseTraditional)
                .value(u"Japanese", Language::Japanese)
                .value(u"Korean", Language::Korean)
                .value(u"Thai", Language::Thai)
                .value(u"Vietnamese", Language::Vietnamese)
                .value(u"Indonesian", Language::Indonesian)
                .value(u"French", Language::French)
                .value(u"German", Language::German)
                .value(u"Spanish", Language::Spanish)
                .value(u"Portuguese", Language::Portuguese)
                .value(u"Russian", Language::Russian);
        });
    return type;
}

const HostType& applicationType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Application", &bindApplication, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(NetworkReachability{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(PlatformKind{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Language{}))
ZOKA_DESCRIBE_AT_START(applicationType())

}  // namespace zoka::engine
