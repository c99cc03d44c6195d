// 2D contacts without a solver: which nodes meet, and whether their
// behaviours get a collision or a trigger; and colliders and bodies as data.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;

class Contacts : public ::testing::Test {
protected:
    Contacts() {
        a.add<Recorder>(journal, "A");
        b.add<Recorder>(journal, "B");
        journal.take();
    }

    Journal journal;
    Engine engine;
    Node& a = engine.world().create("A");
    Node& b = engine.world().create("B");
};

TEST_F(Contacts, BothNodesGetTheContactThatTheirCollidersMake) {
    struct Case {
        const char* name;
        bool colliderA, colliderB, bodyA, bodyB, triggerA, triggerB;
        ContactKind kind;
        Lines lines;
    };
    // clang-format off
    const Case cases[] = {
        {"bodies and solid colliders", true, true, true, true, false, false, ContactKind::Collision,
         {"A:contact", "B:contact"}},
        {"one body is enough", true, true, false, true, false, false, ContactKind::Collision,
         {"A:contact", "B:contact"}},
        {"a trigger on either side", true, true, true, false, false, true, ContactKind::Trigger,
         {"A:trigger", "B:trigger"}},
        {"no body", true, true, false, false, false, false, ContactKind::None, {}},
        {"a side without collider", true, false, true, true, false, false, ContactKind::None, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;  // before the engine, whose end still writes to it
        Engine e;
        Node& x = e.world().create("X");
        Node& y = e.world().create("Y");
        x.add<Recorder>(j, "A");
        y.add<Recorder>(j, "B");
        if (c.colliderA) x.add<BoxCollider2>().isTrigger = c.triggerA;
        if (c.colliderB) y.add<CircleCollider2>().isTrigger = c.triggerB;
        if (c.bodyA) x.add<Body2>();
        if (c.bodyB) y.add<Body2>();
        j.take();
        EXPECT_EQ(Physics2::touch(x, y), c.kind);
        EXPECT_EQ(j.take(), c.lines);
    }
}

TEST_F(Contacts, ABodyAboveTheColliderCountsAndAnUnsimulatedOneDoesNot) {
    Node& parent = engine.world().create("Parent");
    a.setParent(&parent);
    Body2& body = parent.add<Body2>();
    a.add<BoxCollider2>();
    b.add<BoxCollider2>();
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::Collision);
    EXPECT_EQ(journal.take(), (Lines{"A:contact", "B:contact"}));
    body.simulated = false;
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(Contacts, ADisabledColliderOrAnInactiveNodeMakesNoContact) {
    a.add<Body2>();
    BoxCollider2& ca = a.add<BoxCollider2>();
    b.add<BoxCollider2>();
    ca.setEnabled(false);
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    ca.setEnabled(true);
    b.setActive(false);
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    journal.take();  // b's disable hook
    b.setActive(true);
    journal.take();
    EXPECT_EQ(Physics2::touch(b, a), ContactKind::Collision);
    EXPECT_EQ(journal.take(), (Lines{"B:contact", "A:contact"}));
}

TEST_F(Contacts, ARemoved3DBodyIsGoneAfterTheFrame) {
    const Ref<Body3> body(&a.add<Body3>());
    a.add<BoxCollider3>().isTrigger = true;
    body->isKinematic = true;
    engine.world().destroy(*body);
    EXPECT_NE(a.attachment<Body3>(), nullptr);  // until the frame's destructions
    engine.runFrames(1, 0.1);
    EXPECT_EQ(a.attachment<Body3>(), nullptr);
    EXPECT_FALSE(body->alive());
    ASSERT_NE(a.attachment<BoxCollider3>(), nullptr);
    EXPECT_TRUE(a.attachment<BoxCollider3>()->isTrigger);
}

}  // namespace
}  // namespace zoka::engine
