/*
 * Carries the result of an asynchronous load to whoever holds the request: finish() stores it and
 * completes the operation, and the script property asset or bundle reads it.
 */
#include "engine/load_request.h"

#include "core/binder.h"

namespace zoka::engine {

void LoadRequest::finish(Ref<Object> asset) {
    // The result goes in before complete(), so code that finds the request done also finds its
    // asset.
    asset_ = std::move(asset);
    complete();
}

void BundleRequest::finish(Ref<Bundle> bundle) {
    bundle_ = std::move(bundle);
    complete();
}

const HostType& LoadRequest::staticType() {
    static const HostType type =
        describe<LoadRequest>(u"Engine", u"LoadRequest", [](TypeBuilder<LoadRequest>& b) {
            b.base<AsyncOperation>().property(u"asset",
                                              [](const LoadRequest& r) { return Var(r.asset()); });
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

ZOKA_DESCRIBE_AT_START(LoadRequest::staticType())
ZOKA_DESCRIBE_AT_START(BundleRequest::staticType())

}  // namespace zoka::engine
