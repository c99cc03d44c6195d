// The world of scene objects: references, hierarchy, lookups and transforms.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Recorder;
using testing::Scripted;

// Members are built top to bottom and torn down in reverse, so their order matters. The sink is
// installed before the engine exists, world refers into the engine and must follow it, and the
// journal outlives the attachments that were given it.
class WorldTest : public ::testing::Test {
protected:
    Node& node(const std::string& name, Node* parent = nullptr) {
        return world.create(name, parent);
    }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
    World& world = engine.world();
};

// Compares each component within 1e-4, since turns leave rounding errors. Angles get no wrapping:
// 315 and -45 would differ here.
void expectNear(const Float3& actual, const Float3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(WorldTest, AReferenceReadsAsNoneOnceItsNodeIsDestroyedEvenWhenTheSlotIsReused) {
    Node& a = node("A");
    const NodeRef ref = a.ref();
    // Holds the object itself past its destruction, so that alive() and world() can still be asked
    // of it below.
    Ref<Node> held(&a);
    EXPECT_EQ(world.get(ref), &a);
    world.destroy(a);
    EXPECT_TRUE(world.alive(ref));  // until the frame's destructions
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(world.alive(ref));
    EXPECT_FALSE(held->alive());
    EXPECT_EQ(held->world(), nullptr);
    Node& b = node("B");
    // B takes over A's index under a new generation. A lookup by index alone would hand B to the
    // holder of the old reference.
    EXPECT_EQ(b.ref().index, ref.index);
    EXPECT_NE(b.ref().generation, ref.generation);
    EXPECT_EQ(world.get(ref), nullptr);
    EXPECT_EQ(world.get(NodeRef{}), nullptr);
    EXPECT_EQ(world.get(NodeRef{999, 1}), nullptr);
}

TEST_F(WorldTest, TheHierarchyKeepsChildOrderAndAnswersAncestorsAndChildren) {
    Node& root = node("Root");
    Node& a = node("A", &root);
    Node& b = node("B", &root);
    // Siblings may share a name; findChild then gives the earlier one.
    Node& b2 = node("B", &root);
    Node& leaf = node("Leaf", &b);
    EXPECT_EQ(root.children(), (std::vector<Node*>{&a, &b, &b2}));
    EXPECT_EQ(root.findChild("B"), &b);
    EXPECT_EQ(root.findChild("Leaf"), nullptr);  // direct children only
    EXPECT_EQ(leaf.ancestor(0), &leaf);
    EXPECT_EQ(leaf.ancestor(1), &b);
    EXPECT_EQ(leaf.ancestor(2), &root);
    EXPECT_EQ(leaf.ancestor(3), nullptr);
    // A negative step count reads as none, just like one past the root.
    EXPECT_EQ(leaf.ancestor(-1), nullptr);
    EXPECT_EQ(&leaf.root(), &root);
    EXPECT_TRUE(leaf.isDescendantOf(root));
    EXPECT_FALSE(root.isDescendantOf(leaf));
}

TEST_F(WorldTest, ReparentingMovesToTheEndAndRefusesCycles) {
    Node& root = node("Root");
    Node& a = node("A", &root);
    Node& b = node("B", &root);
    Node& child = node("Child", &a);
    // The subtree moves along, giving Root > B > A > Child.
    EXPECT_TRUE(a.setParent(&b));
    EXPECT_EQ(root.children(), (std::vector<Node*>{&b}));
    EXPECT_EQ(b.children(), (std::vector<Node*>{&a}));
    // This would close the loop B > A > Child > B. The refusal returns false and logs one line
    // instead of throwing.
    EXPECT_FALSE(b.setParent(&child));
    EXPECT_FALSE(a.setParent(&a));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "parent refused for scene object B");
    EXPECT_TRUE(a.setParent(nullptr));
    EXPECT_EQ(a.parent(), nullptr);
    // A was created under Root, so on becoming a root it is listed after it.
    EXPECT_EQ(world.rootsOf(kStartScene), (std::vector<Node*>{&root, &a}));
}

