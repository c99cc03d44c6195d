/*
 * Completes asset and bundle loads by storing the result and then completing the operation, and
 * shows that result to scripts as a property beside those of AsyncOperation.
 */
#include "engine/asset_request.h"

#include "core/binder.h"

namespace zoka::engine {

void AssetRequest::finish(Ref<Object> asset) {
    // The asset is stored before complete(), which runs the callbacks at once, so they can already
    // read it.
    asset_ = std::move(asset);
    complete();
}

void BundleRequest::finish(Ref<Bundle> bundle) {
    bundle_ = std::move(bundle);
    complete();
}

const HostType& AssetRequest::staticType() {
    static const HostType type =
        describe<AssetRequest>(u"Engine", u"AssetRequest", [](TypeBuilder<AssetRequest>& b) {
            b.base<AsyncOperation>().property(u"asset",
                                              [](const AssetRequest& r) { return Var(r.asset()); });
        });
    return type;
}

const HostType& BundleRequest::staticType() {
    static const HostType type =
        describe<BundleRequest>(u"Engine", u"BundleRequest", [](TypeBuilder<BundleRequest>& b) {
            b.base<AsyncOperation>().property(u"bundle", &BundleRequest::bundle);
        });
    return type;
}

}  // namespace zoka::engine
