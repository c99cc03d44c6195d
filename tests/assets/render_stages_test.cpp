// Off-screen render stages: the lowest free index, the limit of 24, the
// places of the stages, the one particle stage, and indices given back when
// the owner goes, when a stage dies with its scene, when making one fails,
// and never from a stage older than the last reset.

#include "assets/render_stages.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/presentation_messages.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render_stage.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;

class RenderStages : public ::testing::Test {
protected:
    RenderStages() {
        RenderTextureRoot::Reset();
        RenderTextureRoot::registerTemplates(engine.templates(), 64);
        Main::mDestoryDelay.clear();
    }
    ~RenderStages() override {
        RenderTextureRoot::Reset();
        Main::mDestoryDelay.clear();
    }

    Node& owner() { return engine.world().create("owner"); }
    Node& shown() { return engine.world().create("shown"); }
    // The stage that `g` was put on.
    static Node* stageOf(Node& g) { return g.parent() ? g.parent()->parent() : nullptr; }
    // Serves the shell's destroy queue as its late frame would.
    void serveDestroyQueue() {
        for (const auto& d : Main::mDestoryDelay) d.Destory();
        Main::mDestoryDelay.clear();
    }
    bool logged(engine::LogSeverity severity, std::string_view text) const {
        for (const auto& e : log.entries())
            if (e.severity == severity && e.text == text) return true;
        return false;
    }

    engine::CaptureLogSink log;
    engine::ScopedLogSink guard{log};
    engine::Engine engine;
};

TEST_F(RenderStages, StagesTakeTheLowestIndexUpTo24AndStandInARow) {
    std::vector<Node*> owners;
    for (int i = 1; i <= 24; ++i) {
        owners.push_back(&owner());
        Node& g = shown();
        g.setLocalPosition({5, 5, 5});
        g.setLocalScale({2, 2, 2});
        ASSERT_EQ(RenderTextureRoot::NewInstance(owners.back(), &g), i);
        Node* stage = stageOf(g);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(g.parent()->name(), "go");
        EXPECT_EQ(g.localPosition(), (Float3{0, 0, 0}));
        EXPECT_EQ(g.localScale(), (Float3{1, 1, 1}));
        EXPECT_EQ(stage->localScale(), (Float3{0.003125f, 0.003125f, 0.003125f}));
        EXPECT_EQ(stage->attachment<RenderTextureRoot>()->mIndex, i);
        const float x = 10.0f * static_cast<float>(i) + 50.0f;  // 60 for 1, 290 for 24
        EXPECT_EQ(stage->localPosition(), (Float3{x, 10, 0}));
    }
    Node& late = shown();
    EXPECT_EQ(RenderTextureRoot::NewInstance(&owner(), &late), 0);
    EXPECT_TRUE(logged(engine::LogSeverity::Error, assets::msg::kStagesFull));
    EXPECT_EQ(late.parent(), nullptr);  // the caller keeps its object where it was

    // The owner of stage 5 goes: the next late frame frees index 5 and
    // queues the stage's destruction; the next stage gets 5 back.
    engine.world().destroy(*owners[4]);
    engine.runFrames(1, 0.02);  // gone at the end of the frame
    EXPECT_TRUE(RenderTextureRoot::alls.contains(5));
    engine.runFrames(1, 0.02);
    EXPECT_FALSE(RenderTextureRoot::alls.contains(5));
    ASSERT_EQ(Main::mDestoryDelay.size(), 1u);
    EXPECT_EQ(Main::mDestoryDelay[0].go->attachment<RenderTextureRoot>()->mIndex, 5);
    EXPECT_EQ(RenderTextureRoot::NewInstance(&owner(), &shown()), 5);
    serveDestroyQueue();
    engine.runFrames(1, 0.02);
    EXPECT_TRUE(RenderTextureRoot::alls.contains(5));  // the old stage's end gave nothing back
}

