// The helpers for scripts that reach the engine: Main's movie, positions,
// pop-up tweens, pointer and permissions, the markup stripping, and the
// store's random numbers and number sprites.

#include <gtest/gtest.h>

#include <cmath>

#include "core/exception.h"
#include "engine/input.h"
#include "engine/random_source.h"
#include "engine/screen.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"
#include "shell/global_data.h"
#include "tests/shell/main_in_frame.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;

// Compares each axis with a tolerance of 1e-4, for values that have gone through rotation and
// scaling in float.
void expectNear(const Float3& a, const Float3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Adds to the shared frame set-up a reset of the screen and pointer. It sits in the destructor, so
// it also runs after a failed ASSERT.
class MainEngineHelpers : public ::testing::Test, public test::MainInFrame {
protected:
    ~MainEngineHelpers() override {
        // The screen and the pointer are process-wide.
        engine::screen() = engine::Screen();
        engine::input().setPointerPosition(engine::Vector2(0, 0));
    }
};

TEST_F(MainEngineHelpers, AMovieIsTheFileWithItsEndingOnBlackCancelledByATouch) {
    // The request list may already hold entries from elsewhere in the process, so the test counts
    // from here.
    const std::size_t before = engine::screen().movieRequests().size();
    Main::PlayMovie(u"Opening");
    const auto& movies = engine::screen().movieRequests();
    ASSERT_EQ(movies.size(), before + 1);
    EXPECT_EQ(movies.back().path, u"Opening.mp4");
    EXPECT_EQ(movies.back().background, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(movies.back().mode, engine::MovieControlMode::CancelOnInput);
}

TEST_F(MainEngineHelpers, AConvertedPositionPutsTheTargetWhereTheSourceIs) {
    Ref<Node> a = node("a");
    a->setLocalPosition({10, 20, 0});
    a->setLocalEuler({0, 0, 90});
    a->setLocalScale({2, 2, 1});
    Ref<Node> from = node("from", a.get());
    from->setLocalPosition({3, 4, 5});
    Ref<Node> b = node("b");
    b->setLocalPosition({-7, 1, 2});
    // The uneven scale of "b" makes a plain difference of positions wrong: to put "to" at world x
    // 1 takes a local x of (1 + 7) / 0.5 = 16.
    b->setLocalScale({0.5f, 4, 1});
    Ref<Node> to = node("to", b.get());
    Ref<Node> root = node("root");
    root->setLocalPosition({1, 2, 3});

    struct Row {
        Node* from;
        Node* to;
    };
    // Each row really moves its target, so the rows depend on their order: by the third, "root"
    // has left {1, 2, 3} and stands where "from" is. The last row leaves it on "a".
    for (const Row& r : {Row{from.get(), to.get()}, Row{from.get(), root.get()},
                         Row{root.get(), to.get()}, Row{a.get(), root.get()}}) {
        SCOPED_TRACE(r.from->name() + " to " + r.to->name());
        const Float3 p = Main::ConvertPosition(*r.from, *r.to);
        r.to->setLocalPosition(p);
        expectNear(r.to->worldPosition(), r.from->worldPosition());
    }
    // Roots: the local position itself.
    expectNear(Main::ConvertPosition(*a, *root), {10, 20, 0});

    engine.world().destroy(*b);
    engine.runFrames(1, 0.0);
    try {
        Main::ConvertPosition(*from, *b);
        FAIL() << "a destroyed object converted";
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(ErrorKind::NullReference));
    }
}

TEST_F(MainEngineHelpers, PopScaleGrowsPastFullSizeThenSettles) {
    Ref<Node> go = node("popup");
    Main::PopScale(*go, 0.2f, 0.1f);
    const auto tweens = go->attachments<engine::ui::ScaleTween>();
    // Both tweens are attached at once; the second waits for exactly the first one's duration, so
    // they run one after the other on the same scale.
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_EQ(tweens[0]->method, engine::ui::Tween::Method::EaseIn);
    EXPECT_FLOAT_EQ(tweens[0]->duration, 0.2f);
    EXPECT_FLOAT_EQ(tweens[0]->delay, 0.0f);
    EXPECT_EQ(tweens[1]->method, engine::ui::Tween::Method::EaseOut);
    EXPECT_FLOAT_EQ(tweens[1]->duration, 0.1f);
    EXPECT_FLOAT_EQ(tweens[1]->delay, 0.2f);
    // Reset at once to its small start.
    expectNear(go->localScale(), {0.1f, 0.1f, 1});

    // Frames of 0.05 s, on unscaled time: it stands still for no tween.
    engine.clock().setTimeScale(0.0);
    float largest = 0;
    // 12 frames make 0.6 s, twice the 0.3 s needed. The peak of 1.1 comes at 0.2 s, which is the
    // end of the fourth frame, so the sampling meets it.
    for (int f = 0; f < 12; ++f) {
        engine.runFrames(1, 0.05);
        largest = std::max(largest, go->localScale().x);
    }
    EXPECT_NEAR(largest, 1.1f, 1e-4f);
    expectNear(go->localScale(), {1, 1, 1});
    EXPECT_FALSE(tweens[0]->enabled());
    EXPECT_FALSE(tweens[1]->enabled());
}

TEST_F(MainEngineHelpers, ThePointerIsMeasuredFromTheCentreInDesignUnits) {
    struct Row {
        std::int32_t width, height;
        float x, y;
        float designX, designY;
    };
    // At 1920 × 1080 the scale is 1.5: (1152 - 960) / 1.5 = 128 and (432 - 540) / 1.5 = -72. At
    // 1281 × 721 the centre is the whole-number half, 640 and 360, so the pointer there reads 0
    // and not a fraction.
    for (const Row& r : {Row{1280, 720, 640, 360, 0, 0}, Row{1920, 1080, 1152, 432, 128, -72},
                         Row{1281, 721, 640, 360, 0, 0}, Row{640, 360, 0, 360, -640, 360}}) {
        SCOPED_TRACE(r.width);
        engine::screen().setSize(r.width, r.height);
        engine::input().setPointerPosition(engine::Vector2(r.x, r.y));
        engine.runFrames(1, 0.0);
        EXPECT_FLOAT_EQ(Main::GetMouseX(), r.designX);
        EXPECT_FLOAT_EQ(Main::sScaleX, static_cast<float>(r.width) / 1280.0f);
        EXPECT_FLOAT_EQ(Main::GetMouseY(), r.designY);
        EXPECT_FLOAT_EQ(Main::sScaleY, static_cast<float>(r.height) / 720.0f);
    }
}

TEST_F(MainEngineHelpers, APermissionIsAuthorisedOnceTheUserGrantedIt) {
    engine.permissions().setAnswer("android.permission.CAMERA",
                                   engine::Permissions::Answer::Granted);
    engine.permissions().setAnswer("android.permission.RECORD_AUDIO",
                                   engine::Permissions::Answer::Denied);
    // The answer is prepared, but nothing is authorised before the request has been made.
    EXPECT_FALSE(Main::HasUserAuthorizedPermission(u"android.permission.CAMERA"));
    Main::RequestUserPermission(u"android.permission.CAMERA");
    Main::RequestUserPermission(u"android.permission.RECORD_AUDIO");
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(Main::HasUserAuthorizedPermission(u"android.permission.CAMERA"));
    EXPECT_FALSE(Main::HasUserAuthorizedPermission(u"android.permission.RECORD_AUDIO"));
    // Nobody listens for the answers, and nothing says so.
    EXPECT_TRUE(errors().empty());
}

TEST(MainTexts, StripSymbolsRemovesOnlyTheToolkitsColourSymbols) {
    struct Row {
        std::u16string_view text, stripped;
    };
    // A colour symbol is six hex digits in brackets, or [-]. Other brackets, such as [b], [12] or
    // a lone one at the end, stay as text.
    for (const Row& r : {Row{u"", u""}, Row{u"[ff0000]red[-] plain", u"red plain"},
                         Row{u"[b]bold[/b] [12] [", u"[b]bold[/b] [12] ["},
                         Row{u"[00FF00][FFFFFF]two[-][-]", u"two"}})
        EXPECT_EQ(Main::StripSymbols(r.text), r.stripped);
}

TEST_F(MainEngineHelpers, RandomRangeDrawsFromTheEnginesSource) {
    engine::randomSource().initState(42);
    // A twin with the same seed has to give the same numbers. The draws alternate between whole
    // and float on both sides, so one extra draw in either would shift everything after it.
    engine::RandomSource same(42);
    for (int i = 0; i < 20; ++i) {
        const std::int32_t n = GlobalData::RandomRange(-3, 4);
        EXPECT_EQ(n, same.range(-3, 4));
        EXPECT_GE(n, -3);
        // The upper bound is left out for whole numbers and allowed for floats.
        EXPECT_LT(n, 4);
        const float f = GlobalData::RandomRange(0.5f, 1.5f);
        EXPECT_EQ(f, same.range(0.5f, 1.5f));
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    // An empty range is no error; it gives its lower bound.
    EXPECT_EQ(GlobalData::RandomRange(7, 7), 7);
}

class NumberSprites : public MainEngineHelpers {
protected:
    NumberSprites() {
        atlas = make<engine::ui::Atlas>();
        // The width tells the character: "3" is 13 wide, and "-", three places before "0", is 7.
        for (char16_t c : std::u16string_view(u"-0123456789"))
            atlas->add(std::u16string(1, c), {10 + (c - u'0'), 20});
        root = node("digits");
        root->setLocalPosition({100, 5, 0});
        // The root's own sprite comes first, then its three children. One of them starts hidden,
        // to show that a used sprite is switched on again.
        sprites.push_back(sprite(*root));
        for (int i = 0; i < 3; ++i) sprites.push_back(sprite(*node("d", root.get())));
        sprites[2]->node()->setActive(false);
    }
    engine::ui::SpriteWidget* sprite(Node& n) {
        auto& s = n.add<engine::ui::SpriteWidget>();
        s.setAtlas(atlas);
        return &s;
    }

    Ref<engine::ui::Atlas> atlas;
    Ref<Node> root;
    std::vector<engine::ui::SpriteWidget*> sprites;
};

TEST_F(NumberSprites, EachDigitShowsOnItsSpriteAndTheSpareOnesHide) {
    GlobalData::ShowNumberSprites(*root, 305, 10);
    const char16_t* names[] = {u"3", u"0", u"5"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i]->spriteName(), names[i]);
        EXPECT_EQ(sprites[i]->width(), 10 + (names[i][0] - u'0'));
        EXPECT_EQ(sprites[i]->height(), 20);
        EXPECT_TRUE(sprites[i]->node()->activeOwn());
    }
    EXPECT_FALSE(sprites[3]->node()->activeOwn());
    // The root moves by 10 for each sprite left over: four sprites, three digits, so 100 becomes
    // 110.
    EXPECT_FLOAT_EQ(root->localPosition().x, 110);
    // Every call moves it again; more characters than sprites move it back.
    GlobalData::ShowNumberSprites(*root, 305, 10);
    EXPECT_FLOAT_EQ(root->localPosition().x, 120);
    // Six characters on four sprites: "-123" shows, the last two digits find no place, and the
    // shift is (4 - 6) × 10 = -20, from 120 back to 100.
    GlobalData::ShowNumberSprites(*root, -12345, 10);
    EXPECT_EQ(sprites[0]->spriteName(), u"-");
    EXPECT_EQ(sprites[3]->spriteName(), u"3");
    EXPECT_TRUE(sprites[3]->node()->activeOwn());
    EXPECT_FLOAT_EQ(root->localPosition().x, 100);
}

TEST_F(NumberSprites, ADestroyedTransformIsANullReference) {
    engine.world().destroy(*root);
    engine.runFrames(1, 0.0);
    try {
        GlobalData::ShowNumberSprites(*root, 1, 1);
        FAIL() << "a destroyed transform was used";
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(ErrorKind::NullReference));
    }
}

}  // namespace
}  // namespace zoka
