// Contacts that call script functions, the relic tiles' reports, object
// buttons and grids.

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/ui/events.h"
#include "host/dyn_net_object.h"
#include "shell/script_host_links.h"
#include "tests/shell/fake_script_behaviour.h"
#include "tests/ui/ui_fixture.h"
#include "ui/scene_helpers.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;

class SceneHelpers : public test::UiFixture {
protected:
    // Sets up both ends of the calls: a script behaviour that stands as the network process for
    // the tiles' reports, and another that the contact tests pass as their callback's behaviour.
    SceneHelpers() {
        network = script("ProcessNetwork");
        dsb = script("Panel");
        ScriptHostHooks hooks;
        // The hook captures nothing and reads the static network reference at the time of each
        // call.
        hooks.processNetwork = [] { return static_cast<ScriptBehaviourLink*>(network.get()); };
        installScriptHostHooks(hooks);
        // The piece is the other party in each contact. It carries the body, while the tiles have
        // just a collider.
        piece = node("Piece");
        piece->add<engine::BoxCollider2>();
        piece->add<engine::Body2>();
        frame();
    }
    // The hooks and the network reference outlive a single fixture, so both are reset. The hooks
    // go first, so none is left installed that would read the emptied reference.
    ~SceneHelpers() override {
        installScriptHostHooks({});
        network = nullptr;
    }
    // A tile object with a collider that is a trigger or not.
    template <class Tile>
    Tile& tile(const std::string& name) {
        Ref<Node> go = node(name);
        go->add<engine::BoxCollider2>();
        Tile& t = go->add<Tile>();
        // Runs a frame so that the tile has been through one before a test sets its data or
        // touches it.
        frame();
        return t;
    }
    // The flag on the tile's collider decides whether the same touch arrives as a collision or as
    // a trigger. The tile must have a BoxCollider2, as those made by tile() do.
    void touch(engine::Behaviour& tile, bool trigger) {
        tile.node()->attachment<engine::BoxCollider2>()->isTrigger = trigger;
        engine::Physics2::touch(*piece, *tile.node());
    }
    // Sets just the keys it is given, which lets a test leave some out and see how a tile reads
    // missing ones.
    static Ref<DynNetObject> data(std::initializer_list<std::pair<std::u16string_view, int>> ints) {
        auto dno = make<DynNetObject>();
        for (const auto& [key, value] : ints) dno->SetInt(key, value);
        return dno;
    }
    // Takes the recorded calls and leaves the list empty, so each check sees the reports made
    // since the previous one.
    std::vector<std::string> reports() { return std::exchange(network->calls, {}); }

    // Static because the captureless hook has to reach it without a fixture object.
    static inline Ref<test::FakeScriptBehaviour> network;
    Ref<test::FakeScriptBehaviour> dsb;
    Ref<Node> piece;
};

// ---- Contacts -----------------------------------------------------------------------------------

TEST_F(SceneHelpers, AContactCallsTheFunctionWithTheLastArguments) {
    CollisionEvents& events = tile<CollisionEvents>("Gem");
    const auto text = [](const char16_t* s) { return Var(String::make(s)); };
    const Var a = text(u"A");
    const Var b = text(u"B");
    // Five arguments, with A and B repeated, show that the order is kept and duplicates are not
    // merged.
    events.SetCallback(u"OnTouch", dsb.get(), {a, b, a, b, text(u"E")});
    touch(events, false);
    touch(events, true);
    EXPECT_EQ(dsb->calls, (std::vector<std::string>{"OnTouch(A,B,A,B,E)", "OnTouch(A,B,A,B,E)"}));
    // A later call replaces the function, the behaviour and the arguments.
    Ref<test::FakeScriptBehaviour> other = script("Other");
    events.SetCallback(u"OnHit", other.get(), {b});
    events.CallBackFunc();
    EXPECT_EQ(other->calls, std::vector<std::string>{"OnHit(B)"});
    // Leaving the arguments out clears the earlier ones: the call is OnNone() and not OnNone(B).
    events.SetCallback(u"OnNone", other.get());
    events.CallBackFunc();
    EXPECT_EQ(other->calls.back(), "OnNone()");
    EXPECT_EQ(dsb->calls.size(), 2u);
}

TEST_F(SceneHelpers, SixArgumentsCallNothingAndNoBehaviourOnlyWarns) {
    CollisionEvents& events = tile<CollisionEvents>("Gem");
    events.SetCallback(u"OnTouch", dsb.get(), {Var(1), Var(2), Var(3), Var(4), Var(5)});
    // Five arguments are accepted above, so the sixth is added to the stored list directly. With
    // six, the contact makes no call at all, rather than one with the first five.
    events.mParameters->add(Var(6));
    touch(events, false);
    EXPECT_TRUE(dsb->calls.empty());
    events.SetCallback(u"OnTouch", nullptr);
    // Empties the log so that the single entry expected below belongs to this contact.
    log.clear();
    touch(events, true);
    ASSERT_EQ(errors().size(), 1u);
    // rfind with position 0 matches at the start of the text only. What follows " at " may vary
    // and is not compared.
    EXPECT_EQ(errors()[0].text.rfind("DynScirptBehaviour is null\xE2\x80\xA6\xE2\x80\xA6 at ", 0),
              0u);
}

