/*
 * Publishes a single shared culture object and describes it, with its format provider interface,
 * to the host type system. Every static culture property returns that same object.
 */
#include "core/culture_info.h"

#include "core/binder.h"

namespace zoka {
namespace {

constexpr std::u16string_view kDisplayName = u"Invariant Language (Invariant Country)";

// The unused parameter gives the function the shape of a property getter, so three properties can
// share it.
Ref<String> displayName(const CultureInfo&) {
    return String::make(std::u16string(kDisplayName));
}

}  // namespace

const Ref<CultureInfo>& CultureInfo::invariant() {
    // Built on the first call and kept for the rest of the run; later calls return the same
    // reference.
    static const Ref<CultureInfo> culture = make<CultureInfo>();
    return culture;
}

Ref<String> CultureInfo::toString() const {
    return String::empty();
}

const HostType& CultureInfo::formatProviderInterface() {
    // The interface has no C++ class of its own, so it is described over Object with no members.
    static const HostType type = describe<Object>(
        u"System", u"IFormatProvider", [](TypeBuilder<Object>&) {},
        TypeFlags::Interface | TypeFlags::Abstract);
    return type;
}

const HostType& CultureInfo::staticType() {
    static const HostType type = describe<CultureInfo>(
        u"System.Globalization", u"CultureInfo", [](TypeBuilder<CultureInfo>& b) {
            // Calls formatProviderInterface(), so the interface's descriptor is complete before
            // this one refers to it.
            b.implements(formatProviderInterface())
                .staticProperty(u"InvariantCulture", [] { return invariant(); })
                .staticProperty(u"CurrentCulture", [] { return invariant(); })
                .staticProperty(u"CurrentUICulture", [] { return invariant(); })
                .property(u"Name", [](const CultureInfo&) { return String::empty(); })
                .property(u"DisplayName", &displayName)
                .property(u"EnglishName", &displayName)
                .property(u"NativeName", &displayName)
                .method(u"ToString", [](const CultureInfo& c) { return c.toString(); });
        });
    return type;
}

}  // namespace zoka
