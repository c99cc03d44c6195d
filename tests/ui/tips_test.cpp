// Floating texts and tips on templates of their own: the background
// heights, the lifetimes, and the objects refused without their parts.

#include <gtest/gtest.h>

#include <climits>

#include "engine/animation.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialogs.h"
#include "ui/tips.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;
using engine::ui::Label;
using engine::ui::TextureWidget;

// The event, if one is named, is placed at the clip's full length, so it fires when the clip
// reaches its end.
Ref<engine::AnimClip> clip(const std::string& name, float length, const char* endEvent = nullptr) {
    auto c = make<engine::AnimClip>(name, length);
    if (endEvent) c->addEvent({length, endEvent, {}});
    return c;
}

class Tips : public test::UiFixture {
protected:
    // Registers small templates under the paths that the NewInstance functions load, with just the
    // parts they look for. A test may register a path again to take parts away.
    Tips() {
        engine.templates().add("Prefab/UI/OneTipsBox", [](Node& root) {
            engine::World& w = *root.world();
            OneTipsBox& tip = root.add<OneTipsBox>();
            Label& label = w.create("Label", &root).add<Label>();
            // The size of 16 sets the height of a line, and the width of 1000 is ample for the
            // short texts here, so lines break just at the newlines.
            label.setFontSize(16);
            label.setWidth(1000);
            tip.labelTips = Ref<Label>(&label);
            tip.bg = Ref<Node>(&w.create("Bg", &root));
            tip.bg->add<TextureWidget>();
            tip.bg2 = Ref<Node>(&w.create("Bg2", &root));
            tip.bg2->add<TextureWidget>();
        });
        engine.templates().add("Prefab/UI/OneTipsTop", [](Node& root) {
            OneTipsTop& tip = root.add<OneTipsTop>();
            tip.labelTips = Ref<Label>(&root.world()->create("Label", &root).add<Label>());
            // The clip has the name of the tip's own type and lasts 0.5 seconds, the time the top
            // tip's test is built around.
            root.add<engine::ClipPlayer>().addClip(clip("OneTipsTop", 0.5f));
        });
        engine.templates().add("Prefab/UI/OneShowText", [](Node& root) {
            OneShowText& text = root.add<OneShowText>();
            text.Text = Ref<Label>(&root.world()->create("Text", &root).add<Label>());
            auto& player = root.add<engine::ClipPlayer>();
            // Keeps the player from starting by itself, so a playing clip was started by
            // NewInstance under the name passed to it.
            player.playAutomatically = false;
            player.addClip(clip("Rise", 0.3f, "OnAniEnd"));
        });
        parent = node("Parent");
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.severity == engine::LogSeverity::Warning) out.push_back(e.text);
        return out;
    }
    // Looks for a warning that begins with the text followed by " at ". The separator keeps a
    // longer message with the same beginning from matching, and what comes after it is ignored.
    bool warned(const std::string& text) const {
        for (const std::string& w : warnings())
            if (w.rfind(text + " at ", 0) == 0) return true;
        return false;
    }
    // The node must carry a texture widget, as both backgrounds in the template do.
    static std::int32_t bgHeight(const Ref<Node>& bg) {
        return bg->attachment<TextureWidget>()->height();
    }
    Ref<Node> parent;
};

TEST_F(Tips, BackgroundsGrowThirtyForEachLineBeyondTwo) {
    struct Case {
        std::int32_t printed, fontSize, height;
    };
    // The height is 96 plus 30 for each line above two, with the lines taken as printed /
    // fontSize, fractions included, and the result cut to an integer. So 56 / 16 = 3.5 gives 96 +
    // 45 = 141, and 33 / 16 = 2.0625 gives 97.875, cut to 97. In the last row the ratio is held at
    // 65536, which leaves 65534 lines above two.
    const Case cases[] = {
        {0, 16, 96},
        {16, 16, 96},
        {32, 16, 96},
        {48, 16, 126},
        {56, 16, 141},
        {33, 16, 97},
        {47, 16, 124},
        {-50, 16, 96},
        // A size of 0 or less counts as 96.
        {192, 0, 96},
        {288, 0, 126},
        {288, -4, 126},
        // The ratio is held, so the height stays an integer.
        {INT_MAX, 1, 96 + 30 * 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.printed) + "/" + std::to_string(c.fontSize));
        EXPECT_EQ(OneTipsBox::backgroundHeight(c.printed, c.fontSize), c.height);
    }
}

