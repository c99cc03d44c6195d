#pragma once
// CultureInfo: the client formats and parses with the invariant culture
// only, so there is one culture object. It is also the IFormatProvider that
// the Parse, ToString and Convert overloads accept (and read nothing from).

#include "core/host_type.h"

namespace zoka {

class CultureInfo final : public Object {
    ZOKA_HOST_CLASS(CultureInfo)

public:
    // The one culture: InvariantCulture, CurrentCulture and CurrentUICulture.
    static const Ref<CultureInfo>& invariant();
    // System.IFormatProvider.
    static const HostType& formatProviderInterface();

    Ref<String> toString() const override;
};

}  // namespace zoka
