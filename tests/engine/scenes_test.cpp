// Scenes: loading in place of the loaded ones, additive loads with their
// operation, unloading by name, and roots kept across loads.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

constexpr double kFrame = 0.1;

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() {
        scenes.add("Login", [this](World& w) {
            Node& root = w.create("LoginUIRoot");
            root.add<Recorder>(journal, "login");
            w.create("Panel", &root).add<Recorder>(journal, "panel");
        });
        scenes.add("MainMenu",
                   [this](World& w) { w.create("MainMenuRoot").add<Recorder>(journal, "menu"); });
    }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
    Scenes& scenes = engine.scenes();
    World& world = engine.world();
};

TEST_F(ScenesTest, ALoadBuildsAtTheEndOfTheFrameAndWakesWhenTheNextBegins) {
    Ref<AsyncOperation> op = scenes.load("Login");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeName(), "Login");
    // Built, not yet woken: the whole scene exists before any of it wakes.
    EXPECT_NE(world.find("Panel"), nullptr);
    EXPECT_TRUE(journal.lines.empty());
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(),
              (Lines{"login:wake", "login:enable", "panel:wake", "panel:enable", "login:start",
                     "panel:start", "login:frame", "panel:frame", "login:late", "panel:late"}));
}

TEST_F(ScenesTest, ALoadReplacesTheLoadedScenesButNotTheKeptRoots) {
    const NodeRef loose = world.create("Loose").ref();  // in the scene the world starts in
    Node& kept = world.create("Main");
    kept.add<Recorder>(journal, "main");
    world.keepAcrossScenes(kept);
    scenes.load("Login");
    engine.runFrames(2, kFrame);
    EXPECT_FALSE(world.alive(loose));
    journal.take();
    scenes.load("MainMenu");
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"main:frame", "login:frame", "panel:frame", "main:late",
                                     "login:late", "panel:late", "login:disable", "login:destroy",
                                     "panel:disable", "panel:destroy"}));
    EXPECT_TRUE(kept.alive());
    EXPECT_EQ(world.find("LoginUIRoot"), nullptr);
    EXPECT_NE(world.find("MainMenuRoot"), nullptr);
    EXPECT_EQ(scenes.loadedNames(), (std::vector<std::string>{"MainMenu"}));
    // New roots go to the active scene.
    EXPECT_EQ(world.create("Later").scene(), scenes.activeScene());
}

TEST_F(ScenesTest, AnAdditiveLoadSitsBesideTheOthersUntilUnloadedByName) {
    scenes.load("Login");
    engine.runFrames(1, kFrame);
    Ref<AsyncOperation> op = scenes.loadAdditive("MainMenu");
    bool completed = false;
    op->onCompleted([&] { completed = true; });
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(completed);
    EXPECT_EQ(scenes.loadedNames(), (std::vector<std::string>{"Login", "MainMenu"}));
    EXPECT_EQ(scenes.activeName(), "Login");
    Ref<AsyncOperation> unload = scenes.unload("Login");
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(world.find("LoginUIRoot"), nullptr);
    EXPECT_NE(world.find("MainMenuRoot"), nullptr);
    EXPECT_EQ(scenes.activeName(), "MainMenu");
}

TEST_F(ScenesTest, ARoutineWaitsForALoadAndResumesTheFrameAfter) {
    Node& host = world.create("Host");
    world.keepAcrossScenes(host);
    Scripted& s = host.add<Scripted>();
    const auto r = [&]() -> Routine {
        co_await scenes.loadAdditive("MainMenu");
        journal.add("loaded @" + std::to_string(engine.clock().frameCount()));
    };
    s.startRoutine(r());
    engine.runFrames(2, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"menu:wake", "menu:enable", "menu:start", "menu:frame",
                                     "loaded @2", "menu:late"}));
}

TEST_F(ScenesTest, RootsMadeWhileAScenePassesLandInTheSceneAfterIt) {
    scenes.add("Leaky", [](World& w) {
        w.create("Leaky").add<Scripted>().destroy = [&w](Scripted&) {
            w.create("Made in destroy");
        };
    });
    scenes.load("Leaky");
    engine.runFrames(2, kFrame);
    scenes.load("MainMenu");
    engine.runFrames(1, kFrame);
    Node* made = world.find("Made in destroy");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->scene(), scenes.activeScene());
    const NodeRef ref = made->ref();
    scenes.load("Login");
    engine.runFrames(1, kFrame);
    EXPECT_FALSE(world.alive(ref));
}

TEST_F(ScenesTest, UnknownScenesAreRefusedClearly) {
    EXPECT_FALSE(scenes.load("Nowhere"));
    EXPECT_FALSE(scenes.loadAdditive("Nowhere"));
    Ref<AsyncOperation> op = scenes.unload("MainMenu");
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(op->isDone());
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "no scene registered as Nowhere"},
        {LogSeverity::Error, "no scene registered as Nowhere"},
        {LogSeverity::Warning, "no loaded scene to unload named MainMenu"},
    };
    EXPECT_EQ(log.entries(), expected);
}

TEST_F(ScenesTest, AFailingBuilderKeepsWhatItMadeAndIsLogged) {
    scenes.add("Broken", [](World& w) {
        w.create("Made");
        throw std::runtime_error("half built");
    });
    Ref<AsyncOperation> op = scenes.load("Broken");
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(world.find("Made"), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "scene builder failed: Broken: half built");
}

}  // namespace
}  // namespace zoka::engine