TEST_F(WorldTest, TheEffectiveActiveFlagFollowsEveryAncestor) {
    Node& root = node("Root");
    Node& mid = node("Mid", &root);
    Node& leaf = node("Leaf", &mid);
    mid.setActive(false);
    EXPECT_TRUE(root.activeInTree());
    EXPECT_FALSE(mid.activeInTree());
    EXPECT_FALSE(leaf.activeInTree());
    // The node's own flag is untouched by an inactive ancestor; only the effective one changes.
    EXPECT_TRUE(leaf.activeOwn());
    Node& other = node("Other");
    // Moving out from under the inactive Mid is enough to make Leaf active again, with no
    // setActive call on it.
    leaf.setParent(&other);
    EXPECT_TRUE(leaf.activeInTree());
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInTree());
}

TEST_F(WorldTest, FindGivesTheFirstActiveNodeOfThatNameDepthFirst) {
    Node& first = node("First");
    Node& hidden = node("Target", &first);
    hidden.setActive(false);
    Node& deep = node("Deep", &first);
    Node& target = node("Target", &deep);
    node("Target");  // a later root
    // The walk goes First, the inactive Target (skipped), Deep, then the Target below Deep, which
    // therefore comes before the later root of the same name.
    EXPECT_EQ(world.find("Target"), &target);
    target.setActive(false);
    EXPECT_EQ(world.find("Target"), world.rootsOf(kStartScene).back());
    EXPECT_EQ(world.find("Nobody"), nullptr);
}

TEST_F(WorldTest, AttachmentsAreFoundOnTheNodeItsAncestorsAndItsDescendants) {
    Node& root = node("Root");
    Node& mid = node("Mid", &root);
    Node& off = node("Off", &mid);
    Node& leaf = node("Leaf", &mid);
    // Only r2 sits on an inactive node, which is what tells Descendants and ActiveDescendants
    // apart below.
    off.setActive(false);
    Recorder& r1 = root.add<Recorder>(journal, "r1");
    Scripted& s1 = mid.add<Scripted>();
    Recorder& r2 = off.add<Recorder>(journal, "r2");
    Recorder& r3 = leaf.add<Recorder>(journal, "r3");
    Recorder& r4 = leaf.add<Recorder>(journal, "r4");

    EXPECT_EQ(leaf.attachment<Recorder>(), &r3);
    EXPECT_EQ(leaf.attachments<Recorder>(), (std::vector<Recorder*>{&r3, &r4}));
    EXPECT_EQ(mid.attachment<Recorder>(), nullptr);
    EXPECT_EQ(mid.attachment<Behaviour>(), &s1);
    EXPECT_EQ(mid.attachment<Recorder>(Search::Ancestors), &r1);
    // The ancestor search starts at the node itself, so r3 is found before r1 on Root is reached.
    EXPECT_EQ(leaf.attachment<Recorder>(Search::Ancestors), &r3);
    EXPECT_EQ(root.attachments<Recorder>(Search::Descendants),
              (std::vector<Recorder*>{&r1, &r2, &r3, &r4}));
    EXPECT_EQ(root.attachments<Recorder>(Search::ActiveDescendants),
              (std::vector<Recorder*>{&r1, &r3, &r4}));
    // An inactive starting node yields nothing, even though r2 is attached to it.
    EXPECT_EQ(off.attachment<Recorder>(Search::ActiveDescendants), nullptr);
    // By host type, as scripts ask: every test behaviour reads as a Behaviour.
    EXPECT_EQ(mid.attachmentsOfType(Behaviour::staticType(), Search::Descendants).size(), 4u);
    EXPECT_EQ(mid.attachmentOfType(Node::staticType()), nullptr);
}

TEST_F(WorldTest, AnAttachmentIsAddedOnceAndNotToADestroyedNode) {
    Node& a = node("A");
    Ref<Scripted> s = make<Scripted>();
    a.addAttachment(s);
    EXPECT_EQ(s->node(), &a);
    // s already belongs to A, and an attachment has one node for good, so this is an invalid
    // argument rather than a move.
    EXPECT_THROW(node("B").addAttachment(s), std::invalid_argument);
    Ref<Node> held(&a);
    world.destroy(a);
    engine.runFrames(1, 0.1);
    // The attachment ends with its node; s only keeps the object readable.
    EXPECT_FALSE(s->alive());
    EXPECT_THROW(held->addAttachment(make<Scripted>()), HostError);
    EXPECT_THROW(world.create("C", held.get()), HostError);
}

