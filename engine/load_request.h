#pragma once
// The operations of asynchronous content loads (engine/content.h): a
// LoadRequest gives the loaded asset, a BundleRequest the opened bundle,
// each none until the request is done, and none as well when nothing was
// found or the file was no bundle.

#include "engine/async_operation.h"
#include "engine/bundle.h"

namespace zoka::engine {

class LoadRequest final : public AsyncOperation {
    ZOKA_HOST_CLASS(LoadRequest)

public:
    const Ref<Object>& asset() const noexcept { return asset_; }
    // Sets the result and completes the operation.
    void finish(Ref<Object> asset);

private:
    Ref<Object> asset_;
};

class BundleRequest final : public AsyncOperation {
    ZOKA_HOST_CLASS(BundleRequest)

public:
    const Ref<Bundle>& bundle() const noexcept { return bundle_; }
    void finish(Ref<Bundle> bundle);

private:
    Ref<Bundle> bundle_;
};

}  // namespace zoka::engine