TEST_F(RenderStages, AFailedTemplateGivesTheIndexBack) {
    // Stage 1 has no template; stage 2 has one that is no stage.
    engine.templates().add(std::string(RenderTextureRoot::kTemplatePath) + "1",
                           [](Node&) { throw std::runtime_error("no stage 1"); });
    engine.templates().add(std::string(RenderTextureRoot::kTemplatePath) + "2",
                           [](Node& root) { root.world()->create("go", &root); });
    Node& g = shown();
    EXPECT_EQ(RenderTextureRoot::NewInstance(&owner(), &g), 0);
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, assets::msg::kStageLoadFailed));
    EXPECT_TRUE(RenderTextureRoot::alls.empty());
    EXPECT_EQ(RenderTextureRoot::GetFreeIndex(), 1);  // taken by hand, to reach stage 2
    EXPECT_EQ(RenderTextureRoot::NewInstance(&owner(), &g), 0);
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, assets::msg::kStageInstantiateFailed));
    EXPECT_EQ(RenderTextureRoot::alls.size(), 1u);
    EXPECT_EQ(g.parent(), nullptr);
}

TEST_F(RenderStages, AStageDestroyedWithItsSceneGivesItsIndexBack) {
    Node& owner1 = owner();
    Node& g = shown();
    ASSERT_EQ(RenderTextureRoot::NewInstance(&owner1, &g), 1);
    engine.world().destroy(*stageOf(g));
    engine.runFrames(1, 0.02);
    EXPECT_TRUE(RenderTextureRoot::alls.empty());
    Node& g2 = shown();
    EXPECT_EQ(RenderTextureRoot::NewInstance(&owner1, &g2), 1);
    EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(&owner1, &shown()), 1);
    // The scene goes at once, stages and owner alike.
    engine.world().destroyScene(stageOf(g2)->scene());
    EXPECT_TRUE(RenderTextureRoot::alls.empty());
    EXPECT_FALSE(RenderTextureRoot::showingParticle);
    EXPECT_TRUE(Main::mDestoryDelay.empty());
}

TEST_F(RenderStages, AStageFromBeforeAResetLeavesTheNewOwnerOfItsIndexAlone) {
    Node& oldOwner = owner();
    ASSERT_EQ(RenderTextureRoot::NewInstance(&oldOwner, &shown()), 1);
    Node& oldParticleOwner = owner();
    ASSERT_EQ(RenderTextureRoot::NewInstanceParticle(&oldParticleOwner, &shown()), 1);
    RenderTextureRoot::Reset();
    ASSERT_EQ(RenderTextureRoot::NewInstance(&owner(), &shown()), 1);
    ASSERT_EQ(RenderTextureRoot::NewInstanceParticle(&owner(), &shown()), 1);
    engine.world().destroy(oldOwner);
    engine.world().destroy(oldParticleOwner);
    engine.runFrames(2, 0.02);
    EXPECT_EQ(Main::mDestoryDelay.size(), 2u);  // the old stages still go
    EXPECT_TRUE(RenderTextureRoot::alls.contains(1));
    EXPECT_TRUE(RenderTextureRoot::showingParticle);
}

TEST_F(RenderStages, OneParticleStageAtATime) {
    Node& owner1 = owner();
    Node& g = shown();
    ASSERT_EQ(RenderTextureRoot::NewInstanceParticle(&owner1, &g), 1);
    EXPECT_EQ(stageOf(g)->localPosition(), (Float3{-10, 10, 0}));
    EXPECT_EQ(stageOf(g)->attachment<RenderTextureRoot>()->mIndex, 255);
    EXPECT_TRUE(RenderTextureRoot::alls.empty());
    EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(&owner(), &shown()), 0);
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, assets::msg::kOneParticleStage));
    engine.world().destroy(owner1);
    engine.runFrames(2, 0.02);
    EXPECT_FALSE(RenderTextureRoot::showingParticle);
    EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(&owner(), &shown()), 1);
}

TEST_F(RenderStages, TheStageTemplatesRenderIntoTargetsOfTheirOwn) {
    Node& g1 = shown();
    Node& g2 = shown();
    ASSERT_EQ(RenderTextureRoot::NewInstance(&owner(), &g1), 1);
    ASSERT_EQ(RenderTextureRoot::NewInstance(&owner(), &g2), 2);
    auto* cam1 = stageOf(g1)->findChild("Camera")->attachment<engine::ViewCamera>();
    auto* cam2 = stageOf(g2)->findChild("Camera")->attachment<engine::ViewCamera>();
    ASSERT_TRUE(cam1 && cam2 && cam1->target && cam2->target);
    EXPECT_EQ(cam1->target->width(), 64);
    EXPECT_NE(cam1->target.get(), cam2->target.get());
}

}  // namespace
}  // namespace zoka
