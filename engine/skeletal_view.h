#pragma once
// The skeletal stand-in's components. A SkeletonView plays a skeleton on its
// node: every frame it advances its pose state by the frame time, poses the
// skeleton and computes the world transforms. A BoneAnchor keeps its node at
// a bone of a view, after the views have moved (in the late frame step): its
// local position becomes the bone's world position, so an anchor placed
// under the view's node follows the bone there.

#include <string>

#include "engine/behaviour.h"
#include "engine/skeletal_pose.h"

namespace zoka::engine::skeletal {

class SkeletonView final : public Behaviour {
    ZOKA_HOST_CLASS(SkeletonView)

public:
    Ref<SkeletonData> skeletonData;
    Ref<Skeleton> skeleton;
    Ref<PoseState> state;

    // A new skeleton from the data and a new pose state; false without data.
    bool Initialize();
    // Plays the data's animation of that name on the track; none when the
    // view has no data, state or such animation.
    Ref<PoseTrack> SetAnimation(std::int32_t track, const std::u16string& name, bool loop);

    void onFrame() override;
    // A copy plays a skeleton of its own, made from the same data.
    Ref<Attachment> clone() const override;
};

class BoneAnchor final : public Behaviour {
    ZOKA_HOST_CLASS(BoneAnchor)

public:
    Ref<SkeletonView> view;
    std::u16string boneName;

    void onLateFrame() override;
    Ref<Attachment> clone() const override;
};

}  // namespace zoka::engine::skeletal