// ---- Relic tiles --------------------------------------------------------------------------------

TEST_F(SceneHelpers, RelicFloorDataArmsTheReports) {
    struct Case {
        int eventType, eventState, floorType;
        bool collision, trigger;
    };
    // With floorType 0, an eventType of 2 and an eventState of 0 arm the collision report; an
    // eventType of 0 or an eventState of 1 arms the trigger report. An eventType of -1 with state
    // 0 arms neither, and floorType 1 disarms both. No row arms both at once.
    const Case cases[] = {
        {2, 0, 0, true, false},   // an event not yet done
        {0, 0, 0, false, true},   // no event
        {2, 1, 0, false, true},   // the event done
        {0, 1, 0, false, true},   // no event, a state anyway
        {0, 0, 1, false, false},  // a wall
        {2, 0, 1, false, false}, {2, 1, 1, false, false}, {-1, 0, 0, false, false},
    };
    OneRelicScale& floor = tile<OneRelicScale>("Floor");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eventType) + "," + std::to_string(c.eventState) + "," +
                     std::to_string(c.floorType));
        // Each case starts from a tile whose reports were armed.
        floor.bHaveCollision = floor.bHaveTrigger = true;
        floor.SetRelicFloorData(data({{u"pos", 9},
                                      {u"eventType", c.eventType},
                                      {u"eventState", c.eventState},
                                      {u"floorType", c.floorType}})
                                    .get());
        // The position is stored in each case, including those that leave both reports disarmed.
        EXPECT_EQ(floor.mFloorPos, 9);
        EXPECT_EQ(floor.bHaveCollision, c.collision);
        EXPECT_EQ(floor.bHaveTrigger, c.trigger);
    }
    // Null data is accepted and counts as a tile with nothing to report.
    floor.SetRelicFloorData(nullptr);
    EXPECT_FALSE(floor.bHaveCollision);
    EXPECT_FALSE(floor.bHaveTrigger);
}

TEST_F(SceneHelpers, RelicTilesReportTheirContacts) {
    OneRelicScale& floor = tile<OneRelicScale>("Floor");
    floor.SetRelicFloorData(
        data({{u"pos", 7}, {u"eventType", 2}, {u"eventState", 0}, {u"floorType", 0}}).get());
    // The tile is touched both ways but one report comes out, so the contact kind that is not
    // armed stays silent. Here the collision is armed and sends method 30 with the position.
    touch(floor, false);
    touch(floor, true);
    EXPECT_EQ(reports(), std::vector<std::string>{"BlackMenuCalledMethod_30(7)"});
    // Missing keys read 0: a walkable floor without event.
    floor.SetRelicFloorData(data({{u"pos", 8}}).get());
    touch(floor, true);
    touch(floor, false);
    EXPECT_EQ(reports(), std::vector<std::string>{"BlackMenuCalledMethod_31(8)"});

    OneRelicScale& land = tile<OneRelicScale>("Land");
    // A last argument of 0 arms the collision, whose report carries the first two numbers, 4 and
    // 3. With 1, further down, the trigger is armed instead and reports the position 5 alone.
    land.SetPetLandData(4, 3, 0);
    touch(land, false);
    touch(land, true);
    EXPECT_EQ(reports(), std::vector<std::string>{"BlackMenuCalledMethod_34(4,3)"});
    land.SetPetLandData(5, 3, 1);
    touch(land, false);
    touch(land, true);
    EXPECT_EQ(reports(), std::vector<std::string>{"BlackMenuCalledMethod_32(5)"});
    // Reports go on while armed.
    touch(land, true);
    // A report does not disarm the tile: a second trigger contact without new data gives one more.
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(SceneHelpers, RiftTilesReportAnItemToTake) {
    OneRelicRiftScale& rift = tile<OneRelicRiftScale>("Rift");
    struct Case {
        int itemId, state, floorType;
        bool armed;
    };
    // The rows change one value at a time from the first, which is armed: no item, a state of 1,
    // or a floorType of 1 is each enough to silence the tile.
    const Case cases[] = {{3, 0, 0, true}, {0, 0, 0, false}, {3, 1, 0, false}, {3, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        rift.SetRelicRiftFloorData(data({{u"pos", 2},
                                         {u"itemId", c.itemId},
                                         {u"state", c.state},
                                         {u"floorType", c.floorType}})
                                       .get());
        touch(rift, true);
        EXPECT_EQ(reports().size(), c.armed ? 1u : 0u);
    }
    // The missing state and floorType read 0, so an item alone arms the tile.
    rift.SetRelicRiftFloorData(data({{u"pos", 6}, {u"itemId", 1}}).get());
    // A collision is not reported even while the tile is armed; the trigger contact after it is.
    touch(rift, false);
    EXPECT_TRUE(reports().empty());
    touch(rift, true);
    EXPECT_EQ(reports(), std::vector<std::string>{"BlackMenuCalledMethod_32(6)"});
}

// ---- Object buttons and grids -------------------------------------------------------------------

class Count final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var>) const override {
        ++calls;
        return {};
    }
    // Mutable because call() is const in the Callable interface, yet has to count.
    mutable int calls = 0;
};

