// Templates and copies: built once, never live, copied with every attachment
// and with references into the copied tree pointed at the copies.

#include <gtest/gtest.h>

#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

// Holds references to a node and an attachment, as a box's behaviour holds
// its title widget.
class Holder : public Behaviour {
public:
    // The copy still refers to the original's nodes and widget until remapRefs() has run on it.
    Ref<Attachment> clone() const override { return make<Holder>(*this); }
    // A reference to something outside the copied tree comes back from the map unchanged, so
    // "outside" can be passed through it like the others.
    void remapRefs(const CloneMap& map) override {
        title = map.node(title);
        outside = map.node(outside);
        widget = map.map(widget);
    }
    // Records what the title was at the time of waking, which lets a test see whether remapping
    // came before or after it.
    void onWake() override { titleAtWake = title; }

    NodeRef title;
    NodeRef outside;
    Ref<Recorder> widget;
    NodeRef titleAtWake;
};

class TemplatesTest : public ::testing::Test {
protected:
    // The builder is only registered here and runs on the first get(). By then "outsider" exists,
    // as members are set up before the constructor body. The tree has an active child, an inactive
    // child and a reference that leads out of the tree.
    TemplatesTest() {
        engine.templates().add("Prefab/UI/Box", [this](Node& root) {
            ++builds;
            Holder& h = root.add<Holder>();
            Node& title = root.world()->create("Title", &root);
            title.setLocalPosition({1, 2, 3});
            h.title = title.ref();
            h.outside = outsider.ref();
            h.widget = Ref<Recorder>(&title.add<Recorder>(journal, "title"));
            Node& hidden = root.world()->create("Hidden", &root);
            hidden.setActive(false);
            hidden.add<Recorder>(journal, "hidden");
        });
    }

    // Declaration order matters. The engine comes after the journal and the log guard, so it is
    // destroyed before them, while the journal its recorders were given still exists. "world" and
    // "outsider" need the engine to be built first.
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
    World& world = engine.world();
    Node& outsider = world.create("Outsider");
    int builds = 0;
};

// The name "Box" is the last part of the path. A template is active by its own flag but not in the
// tree, which keeps its attachments asleep through the two frames and keeps find() from returning
// its nodes.
TEST_F(TemplatesTest, ATemplateIsBuiltOnceOnFirstUseAndNeverLive) {
    EXPECT_EQ(builds, 0);
    Node* t = engine.templates().get("Prefab/UI/Box");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(engine.templates().get("Prefab/UI/Box"), t);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(t->name(), "Box");
    EXPECT_TRUE(t->isTemplate());
    EXPECT_TRUE(t->activeOwn());
    EXPECT_FALSE(t->activeInTree());
    EXPECT_EQ(t->scene(), kTemplateScene);
    EXPECT_EQ(world.find("Box"), nullptr);
    EXPECT_EQ(world.find("Title"), nullptr);
    engine.runFrames(2, 0.1);
    EXPECT_TRUE(journal.lines.empty());  // never woken
    // An unknown path gives null without an exception, so callers have to check.
    EXPECT_EQ(engine.templates().get("Prefab/UI/None"), nullptr);
    EXPECT_FALSE(engine.templates().has("Prefab/UI/None"));
}

// Wake and enable have already run when instantiate() returns, while start waits for the next
// frame. Whatever the caller changes in between is seen by start.
TEST_F(TemplatesTest, ACopyWakesInsideInstantiateSoTheCallerCanSetItUpBeforeItStarts) {
    Node& copy = world.instantiate(*engine.templates().get("Prefab/UI/Box"));
    EXPECT_EQ(journal.take(), (Lines{"title:wake", "title:enable"}));
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInTree());
    Recorder* title = copy.findChild("Title")->attachment<Recorder>();
    title->failIn = "start";  // set up between wake and start
    engine.runFrames(1, 0.1);
    // The failure in start is logged once and does not stop the recorder, which still gets its
    // frame and late calls.
    EXPECT_EQ(journal.take(), (Lines{"title:start", "title:frame", "title:late"}));
    EXPECT_EQ(log.size(), 1u);
    // The hidden child was copied inactive and has not woken.
    Node* hidden = copy.findChild("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeOwn());
    // Activation wakes the node at once, with no frame in between.
    hidden->setActive(true);
    EXPECT_EQ(journal.take(), (Lines{"hidden:wake", "hidden:enable"}));
}

