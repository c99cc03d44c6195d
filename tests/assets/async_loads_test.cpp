// Asynchronous actor and effect loads, stepped frame by frame.

#include "tests/assets/asset_fixture.h"

#include "engine/resources.h"
#include "shell/global_data.h"

namespace zoka {
namespace {

using Kind = ResourceManager::AssetKind;
using engine::Node;
using test::FakeLayer;
using test::FakeScript;

// The tests here start a load, step the engine and then read what the callback recorded in
// `script`. The base fixture has already reset and initialised `ResourceManager` when this
// constructor runs, so the templates added here are seen by the loads of the test body.
class AsyncLoadsTest : public test::AssetTest {
protected:
    AsyncLoadsTest() {
        addTemplate("Actor/Hero");
        // A character whose template carries its own layering component.
        engine.templates().add("Actor/Layered", [](Node& root) { root.add<FakeLayer>(); });
        // The script sits on its own node, apart from `parent`, so a test can destroy `parent` and
        // still read `script->calls`.
        Node& host = engine.world().create("script");
        script = &host.add<FakeScript>();
        parent = &engine.world().create("parent");
    }

    // The load gets `list.get()` as it is at the time of the call, so a test that loads twice
    // replaces `list` first. The scale 2 together with the flag `true` shows up in the result as a
    // mirrored x scale of -2.
    void loadActor(std::string_view name, std::int32_t order = ResourceManager::kKeepOrder) {
        ResourceManager::LoadActorAsync(name, parent, {1, 2, 3}, 2.0f, 0.0f, true, order, script,
                                        list.get());
    }
    // Loads with a usable name make no progress between calls of this, so the number of frames is
    // part of what a test checks.
    void frames(int n) { engine.runFrames(n, 0.02); }

    // The result the callback got: the last value it was called with.
    Node* calledBackWith() const {
        // Null covers two cases: the script was not called exactly once, or the last value is no
        // node. A non-null result therefore also proves that there was no second callback, and a
        // test must clear `calls` before it loads again. The one call must carry at least one
        // value, as `back()` on an empty vector is undefined.
        if (script->calls.size() != 1) return nullptr;
        return script->calls[0].values.back().as<Node>();
    }

    // Plain pointers to objects in the test engine's world. The test that goes on loading after it
    // destroyed `parent` passes null from then on.
    FakeScript* script = nullptr;
    Node* parent = nullptr;
    // The first element names the function to call. Values added after it are handed to the
    // callback ahead of the loaded node.
    Ref<List> list = callbackList(u"OnLoaded");
};

// The bundle entry is spelled "hero" and leads to the template "Actor/Layered", while "Actor/Hero"
// exists as a plain template without a layer. Finding a `FakeLayer` on the result thus shows that
// the bundle was used before the plain template, and that the name matched in spite of its case.
TEST_F(AsyncLoadsTest, AnActorFromABundleArrivesOnALaterFrameAndCallsBack) {
    ResourceManager::AddAssetBundle(templateBundle({{"hero", "Actor/Layered"}}), Kind::Actor,
                                    false);
    // The list is now "OnLoaded", 42, so the call arrives with the name "OnLoaded" and the values
    // 42 and the node.
    list->add(Var(std::int32_t{42}));
    loadActor("Hero", 7);
    EXPECT_TRUE(script->calls.empty());
    frames(1);  // the load is served at the end of the frame
    // Serving the load and calling back are separate steps: the first frame serves it, the second
    // makes the call.
    EXPECT_TRUE(script->calls.empty());
    frames(1);
    ASSERT_EQ(script->calls.size(), 1u);
    EXPECT_EQ(script->calls[0].name, u"OnLoaded");
    ASSERT_EQ(script->calls[0].values.size(), 2u);
    EXPECT_EQ(script->calls[0].values[0].asInt32(), 42);
    Node* go = calledBackWith();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->parent(), parent);
    EXPECT_EQ(go->localScale(), (engine::Float3{-2, 2, 1}));
    EXPECT_EQ(go->localPosition(), (engine::Float3{1, 2, 3}));
    ASSERT_TRUE(go->attachment<FakeLayer>());
    EXPECT_EQ(go->attachment<FakeLayer>()->order, 7);
}

TEST_F(AsyncLoadsTest, TheKeepOrderLeavesTheLayerAloneAndAddsNone) {
    loadActor("Layered");
    frames(3);
    ASSERT_NE(calledBackWith(), nullptr);
    // -1 is the value a `FakeLayer` starts with, so the order hook has not changed it.
    EXPECT_EQ(calledBackWith()->attachment<FakeLayer>()->order, -1);
    script->calls.clear();
    list = callbackList(u"OnLoaded");
    loadActor("Hero", 3);
    frames(3);
    ASSERT_NE(calledBackWith(), nullptr);
    // "Hero" has no layer of its own. An explicit order, here 3, applies to a layer that exists
    // and does not make an actor load add one.
    EXPECT_EQ(calledBackWith()->attachment<FakeLayer>(), nullptr);
}

TEST_F(AsyncLoadsTest, ADestroyedParentEndsTheLoadSilently) {
    loadActor("Hero");
    // The parent goes after the load was requested but before a frame has run, so the load has to
    // notice it while it is under way.
    engine.world().destroy(*parent);
    frames(4);
    EXPECT_TRUE(script->calls.empty());
    // A load that carried on would have left an instance without its parent in the world, even
    // with no callback made.
    EXPECT_EQ(engine.world().find("Hero"), nullptr);
}

TEST_F(AsyncLoadsTest, NoTemplateOrNoNameCallsBackWithNull) {
    loadActor("Nobody");
    frames(4);
    ASSERT_EQ(script->calls.size(), 1u);
    EXPECT_TRUE(script->calls[0].values.back().isNone());
    EXPECT_TRUE(logged(engine::LogSeverity::Error, "can't LoadActorNobody"));
    // An empty name and "0" both count as no name. The callback then comes inside the load call
    // itself, which is why no frame is run before the check.
    for (const char* name : {"", "0"}) {
        script->calls.clear();
        list = callbackList(u"OnLoaded");
        loadActor(name);  // at once, without a frame
        ASSERT_EQ(script->calls.size(), 1u) << name;
        EXPECT_TRUE(script->calls[0].values.back().isNone());
    }
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "LoadEffect:fileName is null"));
}

