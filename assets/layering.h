#pragma once
// The components that characters and effects carry into the interface:
//
//   SkeletonLayer          puts the skeleton meshes and particle renderers
//                          below its node into the layer of the enclosing
//                          panel (or above a mesh renderer it sits under)
//   AnimationPerfabScript  the settings of an effect template: its place
//                          (`offset`, read by the loaders), its life time,
//                          and the end of its legacy animation, which ends it
//
// The loaders reach both through the presentation hooks
// (assets/presentation_hooks.h), whose defaults these are.

#include <cstdint>

#include "assets/presentation_hooks.h"
#include "engine/behaviour.h"
#include "engine/float3.h"

namespace zoka {

class SkeletonLayer : public engine::Behaviour {
    ZOKA_HOST_CLASS(SkeletonLayer)

public:
    Ref<engine::Attachment> clone() const override { return make<SkeletonLayer>(*this); }

    // Follows a mesh renderer on an ancestor (its order, `order` ignored);
    // else, under a panel, order + the panel's order (10000 instead for an
    // order of -5000 or below); else changes nothing.
    void SetOrder(std::int32_t order);
    // Skeletons below the node (inactive ones too) draw at order + 1,
    // particle systems at order + 2.
    void AddOrder(std::int32_t order);

protected:
    // At the end of its first frame: SetOrder(1).
    void onStart() override;

private:
    engine::Routine applyAtFrameEnd();
};

class AnimationPerfabScript : public engine::Behaviour {
    ZOKA_HOST_CLASS(AnimationPerfabScript)

public:
    float deadTime = 0.0f;
    engine::Float3 offset{0.0f, -50.0f, -40.0f};
    float moveSpeed = 0.0f;
    float scale = 1.0f;
    float flyWidth = 0.0f;
    bool flyAngle = true;
    bool rotation = false;
    bool upAndDown = false;

    Ref<engine::Attachment> clone() const override { return make<AnimationPerfabScript>(*this); }

    // Destroys the node at once.
    void ForceEnd();

protected:
    // A positive `deadTime` queues the node's destruction after it.
    void onWake() override;
    // A clip player on the node that no longer plays ends the node.
    void onFrame() override;
};

namespace assets {
// The hooks the loaders use by default: the prefab offset and the layer above.
PresentationHooks layeringHooks();
}  // namespace assets

}  // namespace zoka
