// The skeletal components on the frame runner: a view plays its skeleton
// with the frame time and an anchor follows a bone of it.

#include "engine/skeletal_view.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"

namespace zoka::engine::skeletal {
namespace {

// Runs the skeletal components on a real Engine with fixed frames of a tenth of a second.
// Initialize builds a view's skeleton and state from its data; each frame then moves the animation
// on and poses the bones, and the anchor copies its bone's position to its own node. Positions are
// therefore compared only after whole frames have run.
constexpr double kFrame = 0.1;

class SkeletalViewTest : public ::testing::Test {
protected:
    SkeletalViewTest() {
        data->AddBone(u"root", u"", 0, 0, 0);
        data->AddBone(u"arm", u"root", 0, 1, 0);
        auto move = make<PoseAnimation>(u"move");
        // Two keys move the root from 0 to 10 in one second, so x is ten times the time played.
        move->AddTranslateKey(u"root", 0, 0, 0);
        move->AddTranslateKey(u"root", 1, 10, 0);
        data->AddAnimation(move);
    }
    CaptureLogSink log;
    // Holds a reference to log, so it must be declared after it and is destroyed before it.
    ScopedLogSink guard{log};
    Engine engine;
    Ref<SkeletonData> data = make<SkeletonData>();
};

TEST_F(SkeletalViewTest, AViewPlaysItsSkeletonAndAnAnchorFollowsTheBone) {
    Node& viewNode = engine.world().create("view");
    SkeletonView& view = viewNode.add<SkeletonView>();
    EXPECT_FALSE(view.Initialize());  // no data yet
    view.skeletonData = data;
    ASSERT_TRUE(view.Initialize());
    ASSERT_NE(view.SetAnimation(0, u"move", false), nullptr);
    // An unknown name gives null and leaves the running "move" alone, as the positions below show.
    EXPECT_EQ(view.SetAnimation(0, u"run", false), nullptr);
    Node& anchorNode = engine.world().create("anchor", &viewNode);
    anchorNode.setLocalPosition({0, 0, 3});
    BoneAnchor& anchor = anchorNode.add<BoneAnchor>();
    anchor.view = Ref<SkeletonView>(&view);
    anchor.boneName = u"arm";
    // Five frames are 0.5 s, so the root is at 5 and the arm, offset by (0, 1), at (5, 1).
    engine.runFrames(5, kFrame);
    EXPECT_NEAR(view.skeleton->FindBone(u"root")->x, 5, 1e-3);
    EXPECT_NEAR(anchorNode.localPosition().x, 5, 1e-3);
    EXPECT_NEAR(anchorNode.localPosition().y, 1, 1e-3);
    EXPECT_NEAR(anchorNode.localPosition().z, 3, 1e-6);  // kept
    // An anchor on a bone the skeleton lacks stays where it is.
    anchor.boneName = u"leg";
    engine.runFrames(5, kFrame);
    EXPECT_NEAR(anchorNode.localPosition().x, 5, 1e-3);
    // The view has played a full second and reached 10 while the anchor stayed at 5.
    EXPECT_NEAR(view.skeleton->FindBone(u"root")->x, 10, 1e-3);
}

TEST_F(SkeletalViewTest, ACopiedViewPlaysASkeletonOfItsOwn) {
    SkeletonView view;
    view.skeletonData = data;
    view.Initialize();
    const Ref<Attachment> copy = view.clone();
    const auto* other = static_cast<const SkeletonView*>(copy.get());
    // The copy was never initialised by the test, yet has its own skeleton and state, since the
    // original had them. Asserted because a null skeleton would be dereferenced below.
    ASSERT_NE(other->skeleton, nullptr);
    EXPECT_NE(other->skeleton.get(), view.skeleton.get());
    EXPECT_NE(other->state.get(), view.state.get());
    EXPECT_NE(other->skeleton->FindBone(u"arm"), nullptr);
}

}  // namespace
}  // namespace zoka::engine::skeletal
