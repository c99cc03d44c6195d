/*
 * Drives a skeleton from the frame hooks and lets anchors follow its bones. Initialize fills the
 * view's skeleton and state; while either is null, the steps that need it are skipped. The view
 * writes the bones' world transforms in onFrame, and the anchor reads them in onLateFrame.
 */
#include "engine/skeletal_view.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace zoka::engine::skeletal {

// Calling it again replaces the skeleton and the state, so the view drops its tracks and queued
// events. Without data, both stay as they were.
bool SkeletonView::Initialize() {
    if (!skeletonData) return false;
    skeleton = skeletonData->NewSkeleton();
    state = make<PoseState>(make<PoseStateData>());
    return true;
}

Ref<PoseTrack> SkeletonView::SetAnimation(std::int32_t track, const std::u16string& name,
                                          bool loop) {
    // A missing animation ends here as none, but a negative track with a known name still reaches
    // the state's argument error.
    if (!skeletonData || !state) return {};
    const Ref<PoseAnimation> animation = skeletonData->FindAnimation(name);
    return animation ? state->SetAnimation(track, animation, loop) : Ref<PoseTrack>();
}

void SkeletonView::onFrame() {
    const Engine* engine = Engine::current();
    if (state && engine) state->Update(static_cast<float>(engine->clock().deltaTime()));
    if (!skeleton) return;
    if (state) state->Apply(*skeleton);
    // Comes last, since the world transforms have to be computed from the pose just applied.
    skeleton->UpdateWorldTransform();
}

// Tracks and the current pose aren't carried over; without data the copy has neither skeleton nor
// state.
Ref<Attachment> SkeletonView::clone() const {
    auto copy = make<SkeletonView>();
    copy->skeletonData = skeletonData;
    copy->Initialize();
    return copy;
}

void BoneAnchor::onLateFrame() {
    if (!view || !view->skeleton) return;
    const Ref<Bone> bone = view->skeleton->FindBone(boneName);
    if (!bone) return;
    // Starts from the current position so that z is kept. The bone is looked up by name each time,
    // so a changed name or skeleton counts from the next late frame.
    Float3 p = node()->localPosition();
    p.x = bone->worldX;
    p.y = bone->worldY;
    node()->setLocalPosition(p);
}

Ref<Attachment> BoneAnchor::clone() const {
    auto copy = make<BoneAnchor>();
    copy->view = view;
    copy->boneName = boneName;
    return copy;
}

const HostType& SkeletonView::staticType() {
    static const HostType type = describe<SkeletonView>(
        u"Engine.Skeletal", u"SkeletonView", [](TypeBuilder<SkeletonView>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .field(u"skeletonData", &SkeletonView::skeletonData)
                .field(u"skeleton", &SkeletonView::skeleton)
                .field(u"state", &SkeletonView::state)
                .method(u"Initialize", &SkeletonView::Initialize)
                .method(u"SetAnimation", &SkeletonView::SetAnimation)
                .args(u"trackIndex", u"animationName", u"loop");
        });
    return type;
}

const HostType& BoneAnchor::staticType() {
    static const HostType type =
        describe<BoneAnchor>(u"Engine.Skeletal", u"BoneAnchor", [](TypeBuilder<BoneAnchor>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .field(u"view", &BoneAnchor::view)
                .field(u"boneName", &BoneAnchor::boneName);
        });
    return type;
}

}  // namespace zoka::engine::skeletal

ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::SkeletonView::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::BoneAnchor::staticType())
