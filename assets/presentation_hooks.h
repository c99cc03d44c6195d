#pragma once
// What the loaders need of the character and effect components (the
// layering component and the prefab offset). The hooks are those of
// assets/layering.h unless a test installs its own.

#include <cstdint>
#include <optional>

#include "engine/float3.h"
#include "engine/node.h"

namespace zoka::assets {

struct PresentationHooks {
    // The local position the node's prefab component asks for, if it has one.
    std::optional<engine::Float3> (*prefabOffset)(const engine::Node& node) = nullptr;
    bool (*hasSkeletonLayer)(const engine::Node& node) = nullptr;
    void (*addSkeletonLayer)(engine::Node& node) = nullptr;
    // Applies the render order through the node's layering component, if any.
    void (*setSkeletonOrder)(engine::Node& node, std::int32_t order) = nullptr;
};

void installPresentationHooks(const PresentationHooks& hooks);
// Back to the hooks of assets/layering.h.
void restorePresentationHooks();
const PresentationHooks& presentationHooks();

// Adds the layering component when the node has none.
void ensureSkeletonLayer(engine::Node& node);

}  // namespace zoka::assets
