// Loading by name: the lookup order over the extra, normal and built-in
// sources, and the placement of instances.

#include "tests/assets/asset_fixture.h"

#include "engine/sound_clip.h"

namespace zoka {
namespace {

using Kind = ResourceManager::AssetKind;
using engine::Float3;
using engine::Node;
using test::FakeLayer;

// The T/ templates are meant to be reached through bundle entries that name their path, while
// Actor/Hero and Actor/hero_b are what an actor lookup finds when no bundle supplies the name. The
// root name of the node that comes back therefore tells which source won.
class LoadingTest : public test::AssetTest {
protected:
    LoadingTest() {
        for (const char* p : {"T/Extra", "T/Extra2", "T/Normal", "Actor/Hero", "Actor/hero_b"})
            addTemplate(p);
    }
};

// One bundle with a single entry. `normal` picks the list it is registered in: true for the normal
// list, false for the extra one. For a text entry `templatePath` holds the text itself.
struct Registration {
    bool normal;
    std::string entry;
    engine::AssetType type;
    std::string templatePath;
};

struct LookupCase {
    const char* what;
    std::vector<Registration> registered;
    std::string asked;
    // The root name of the template found; empty for none.
    std::string found;
};

// The first row registers the normal bundle before the extra one, so the extra one wins by its
// list and not by being first. Names in bundles match whatever their case, as "HERO" finds the
// entry "hero", but built-in names need the exact spelling, so the same "HERO" finds nothing once
// no bundle is registered.
TEST_F(LoadingTest, LookupOrderIsExtraThenNormalThenBuiltIn) {
    using engine::AssetType;
    const std::vector<LookupCase> cases = {
        {"extra before normal",
         {{true, "hero", AssetType::Template, "T/Normal"},
          {false, "hero", AssetType::Template, "T/Extra"}},
         "Hero",
         "Extra"},
        {"earlier registered wins",
         {{false, "hero", AssetType::Template, "T/Extra"},
          {false, "hero", AssetType::Template, "T/Extra2"}},
         "hero",
         "Extra"},
        {"normal before built-in",
         {{true, "hero", AssetType::Template, "T/Normal"}},
         "HERO",
         "Normal"},
        {"built-in takes the name as written", {}, "Hero", "Hero"},
        {"built-in is case-sensitive", {}, "HERO", ""},
        {"a text entry of the name is passed over",
         {{false, "hero", AssetType::Text, "x"}, {true, "hero", AssetType::Template, "T/Normal"}},
         "hero",
         "Normal"},
        {"a bundle without the name is passed over",
         {{false, "other", AssetType::Template, "T/Extra"}},
         "hero_b",
         "hero_b"},
    };
    for (const LookupCase& c : cases) {
        // Each row must begin without the bundles of the row before, or an older extra bundle
        // would answer first.
        reset();
        for (const Registration& r : c.registered) {
            engine::BundleWriter w;
            if (r.type == AssetType::Template)
                w.add(r.entry, r.type, engine::templateEntry(r.templatePath));
            else
                w.addText(r.entry, r.templatePath);
            ResourceManager::AddAssetBundle(engine::Bundle::openBytes(w.bytes()), Kind::Actor,
                                            r.normal);
        }
        // Asking for the Node type is what lets the lookup pass over a text entry of the right
        // name and go on to the next source.
        Ref<Node> t =
            refCast<Node>(ResourceManager::Load(c.asked, Kind::Actor, Node::staticType()));
        // A missing template reads as an empty name, so rows that expect nothing need no branch of
        // their own.
        EXPECT_EQ(t ? t->name() : "", c.found) << c.what;
    }
}

TEST_F(LoadingTest, SingleBundleKindsAndTheCountHaveNoLookup) {
    // The script bundle does hold a "hero" entry, so the null result below shows that Load does
    // not search this kind, not that the name is absent.
    ResourceManager::AddAssetBundle(templateBundle({{"hero", "T/Extra"}}), Kind::Cs, true);
    for (Kind k : {Kind::Cs, Kind::Csv, Kind::MAX})
        EXPECT_EQ(ResourceManager::Load("hero", k), nullptr);
    // Image bundles are kept in lists, so the getter for single slots has nothing to return for
    // this kind.
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Image), nullptr);
}

