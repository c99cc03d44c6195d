/*
 * Holds the process-wide Application object and describes it, along with its three enums, as host
 * types for scripts. Script properties ask application() on every read, so a value set later from
 * C++ shows at the next read. Each type description is built on first use and then shared by later
 * calls.
 */
#include "engine/application.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"

namespace zoka::engine {
namespace {

// The lambdas capture nothing and fetch the object inside the call, so describing the type reads
// no application state. OpenURL copies its view into an owned string because openUrl stores the
// text beyond the call.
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
    // A function-local static is built on the first call, so code running during static
    // initialization can use it whatever the link order.
    static Application a;
    return a;
}

namespace {

// Names stand in enumerator order from 0 without gaps: index 2 is ViaLocalNetwork, whose value is
// 2. A new enumerator needs its name at the matching position.
constexpr std::u16string_view kNetworkReachabilityNames[] = {u"NotReachable", u"ViaCarrierData",
                                                             u"ViaLocalNetwork"};
constexpr std::u16string_view kPlatformKindNames[] = {u"Linux", u"Windows", u"MacOS", u"Android",
                                                      u"IPhone"};
// Fourteen names for the values 0 to 13, Unknown first and Russian last.
constexpr std::u16string_view kLanguageNames[] = {u"Unknown",
                                                  u"English",
                                                  u"ChineseSimplified",
                                                  u"ChineseTraditional",
                                                  u"Japanese",
                                                  u"Korean",
                                                  u"Thai",
                                                  u"Vietnamese",
                                                  u"Indonesian",
                                                  u"French",
                                                  u"German",
                                                  u"Spanish",
                                                  u"Portuguese",
                                                  u"Russian"};

}  // namespace

// The parameter has no name because only its type counts: it selects the overload.
const HostType& hostEnumType(NetworkReachability) {
    static const HostType type = describeEnum<NetworkReachability, kNetworkReachabilityNames>(
        u"Engine", u"NetworkReachability");
    return type;
}

const HostType& hostEnumType(PlatformKind) {
    static const HostType type =
        describeEnum<PlatformKind, kPlatformKindNames>(u"Engine", u"PlatformKind");
    return type;
}

const HostType& hostEnumType(Language) {
    static const HostType type = describeEnum<Language, kLanguageNames>(u"Engine", u"Language");
    return type;
}

const HostType& applicationType() {
    // Described over plain Object, since every member bound here is static and needs no instance.
    static const HostType type =
        describe<Object>(u"Engine", u"Application", &bindApplication, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(NetworkReachability{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(PlatformKind{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Language{}))
ZOKA_DESCRIBE_AT_START(applicationType())

}  // namespace zoka::engine
