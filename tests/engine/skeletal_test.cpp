// The skeleton's structure: world transforms through parent links and the
// skeleton's own placement, attachments placed by their bones, hit tests,
// skins and the checks on building a skeleton.

#include "engine/skeletal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/exception.h"

namespace zoka::engine::skeletal {
namespace {

// Builds skeletons by hand and checks the geometry and naming rules that animation relies on.
// Bones hold local values; UpdateWorldTransform combines them down the parent links with the
// skeleton's own placement and stores the world values. Attachments are placed through their
// slot's bone using those stored values, so the update has to come before vertices or hit tests
// are asked for. Skins supply attachments by slot and name, and adding bones or slots is checked
// for ownership and repeated names.
constexpr float kEps = 1e-5f;

TEST(Skeletal, AChildFollowsItsRotatedAndScaledParent) {
    Skeleton s;
    const Ref<Bone> root = s.AddBone(u"root", nullptr);
    const Ref<Bone> arm = s.AddBone(u"arm", root);
    root->x = 10;
    root->rotation = 90;
    root->scaleX = 3;
    root->scaleY = 3;
    arm->x = 2;
    arm->rotation = 45;
    // The values set above reach worldX, worldY and WorldRotation only through this call.
    s.UpdateWorldTransform();
    EXPECT_NEAR(root->worldX, 10, kEps);
    EXPECT_NEAR(root->worldY, 0, kEps);
    // The arm's offset is turned by 90 degrees and scaled by 3.
    EXPECT_NEAR(arm->worldX, 10, kEps);
    // In numbers: (2, 0) turned by 90 degrees is (0, 2), times 3 is (0, 6), plus the root's (10,
    // 0) is (10, 6).
    EXPECT_NEAR(arm->worldY, 6, kEps);
    EXPECT_NEAR(arm->WorldRotation(), 135, 1e-3f);
    // The point (1, 0) lies along the arm's direction of 135 degrees, with the root's scale of 3
    // inherited: 3 * cos 135 is about -2.12 and 3 * sin 135 about 2.12, giving roughly (7.88,
    // 8.12).
    const auto [wx, wy] = arm->LocalToWorld(1, 0);
    EXPECT_NEAR(wx, 10 - 3 * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(wy, 6 + 3 * std::sqrt(0.5f), 1e-4f);
}

TEST(Skeletal, RootsArePlacedByTheSkeleton) {
    Skeleton s;
    const Ref<Bone> root = s.AddBone(u"root", nullptr);
    root->x = 1;
    root->y = 1;
    s.x = 5;
    s.y = -2;
    s.scaleX = 2;
    s.scaleY = -1;  // a flipped skeleton
    s.UpdateWorldTransform();
    // The skeleton scales the bone's position and then moves it: 5 + 1 * 2 = 7, and below, -2 + 1
    // * -1 = -3.
    EXPECT_NEAR(root->worldX, 7, kEps);
    EXPECT_NEAR(root->worldY, -3, kEps);
    EXPECT_NEAR(root->d, -1, kEps);
    // A later change shows after the next update only.
    root->x = 0;
    EXPECT_NEAR(root->worldX, 7, kEps);
    s.UpdateWorldTransform();
    // With the bone at 0, only the skeleton's own offset of 5 remains.
    EXPECT_NEAR(root->worldX, 5, kEps);
}

TEST(Skeletal, VertexAttachmentsArePlacedByTheSlotsBone) {
    Skeleton s;
    const Ref<Bone> bone = s.AddBone(u"body", nullptr);
    bone->x = 10;
    bone->rotation = 180;
    s.UpdateWorldTransform();
    const Ref<Slot> slot = s.AddSlot(u"body", bone);
    MeshAttachment mesh(u"m");
    mesh.vertices = {1, 0, 0, 2, 7};  // the odd last value is no point
    // The pairs (1, 0) and (0, 2) turn by 180 degrees to (-1, 0) and (0, -2), then move by 10,
    // giving (9, 0) and (10, -2). Five values hold two whole pairs, so four numbers come back.
    const std::vector<float> w = mesh.ComputeWorldVertices(*slot);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_NEAR(w[0], 9, kEps);
    EXPECT_NEAR(w[1], 0, kEps);
    EXPECT_NEAR(w[2], 10, kEps);
    EXPECT_NEAR(w[3], -2, kEps);
}

TEST(Skeletal, AHitBoxHoldsThePointsInsideItsPlacedPolygon) {
    Skeleton s;
    const Ref<Bone> bone = s.AddBone(u"body", nullptr);
    bone->x = 10;
    bone->scaleX = 2;
    s.UpdateWorldTransform();
    const Ref<Slot> slot = s.AddSlot(u"hit", bone);
    HitBoxAttachment box(u"box");
    box.vertices = {-1, -1, 1, -1, 1, 1, -1, 1};  // x from 8 to 12 once placed
    struct Case {
        float x, y;
        bool inside;
    };
    // 11.5 is inside only because of the bone's scale: unscaled, the box would end at 11. Height
    // is not scaled, so 1.5 lies above the upper edge at 1.
    for (const Case c : {Case{10, 0, true}, Case{11.5f, 0.5f, true}, Case{12.5f, 0, false},
                         Case{10, 1.5f, false}, Case{7.5f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(box.ContainsPoint(*slot, c.x, c.y), c.inside);
    }
    box.vertices = {0, 0, 1, 1};  // a line holds nothing
    EXPECT_FALSE(box.ContainsPoint(*slot, 10.5f, 0.5f));
    EXPECT_EQ(box.kind(), AttachmentKind::HitBox);
}

TEST(Skeletal, SlotsShowTheSkinsAttachmentsByName) {
    Skeleton s;
    s.AddSlot(u"head", s.AddBone(u"root", nullptr));
    const Ref<Skin> skin = make<Skin>(u"default");
    const Ref<ImageAttachment> face = make<ImageAttachment>(u"face");
    skin->SetAttachment(u"head", face);
    EXPECT_FALSE(s.SetAttachment(u"head", u"face"));  // no skin yet
    s.skin = skin;
    // An unknown slot and, below, a name the skin lacks both return false instead of throwing, and
    // leave the slot as it was.
    EXPECT_FALSE(s.SetAttachment(u"hand", u"face"));
    EXPECT_FALSE(s.SetAttachment(u"head", u"hat"));
    EXPECT_EQ(s.FindSlot(u"head")->attachment, nullptr);
    EXPECT_TRUE(s.SetAttachment(u"head", u"face"));
    EXPECT_EQ(s.FindSlot(u"head")->attachment.get(), face.get());
    EXPECT_FALSE(s.SetAttachment(u"head", u"hat"));  // unchanged
    EXPECT_EQ(s.FindSlot(u"head")->attachment.get(), face.get());
    EXPECT_TRUE(s.SetAttachment(u"head", u""));
    EXPECT_EQ(s.FindSlot(u"head")->attachment, nullptr);
    // The face was stored for the head, so asking for it under another slot finds nothing.
    EXPECT_EQ(skin->GetAttachment(u"hand", u"face"), nullptr);
    EXPECT_THROW(skin->SetAttachment(u"head", nullptr), HostError);
}

TEST(Skeletal, BonesAndSlotsKeepToTheirSkeletonUnderNewNames) {
    Skeleton s, other;
    const Ref<Bone> root = s.AddBone(u"root", nullptr);
    // Has the same name as the other root, so the refusals below must rest on which skeleton owns
    // the bone, not on its name.
    const Ref<Bone> foreign = other.AddBone(u"root", nullptr);
    EXPECT_THROW(s.AddBone(u"arm", foreign), HostError);
    EXPECT_THROW(s.AddBone(u"root", nullptr), HostError);
    EXPECT_THROW(s.AddSlot(u"slot", foreign), HostError);
    // A bone may have no parent, but a slot must have a bone.
    EXPECT_THROW(s.AddSlot(u"slot", nullptr), HostError);
    s.AddSlot(u"slot", root);
    EXPECT_THROW(s.AddSlot(u"slot", root), HostError);
    // The refused calls added nothing: one bone and one slot remain.
    EXPECT_EQ(s.bones().size(), 1u);
    EXPECT_EQ(s.slots().size(), 1u);
    EXPECT_EQ(s.FindBone(u"root").get(), root.get());
    EXPECT_EQ(s.FindBone(u"arm"), nullptr);
}

}  // namespace
}  // namespace zoka::engine::skeletal