// The position given to instantiate() replaces that of the copied root. The title keeps its own
// (1, 2, 3), since it is local to its parent.
TEST_F(TemplatesTest, ReferencesIntoTheCopiedTreePointAtTheCopies) {
    Node* t = engine.templates().get("Prefab/UI/Box");
    Node& copy = world.instantiate(*t, {4, 5, 6});
    Holder* h = copy.attachment<Holder>();
    ASSERT_NE(h, nullptr);
    Node* title = copy.findChild("Title");
    EXPECT_EQ(h->title, title->ref());
    EXPECT_EQ(h->titleAtWake, title->ref());  // remapped before the wake
    EXPECT_EQ(h->outside, outsider.ref());
    EXPECT_EQ(h->widget.get(), title->attachment<Recorder>());
    EXPECT_EQ(copy.localPosition(), (Float3{4, 5, 6}));
    EXPECT_EQ(title->localPosition(), (Float3{1, 2, 3}));
    // The template is untouched.
    EXPECT_EQ(t->attachment<Holder>()->title, t->findChild("Title")->ref());
}

// The new copy becomes a child of the node being copied. If the copy's children were taken from
// the list after it was attached there, it would include itself. The original ends with 2 + 1 = 3
// children and the copy with 2.
TEST_F(TemplatesTest, LiveNodesCopyTooAndACopyUnderItsOriginalDoesNotCopyItself) {
    Node& live = world.instantiate(*engine.templates().get("Prefab/UI/Box"));
    // Drops the wake lines of the first copy, so the later check sees those of the inner one
    // alone.
    journal.take();
    Node& inner = world.instantiate(live, &live);
    EXPECT_EQ(inner.parent(), &live);
    EXPECT_EQ(live.children().size(), 3u);  // Title, Hidden and the copy
    EXPECT_EQ(inner.children().size(), 2u);
    EXPECT_EQ(journal.take(), (Lines{"title:wake", "title:enable"}));
}

// The parent is moved and turned by 90 degrees, so local and world values differ. To stand
// unrotated in the world the copy needs a local turn of -90 degrees, which reads back as 270.
TEST_F(TemplatesTest, APositionUnderAParentIsAWorldPositionWithNoRotation) {
    Node& parent = world.create("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEuler({0, 0, 90});
    Node& copy = world.instantiate(*engine.templates().get("Prefab/UI/Box"), {0, 0, -5}, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    const Float3 p = copy.worldPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, -5, 1e-4);
    EXPECT_NEAR(copy.localEuler().z, 270, 1e-3);
}

// The builder throws after it has already made a child. get() catches this, removes the half-built
// tree and returns null, so the node count is as before.
TEST_F(TemplatesTest, AFailingBuilderIsLoggedAndGivesNone) {
    engine.templates().add("Broken", [](Node& root) {
        root.world()->create("Part", &root);
        throw std::runtime_error("no parts");
    });
    const std::size_t before = world.size();
    EXPECT_EQ(engine.templates().get("Broken"), nullptr);
    EXPECT_EQ(world.size(), before);
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "template builder failed: Broken: no parts"}};
    EXPECT_EQ(log.entries(), expected);
}

// Destroying the built tree does not remove its registration. The build count proves the rebuild,
// as a new node could happen to get the old one's address.
TEST_F(TemplatesTest, ADestroyedTemplateIsBuiltAgain) {
    Node* t = engine.templates().get("Prefab/UI/Box");
    world.destroy(*t);
    engine.runFrames(1, 0.1);
    EXPECT_NE(engine.templates().get("Prefab/UI/Box"), nullptr);
    EXPECT_EQ(builds, 2);
}

// A copy whose attachment fails to clone leaves nothing behind.
class Uncopyable : public Behaviour {
public:
    Ref<Attachment> clone() const override { throw std::runtime_error("cannot copy"); }
};

TEST_F(TemplatesTest, AFailedCopyLeavesNothingBehind) {
    Node& original = world.create("Original");
    // The attachment sits on a child, so the failure comes from below the root of the tree being
    // copied.
    world.create("Part", &original).add<Uncopyable>();
    const std::size_t before = world.size();
    // The exception reaches the caller here, unlike a failing template builder, which is logged
    // and gives null.
    EXPECT_THROW(world.instantiate(original), std::runtime_error);
    EXPECT_EQ(world.size(), before);
    EXPECT_EQ(original.children().size(), 1u);
}

}  // namespace
}  // namespace zoka::engine
