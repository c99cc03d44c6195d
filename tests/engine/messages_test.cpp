// Messages by name, broadcasts, and the application's pause and quit.

#include <gtest/gtest.h>

#include "core/string.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

// The tree is Root with R, below it Child with C1, a Scripted and C2, and below that the inactive
// Off. The node references are initialised from the engine, so they must be declared after it; the
// constructor body then finds all three nodes ready.
class MessagesTest : public ::testing::Test {
protected:
    MessagesTest() {
        root.add<Recorder>(journal, "R");
        child.add<Recorder>(journal, "C1");
        child.add<Scripted>();  // has no handlers
        child.add<Recorder>(journal, "C2");
        // Switched off before its recorder is added, so that behaviour never wakes.
        off.setActive(false);
        off.add<Recorder>(journal, "Off");
        journal.take();
    }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    // Before the engine: routines and hooks still write to it while the
    // engine ends.
    Journal journal;
    Engine engine;
    Node& root = engine.world().create("Root");
    Node& child = engine.world().create("Child", &root);
    Node& off = engine.world().create("Off", &child);
};

TEST_F(MessagesTest, AMessageReachesEveryBehaviourOfTheNodeWithTheHandler) {
    // The result counts the behaviours that have the handler: the Scripted between C1 and C2 is
    // passed over without stopping the delivery.
    EXPECT_EQ(child.send("Ping"), 2);
    EXPECT_EQ(child.send("Echo", Var(String::make(u"hi"))), 2);
    EXPECT_EQ(child.send("Echo"), 2);
    EXPECT_EQ(journal.take(), (Lines{"C1:ping", "C2:ping", "C1:echo hi", "C2:echo hi",
                                     "C1:echo none", "C2:echo none"}));
}

TEST_F(MessagesTest, AnArgumentToAHandlerWithoutParametersIsDropped) {
    EXPECT_EQ(root.send("Ping", Var(3)), 1);
    EXPECT_EQ(journal.take(), (Lines{"R:ping"}));
}

TEST_F(MessagesTest, NoHandlerAndInactiveNodesReachNobody) {
    EXPECT_EQ(child.send("Nothing"), 0);
    // Off does have a behaviour that handles Ping; being inactive is what brings the count to 0.
    EXPECT_EQ(off.send("Ping"), 0);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(MessagesTest, ABroadcastCoversTheActiveHierarchyInTreeOrder) {
    EXPECT_EQ(root.broadcast("Ping"), 3);
    EXPECT_EQ(journal.take(), (Lines{"R:ping", "C1:ping", "C2:ping"}));
    // A broadcast starts at the node it is called on and goes down, so R above it hears nothing.
    EXPECT_EQ(child.broadcast("Echo", Var(String::make(u"x"))), 2);
    EXPECT_EQ(journal.take(), (Lines{"C1:echo x", "C2:echo x"}));
}

TEST_F(MessagesTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    child.attachments<Recorder>()[0]->failIn = "ping";
    // A handler that fails still counts as reached, so the result stays 2.
    EXPECT_EQ(child.send("Ping"), 2);
    EXPECT_EQ(journal.take(), (Lines{"C1:ping", "C2:ping"}));
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "message handler failed: Ping of \"Child\": C1 fails in ping"}};
    EXPECT_EQ(log.entries(), expected);
}

TEST_F(MessagesTest, PauseAndQuitReachEveryBehaviourThatWoke) {
    // The hooks run inside setPaused: no frame is run before the journal is read.
    engine.setPaused(true);
    engine.setPaused(true);  // no change, no hooks
    engine.setPaused(false);
    EXPECT_EQ(journal.take(),
              (Lines{"R:pause", "C1:pause", "C2:pause", "R:resume", "C1:resume", "C2:resume"}));
    root.add<Scripted>().frame = [&](Scripted&) {
        if (engine.clock().frameCount() == 2) engine.quit(3);
    };
    // The frame that asked for the quit ends whole, then the quit hooks run.
    EXPECT_EQ(engine.runFrames(10, 0.1), 2);
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_EQ(engine.exitCode(), 3);
    const Lines lines = journal.take();
    // Only the end matters here: the last two late hooks and the three quit hooks. Off never woke
    // and has no quit line.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines{"C1:late", "C2:late", "R:quit", "C1:quit", "C2:quit"}));
}

}  // namespace
}  // namespace zoka::engine