TEST_F(Tips, ATipBoxSizesItsBackgroundsByItsLinesAndGoesAfterItsTime) {
    OneTipsBox* tip = OneTipsBox::NewInstance(parent.get(), u"MSG_HELLO\na\nb\nc");
    ASSERT_NE(tip, nullptr);
    // Held separately because the tip goes away with its node, and the test still has to ask
    // whether that node is alive.
    Ref<Node> go(tip->node());
    EXPECT_EQ(go->parent(), parent.get());
    EXPECT_EQ(go->localPosition(), (Float3{0, 0, 0}));
    // The text rule reads the whole text as its key: missing, it shows as given.
    EXPECT_EQ(utf16ToUtf8(tip->labelTips->text()), "MSG_HELLO\na\nb\nc");
    // Four lines of 16 print 64 high, so the ratio is 4 and the height 96 + 2 * 30 = 156.
    EXPECT_EQ(bgHeight(tip->bg), 156);
    EXPECT_EQ(bgHeight(tip->bg2), 156);
    OneTipsBox* hello = OneTipsBox::NewInstance(parent.get(), u"MSG_HELLO");
    EXPECT_EQ(utf16ToUtf8(hello->labelTips->text()), "Hello");
    EXPECT_EQ(bgHeight(hello->bg), 96);
    // The tip is still there after 30 frames of 0.1, or 3 seconds, and gone by 3.3. The gap leaves
    // room for rounding in the summed frame times.
    engine.runFrames(30, 0.1);
    EXPECT_TRUE(go->alive());
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(go->alive());
}

TEST_F(Tips, ATopTipGoesAfterItsClip) {
    OneTipsTop* tip = OneTipsTop::NewInstance(parent.get(), u"_HELLO");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(utf16ToUtf8(tip->labelTips->text()), "Under");
    Ref<Node> go(tip->node());
    // Checks at 0.4 and 0.7 seconds, on either side of the 0.5 second clip.
    engine.runFrames(4, 0.1);
    EXPECT_TRUE(go->alive());
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(go->alive());
}

TEST_F(Tips, AFloatingTextPlaysItsClipAndGoesAtItsEnd) {
    OneShowText* text =
        OneShowText::NewInstance(parent.get(), Float3{1, 2, 3}, u"MSG_HELLO", "Rise");
    ASSERT_NE(text, nullptr);
    Ref<Node> go(text->node());
    EXPECT_EQ(go->localPosition(), (Float3{1, 2, 3}));
    // No text rule for floating texts.
    EXPECT_EQ(utf16ToUtf8(text->Text->text()), "MSG_HELLO");
    EXPECT_TRUE(go->attachment<engine::ClipPlayer>()->isPlaying("Rise"));
    // Checks at 0.2 and 0.5 seconds, around the 0.3 second mark where the clip's OnAniEnd event
    // fires.
    engine.runFrames(2, 0.1);
    EXPECT_TRUE(go->alive());
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(go->alive());
}

TEST_F(Tips, ObjectsWithoutTheirPartsAreRefusedAndDestroyed) {
    // The fixture's template holds just the clip Rise, so this name is the part that is lacking.
    // Each step below removes something more by registering the same path again.
    EXPECT_EQ(OneShowText::NewInstance(parent.get(), {}, u"x", "Missing"), nullptr);
    EXPECT_TRUE(warned("OneShowText:NewInstance faild,not contain ani Missing"));
    engine.templates().add("Prefab/UI/OneShowText", [](Node& root) { root.add<OneShowText>(); });
    EXPECT_EQ(OneShowText::NewInstance(parent.get(), {}, u"x", "Rise"), nullptr);
    EXPECT_TRUE(warned("OneShowText:NewInstance faild,animation == null"));
    engine.templates().add("Prefab/UI/OneShowText", [](Node&) {});
    EXPECT_EQ(OneShowText::NewInstance(parent.get(), {}, u"x", "Rise"), nullptr);
    EXPECT_TRUE(warned("OneShowText:NewInstance faild,create faild"));
    engine.templates().add("Prefab/UI/OneTipsBox", [](Node&) {});
    EXPECT_EQ(OneTipsBox::NewInstance(parent.get(), u"x"), nullptr);
    EXPECT_TRUE(warned("OneTipsBox==null"));
    engine.templates().add("Prefab/UI/OneTipsTop", [](Node&) {});
    EXPECT_EQ(OneTipsTop::NewInstance(parent.get(), u"x"), nullptr);
    EXPECT_TRUE(warned("OneTipsTop==null"));
    // One object for each of the five refusals is still attached here, because destruction waits
    // for the next frame.
    EXPECT_EQ(parent->children().size(), 5u);
    frame();
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(Tips, MainsTipsAreTheseTips) {
    ui::installDialogs();
    // Main's tips are attached to the node with this name, so it has to exist before the call.
    Ref<Node> root = node("MainCenterRoot");
    Main::ShowTips(u"MSG_HELLO");
    ASSERT_EQ(root->children().size(), 1u);
    const auto* tip = root->children()[0]->attachment<OneTipsBox>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(utf16ToUtf8(tip->labelTips->text()), "Hello");
    // After 1.1 seconds the first tip is still within its 3 seconds, so the top tip becomes the
    // second child, at index 1.
    engine.runFrames(11, 0.1);
    Main::ShowTopTips(u"top");
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_NE(root->children()[1]->attachment<OneTipsTop>(), nullptr);
}

}  // namespace
}  // namespace zoka