TEST_F(AsyncLoadsTest, WithoutACallbackNothingIsCalled) {
    ResourceManager::LoadActorAsync("Hero", parent, {}, 1.0f, 0.0f, false,
                                    ResourceManager::kKeepOrder, script, nullptr);
    frames(4);
    EXPECT_TRUE(script->calls.empty());
    // The null list drops the callback, not the load: the instance is still created.
    EXPECT_NE(engine.world().find("Hero"), nullptr);
}

TEST_F(AsyncLoadsTest, PartnerIdsMapToDrawings) {
    test::TempDir dir;
    // The folder must be in scope before `loadCsv` runs, because the table is read from it.
    engine::BuiltInResources resources(dir.path());
    engine::ScopedBuiltInResources scope(resources);
    test::ClientFolders::writeText(dir.path() / "CSV/ST_Char.csv",
                                   "id,drawing\n5,Five\n20005,Big\n10000,Ten\n6,Sk.P.P\n");
    Main::globalData()->loadCsv(u"ST_Char", u"id");
    for (const char* t : {"Actor/Five", "Actor/Big", "Actor/Ten", "Actor/Sk_1.P_1.P"})
        addTemplate(t);
    struct Row {
        std::int32_t id;
        bool isSkin;
        std::string drawing;
    };
    // 10005 has no row of its own and takes the drawing of row 5, while 20005 and 10000 have rows
    // and use them as they are. For a skin, "_1" goes in before the first and the second dot, so
    // "Sk.P.P" becomes "Sk_1.P_1.P".
    for (const Row& r : {Row{10005, false, "Five"}, Row{20005, false, "Big"},
                         Row{10000, false, "Ten"}, Row{6, true, "Sk_1.P_1.P"}}) {
        script->calls.clear();
        list = callbackList(u"OnLoaded");
        ResourceManager::LoadActorAsyncById(r.id, parent, {}, r.isSkin, 1.0f, 0.0f, false,
                                            ResourceManager::kKeepOrder, script, list.get());
        frames(3);
        Node* go = calledBackWith();
        ASSERT_NE(go, nullptr) << r.id;
        // For a drawing without a slash `rfind` gives `npos`, and adding 1 wraps to 0, so the
        // whole text is compared.
        EXPECT_EQ(go->name(), r.drawing.substr(r.drawing.rfind('/') + 1)) << r.id;
    }
}

TEST_F(AsyncLoadsTest, AnEffectHoldsAPlaceholderThenOnlyItsInstance) {
    addTemplate("Effect/skill-eff/Spark");
    Ref<List> gos = List::makeArrayList();
    gos->add(Var(Ref<Node>(parent)));  // something the caller held before
    ResourceManager::LoadEffectAsync(gos.get(), "Spark", parent, {}, 1.0f, 0.0f, false, script,
                                     list.get());
    ASSERT_EQ(gos->size(), 2u);
    // The empty placeholder is appended at once, so the caller can tell from the list that a load
    // is pending.
    EXPECT_TRUE(gos->at(1).isNone());
    frames(4);
    // The finished load replaces the whole content of the list: the parent put in earlier is gone
    // as well as the placeholder.
    ASSERT_EQ(gos->size(), 1u);
    Node* go = gos->at(0).as<Node>();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Spark");
    // The template has no layer, so this one came through the `addSkeletonLayer` hook. Effects get
    // a layer added where actors do not.
    EXPECT_TRUE(go->attachment<FakeLayer>());
    // The callback comes with the list unchanged.
    ASSERT_EQ(script->calls.size(), 1u);
    // Unlike an actor, an effect is not passed to the callback; the script has to take it from
    // `gos`.
    EXPECT_TRUE(script->calls[0].values.empty());
}

TEST_F(AsyncLoadsTest, AFailedEffectEmptiesItsListWithoutCallingBack) {
    // Only the synchronous loader searches this folder.
    addTemplate("Effect/choubaobao/Rare");
    Ref<List> gos = List::makeArrayList();
    ResourceManager::LoadEffectAsync(gos.get(), "Rare", parent, {}, 1.0f, 0.0f, false, script,
                                     list.get());
    frames(8);
    // Failure is visible to the caller as an empty list, since the placeholder is removed and no
    // callback follows.
    EXPECT_EQ(gos->size(), 0u);
    EXPECT_TRUE(script->calls.empty());
    // A destroyed parent, too.
    addTemplate("Effect/Spark");
    ResourceManager::LoadEffectAsync(gos.get(), "Spark", parent, {}, 1.0f, 0.0f, false, script,
                                     list.get());
    engine.world().destroy(*parent);
    frames(4);
    EXPECT_EQ(gos->size(), 0u);
    EXPECT_TRUE(script->calls.empty());
    // No name: nothing at all.
    ResourceManager::LoadEffectAsync(gos.get(), "0", nullptr, {}, 1.0f, 0.0f, false, script,
                                     list.get());
    // Checked without running a frame: with no name not even a placeholder is added, and the null
    // parent does not matter.
    EXPECT_EQ(gos->size(), 0u);
}

}  // namespace
}  // namespace zoka