TEST_F(SceneHelpers, AnObjectButtonRunsItsDelegateAndIsItsCollider) {
    Ref<Node> go = node("Chest");
    GOButton& button = go->add<GOButton>();
    engine::ui::ToolkitCamera::click(*go);  // no delegate: nothing
    EXPECT_FALSE(button.isEnable());
    // With no collider on the node there is nothing to switch, so the button still reads as
    // disabled.
    button.setIsEnable(true);
    EXPECT_FALSE(button.isEnable());
    auto& collider = go->add<engine::BoxCollider3>();
    EXPECT_TRUE(button.isEnable());
    button.setIsEnable(false);
    EXPECT_FALSE(collider.enabled());
    auto counter = make<Count>();
    button.onButtonClick = Delegate::forCallable(GOButton::onButtonClickType(), counter);
    // The collider is disabled at this point and the delegate still runs, so a click sent this way
    // does not depend on isEnable().
    engine::ui::ToolkitCamera::click(*go);
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(SceneHelpers, AGridLaysItsChildrenOutInLines) {
    Ref<Node> root = node("Grid");
    GOGrid& grid = root->add<GOGrid>();
    grid.maxPerLine = 3;
    std::vector<Ref<Node>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(node("Item" + std::to_string(i), root.get()));
        // The positions start away from the layout. The z of 1 has to survive, since the grid sets
        // x and y and leaves z alone.
        items.back()->setLocalPosition({9, 9, 1});
        grid.AddChild(items.back().get());
    }
    // A child added twice keeps a single place. Counted again at index 5, Item0 would end up at
    // (400, -200) instead of (0, 0).
    grid.AddChild(items[0].get());
    // An inactive child still takes its cell: Item3 is placed at (0, -200) and Item4 comes after
    // it.
    items[3]->setActive(false);
    grid.Reposition();  // before the start: only asked for
    EXPECT_EQ(items[0]->localPosition(), (Float3{9, 9, 1}));
    frame();
    // The cells are 200 by 200 unless changed. With three to a line, index 4 falls in column 4 % 3
    // = 1 and row 4 / 3 = 1, which gives (200, -200), as y runs downwards.
    const Float3 horizontal[] = {{0, 0, 1}, {200, 0, 1}, {400, 0, 1}, {0, -200, 1}, {200, -200, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i]->localPosition(), horizontal[i]) << i;

    grid.arrangement = GOGrid::Arrangement::Vertical;
    grid.cellWidth = 10;
    grid.cellHeight = 20;
    // The flag asks for a layout during the next frame, which then clears it.
    grid.repositionNow = true;
    frame();
    EXPECT_FALSE(grid.repositionNow);
    // Vertical lines fill downwards first. Index 4 is the second item of the second line, so it
    // sits one cell width across and one cell height down, at (10, -20).
    const Float3 vertical[] = {{0, 0, 1}, {0, -20, 1}, {0, -40, 1}, {10, 0, 1}, {10, -20, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i]->localPosition(), vertical[i]) << i;

    // One line without a limit; the order of the comparer; removed children stay put.
    grid.maxPerLine = 0;
    grid.comparer = [](const Node& a, const Node& b) { return a.name() > b.name(); };
    grid.removeChild(items[4].get());
    // The grid has started by now, so this lays the children out at once, with no frame in
    // between.
    grid.Reposition();
    // The comparer puts names in descending order, so Item3 comes first at y 0 and Item0 fourth at
    // 3 * -20 = -60. The arrangement is still vertical.
    const Float3 sorted[] = {{0, -60, 1}, {0, -40, 1}, {0, -20, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->localPosition(), sorted[i]) << i;
    EXPECT_EQ(items[4]->localPosition(), (Float3{10, -20, 1}));
    grid.removeAllChild();
    EXPECT_TRUE(grid.children.empty());
}

}  // namespace
}  // namespace zoka