TEST_F(LoadingTest, SoundsComeFromSoundBundlesThenBuiltInClips) {
    engine::BundleWriter w;
    // The entry is lower case and is asked for as "Click", while "Boom" is in no bundle and must
    // come from the built-in path Sound/Boom.
    w.add("click", engine::AssetType::Clip, engine::clipEntry(1.5));
    ResourceManager::AddAssetBundle(engine::Bundle::openBytes(w.bytes()), Kind::Sound, true);
    engine.content().addClip("Sound/Boom", 2.0);
    Ref<engine::SoundClip> click = refCast<engine::SoundClip>(ResourceManager::LoadSound("Click"));
    ASSERT_TRUE(click);
    EXPECT_EQ(click->length(), 1.5);
    EXPECT_TRUE(ResourceManager::LoadSound("Boom"));
    EXPECT_FALSE(ResourceManager::LoadSound(""));
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "LoadSound:fileName is null"));
}

// Both loads must return the same object, and the layer count is read after the second one. A
// loader that added a layer on each call would leave two here and fail the check.
TEST_F(LoadingTest, LoadActorGivesATemplateWithOneLayer) {
    Ref<Node> first = ResourceManager::LoadActor("Hero");
    Ref<Node> second = ResourceManager::LoadActor("Hero");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->attachments<FakeLayer>().size(), 1u);
    EXPECT_FALSE(ResourceManager::LoadActor("Nobody"));
    // The name is joined to the message without a space, and the expected text has to keep that
    // form.
    EXPECT_TRUE(logged(engine::LogSeverity::Error, "can't LoadActorNobody"));
    EXPECT_FALSE(ResourceManager::LoadActor(""));
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "LoadActor:fileName is null"));
}

TEST_F(LoadingTest, EffectsSearchTheEffectFoldersInTurn) {
    addTemplate("Effect/choubaobao/Spark");
    addTemplate("Effect/UI-eff/Spark");
    Node& parent = engine.world().create("parent");
    // Unlike LoadActor, this call returns a node that already hangs under the given parent, so the
    // caller has no placement left to do.
    Node* go = ResourceManager::LoadEffect("Spark", &parent);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->parent(), &parent);
    EXPECT_TRUE(go->attachment<FakeLayer>());
    // The "0" name is no effect; nothing is looked up.
    EXPECT_EQ(ResourceManager::LoadEffect("0", &parent), nullptr);
    // The message speaks of null although the name passed was "0".
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "LoadEffect:fileName is null"));
    EXPECT_EQ(ResourceManager::LoadEffect("Gone", &parent), nullptr);
    EXPECT_TRUE(logged(engine::LogSeverity::Error, "LoadEffect:loadGonefaild"));
}

// No bundle is registered here, so Map1 can be found only through its folder. Map2 has no template
// there either and ends in null with an error logged.
TEST_F(LoadingTest, FuBenFallsBackToItsFolder) {
    addTemplate("Interface/Atlas/FuBenPrefabs/Map1");
    Node& parent = engine.world().create("parent");
    EXPECT_NE(ResourceManager::LoadFuBen("Map1", &parent), nullptr);
    EXPECT_EQ(ResourceManager::LoadFuBen("Map2", &parent), nullptr);
    EXPECT_TRUE(logged(engine::LogSeverity::Error, "LoadFuBen:loadMap2faild"));
}

// The first five fields are the input of one LoadEffect call, the last three what the instance
// must show afterwards.
struct PlacementCase {
    bool withOffset;
    Float3 pos;
    float scale;
    float destroyTime;
    bool flip;
    Float3 localPosition;
    Float3 localScale;
    bool queued;
};