TEST_F(WorldTest, PointsTurnBetweenLocalAndWorldSpace) {
    Node& parent = node("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEuler({0, 0, 90});
    parent.setLocalScale({2, 2, 2});
    Node& child = node("Child", &parent);
    child.setLocalPosition({1, 0, 0});
    // Scaled to 2, turned a quarter about z, moved by 10 on x.
    expectNear(child.worldPosition(), {10, 2, 0});
    // Scale gives (0, 2, 0), the quarter turn (-2, 0, 0), and the move by 10 (8, 0, 0). The way
    // back undoes these in reverse order.
    expectNear(parent.localToWorld({0, 1, 0}), {8, 0, 0});
    expectNear(parent.worldToLocal({8, 0, 0}), {0, 1, 0});
    expectNear(child.worldToLocal(child.worldPosition()), {0, 0, 0});
    // Less the parent's position this is (0, 4, 0), turned back (4, 0, 0), and halved (2, 0, 0).
    child.setWorldPosition({10, 4, 0});
    expectNear(child.localPosition(), {2, 0, 0});
    // An axis scaled by 0 maps back to 0 instead of infinity.
    parent.setLocalScale({0, 1, 1});
    // Less the position this is (1, 1, 0), turned back (1, -1, 0); x then meets the scale of 0 and
    // y the scale of 1.
    const Float3 back = parent.worldToLocal({11, 1, 0});
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_NEAR(back.y, -1.0f, 1e-5);
}

TEST_F(WorldTest, EulerAnglesTurnAboutZThenXThenY) {
    Node& n = node("N");
    // The result depends on the order: with y first, the up vector would stay put and x would then
    // take it to z.
    n.setLocalEuler({90, 90, 0});
    // x first turns y up to z, then y turns z to x.
    expectNear(n.localToWorld({0, 1, 0}), {1, 0, 0});
    n.setLocalEuler({0, 90, 90});
    // z turns x to y first; y leaves it.
    expectNear(n.localToWorld({1, 0, 0}), {0, 1, 0});
}

TEST_F(WorldTest, ReparentingKeepsTheWorldTransformWhenAskedTo) {
    Node& from = node("From");
    from.setLocalPosition({5, 5, 0});
    Node& to = node("To");
    to.setLocalPosition({1, 2, 3});
    to.setLocalEuler({0, 0, 90});
    to.setLocalScale({2, 2, 2});
    Node& n = node("N", &from);
    n.setLocalPosition({1, 0, 0});
    n.setLocalEuler({0, 0, 45});
    const Float3 before = n.worldPosition();
    // The world turn of 45 less the new parent's 90 is -45, read back as 315. The world scale of 1
    // under a parent scaled by 2 becomes 0.5.
    n.setParent(&to, true);
    expectNear(n.worldPosition(), before);
    expectNear(n.localEuler(), {0, 0, 315});
    expectNear(n.localScale(), {0.5f, 0.5f, 0.5f});
    // Without keepWorld the local values stay.
    n.setParent(&from);
    expectNear(n.localEuler(), {0, 0, 315});
    // This is the local position computed for the move under To. It now counts from From, so the
    // world position has changed.
    expectNear(n.localPosition(), to.worldToLocal(before));
}

TEST_F(WorldTest, AKeptRootLeavesItsSceneAndAChildKeepsItsRoot) {
    Node& root = node("Root");
    Node& child = node("Child", &root);
    // Keeping a child moves its whole tree, root included, which empties the start scene of roots.
    world.keepAcrossScenes(child);
    EXPECT_EQ(root.scene(), kKeptScene);
    EXPECT_EQ(child.scene(), kKeptScene);
    EXPECT_TRUE(world.rootsOf(kStartScene).empty());
}

}  // namespace
}  // namespace zoka::engine
