/*
 * Keeps the one set of hooks shared by the loaders, filled from `layeringHooks` on first use and
 * replaced as a whole by installing or restoring.
 */
#include "assets/presentation_hooks.h"

#include "assets/layering.h"

namespace zoka::assets {
namespace {

PresentationHooks& installed() {
    static PresentationHooks hooks = layeringHooks();
    return hooks;
}

}  // namespace

void installPresentationHooks(const PresentationHooks& hooks) {
    installed() = hooks;
}

void restorePresentationHooks() {
    installed() = layeringHooks();
}

const PresentationHooks& presentationHooks() {
    return installed();
}

void ensureSkeletonLayer(engine::Node& node) {
    const PresentationHooks& h = installed();
    // A set lacking either function leaves the node untouched.
    if (h.hasSkeletonLayer && h.addSkeletonLayer && !h.hasSkeletonLayer(node))
        h.addSkeletonLayer(node);
}

}  // namespace zoka::assets