// Scale goes to x and y while z stays 1, and a flip negates x alone: scale 2 with flip gives (-2,
// 2, 1). The template with an offset ignores the position passed, so (5, 5, 5) becomes (0, -50,
// -40). Only a destroy time above zero queues the instance: 3 does, 0 and -1 do not.
TEST_F(LoadingTest, PlacementTakesScaleFlipOffsetAndLifeTime) {
    addTemplate("Effect/Plain");
    addTemplate("Effect/Offset", true);
    const std::vector<PlacementCase> cases = {
        {false, {1, 2, 3}, 1.0f, 0.0f, false, {1, 2, 3}, {1, 1, 1}, false},
        {false, {0, 0, 0}, 2.0f, 0.0f, true, {0, 0, 0}, {-2, 2, 1}, false},
        {true, {5, 5, 5}, 1.0f, 0.0f, false, {0, -50, -40}, {1, 1, 1}, false},
        {false, {0, 0, 0}, 0.5f, 3.0f, false, {0, 0, 0}, {0.5f, 0.5f, 1}, true},
        {false, {0, 0, 0}, 1.0f, -1.0f, false, {0, 0, 0}, {1, 1, 1}, false},
    };
    Node& parent = engine.world().create("parent");
    // With the parent away from the origin, a position applied in world space would differ from
    // the expected local one.
    parent.setLocalPosition({10, 0, 0});
    for (const PlacementCase& c : cases) {
        // The queue is static and outlives each row, so it is emptied for the size check below to
        // count just this instance.
        Main::mDestoryDelay.clear();
        Node* go = ResourceManager::LoadEffect(c.withOffset ? "Offset" : "Plain", &parent, c.pos,
                                               c.scale, c.destroyTime, c.flip);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->parent(), &parent);
        EXPECT_EQ(go->localPosition(), c.localPosition);
        EXPECT_EQ(go->localScale(), c.localScale);
        // This must stop the test on a mismatch, because the next lines index the first element.
        ASSERT_EQ(Main::mDestoryDelay.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(Main::mDestoryDelay[0].go.get(), go);
            EXPECT_EQ(Main::mDestoryDelay[0].fDelay, c.destroyTime);
        }
    }
}

// Registering a script bundle unloads the one it replaces. When both are the same bundle, that
// step has to be skipped, or the slot would hold an unloaded bundle.
TEST_F(LoadingTest, TheSameScriptBundleAgainIsANoOp) {
    Ref<engine::Bundle> cs = templateBundle({{"a", "T/Extra"}});
    ResourceManager::AddAssetBundle(cs, Kind::Cs, true);
    ResourceManager::AddAssetBundle(cs, Kind::Cs, true);
    EXPECT_FALSE(cs->isUnloaded());
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Cs), cs);
}

// The second argument of each clear picks the list, true for normal and false for extra. The local
// references keep the bundle objects alive after they leave the lists, so their state can still be
// asked.
TEST_F(LoadingTest, ClearsUnloadOneListEach) {
    Ref<engine::Bundle> actor = templateBundle({{"a", "T/Extra"}});
    Ref<engine::Bundle> image = templateBundle({{"b", "T/Extra"}});
    Ref<engine::Bundle> sound = templateBundle({{"c", "T/Extra"}});
    ResourceManager::AddAssetBundle(actor, Kind::Actor, false);
    ResourceManager::AddAssetBundle(image, Kind::Image, true);
    ResourceManager::AddAssetBundle(sound, Kind::Sound, false);
    ResourceManager::ClearActorAB(true, true);  // the normal list: the extra one stays
    EXPECT_FALSE(actor->isUnloaded());
    ResourceManager::ClearActorAB(true, false);
    EXPECT_TRUE(actor->isUnloaded());
    EXPECT_TRUE(ResourceManager::GetAssetBundles(Kind::Actor, false).empty());
    // This clears the extra list of the sound kind and must leave the image bundle alone, which
    // has a clear of its own.
    ResourceManager::ClearInterfaceEffectSoundAB(true, false);
    EXPECT_TRUE(sound->isUnloaded());
    EXPECT_FALSE(image->isUnloaded());
    ResourceManager::ClearImageAB(true, true);
    EXPECT_TRUE(image->isUnloaded());
}

// The service already exists when the test starts. A further Init must keep that same object and
// only log a warning, so pointers held to it stay valid.
TEST_F(LoadingTest, InitMakesOneKeptServiceObject) {
    engine::Behaviour* service = ResourceManager::Service();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->node()->name(), "ResourceManager");
    EXPECT_EQ(service->node()->scene(), engine::kKeptScene);
    ResourceManager::Init();
    EXPECT_EQ(ResourceManager::Service(), service);
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "ResourceManager is exist"));
}

}  // namespace
}  // namespace zoka
