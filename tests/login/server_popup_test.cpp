/*
 * Drives the server-selection popup on a node tree built in code, running engine frames by hand so
 * that its timed filling can be checked step by step. Opening the popup reads the shared server
 * tables and role records and makes the tabs; choosing a tab fills the row list over several
 * frames; clicking a row passes its server to the login screen and closes the popup. The tables
 * and records outlive a single popup, so a test must set what it needs before it activates one.
 */
#include "login/server_popup.h"

#include "engine/ui/stock_tweens.h"
#include "login/panel_messages.h"
#include "login/panel_vq_login.h"
#include "login/user_system.h"
#include "tests/login/panel_fixture.h"
#include "ui/panel_groups.h"

namespace zoka::test {
namespace {

using engine::Node;
using login::OneServerInfo;
using login::OneServerSelect;
using login::PanelServerList;
using login::ServerList;

// Maps a server id to "level:head:name". It is a reference to the records the popup reads, not a
// copy, so a write here changes what the next popup shows.
login::RoleRecords& roles = login::UserSystem::loginedAccountLvAndHeadicon;

Ref<ServerList> server(int id, int state, int group, const char* groupName) {
    auto s = make<ServerList>();
    s->Id = id;
    s->state = state;
    s->group = group;
    s->groupName = utf8ToUtf16(groupName);
    return s;
}

// Registers how a tab and a row are built, since the popup makes both from templates. The role
// records are static, so the constructor clears them to keep one test's roles out of the next.
class ServerPopupTest : public PanelTest {
protected:
    ServerPopupTest() {
        roles.clear();
        engine.templates().add(std::string(OneServerSelect::kTemplate), [this](Node& root) {
            auto& tab = root.add<OneServerSelect>();
            tab.labelName = Ref<engine::ui::Label>(&label(root, "label"));
            auto& toggle = child(root, "toggle").add<engine::ui::Toggle>();
            // Toggles of one group exclude each other: turning one tab on turns the previous one
            // off, which AnotherTabStopsTheFillingOfTheFirst checks.
            toggle.group = 7;
            tab.cbSelect = Ref<engine::ui::Toggle>(&toggle);
        });
        engine.templates().add(std::string(OneServerInfo::kTemplate), [this](Node& root) {
            auto& row = root.add<OneServerInfo>();
            const auto sprite = [&](const char* name) {
                return Ref<engine::ui::SpriteWidget>(
                    &child(root, name).add<engine::ui::SpriteWidget>());
            };
            row.spriteStateIcon = sprite("stateIcon");
            row.spriteStateBg = sprite("stateBg");
            row.spriteNew = sprite("new");
            // Hidden at first, so a row that shows it must have switched it on.
            row.spriteNew->node()->setActive(false);
            row.labelId = Ref<engine::ui::Label>(&label(root, "id"));
            row.labelName = Ref<engine::ui::Label>(&label(root, "name"));
            row.goSelfInfo = Ref<Node>(&child(root, "self"));
            row.peoLv = Ref<engine::ui::Label>(&label(*row.goSelfInfo, "lv"));
        });
    }

    // Groups 1 "East" (ids 3 and 4 in state 1, 5 in state 0), 2 "West"
    // (12 in state 2, 9500) and -5 "Neg" (-7).
    static void fixtureList() {
        // The sort order of these is 4, 3, 12, 5, -7, 9500: state 1 first, then 2, then 0, with
        // ids from 9000 up last.
        login::serverTables().replace({server(3, 1, 1, "East"), server(5, 0, 1, "East"),
                                       server(12, 2, 2, "West"), server(9500, 0, 2, "West"),
                                       server(-7, 0, -5, "Neg"), server(4, 1, 1, "East")});
    }

    // The popup comes back inactive. Activation makes the tabs, so every field must be wired
    // before the test calls setActive(true).
    PanelServerList& popup() {
        Node& root = engine.world().create("PanelServerList");
        root.setActive(false);
        auto& p = root.add<PanelServerList>();
        p.gridServerSelect =
            Ref<engine::ui::WidgetGrid>(&child(root, "tabs").add<engine::ui::WidgetGrid>());
        Node& scroll = child(root, "scroll");
        // Starts scrolled by 40, so that the return to the start can be seen in
        // ClosingEmptiesTheGridsAndForgetsTheTabs.
        scroll.add<engine::ui::Panel>().clipOffset = {0, 40};
        scroll.add<engine::ui::ScrollView>();
        Node& list = child(scroll, "list");
        list.setLocalPosition({7, 38, 0});
        p.gridServerInfo =
            Ref<engine::ui::WidgetGrid>(&child(list, "rows").add<engine::ui::WidgetGrid>());
        Node& selfBox = child(root, "selfBox");
        selfBox.setActive(false);
        p.gridServerSelf =
            Ref<engine::ui::WidgetGrid>(&child(selfBox, "self").add<engine::ui::WidgetGrid>());
        p.currentLabel = Ref<engine::ui::Label>(&label(root, "caption"));
        // A marker text: as long as it stands, the popup has not written a caption.
        p.currentLabel->setText(u"before");
        return p;
    }

    // "name:label" of each tab, in the order made.
    static Lines tabs(const PanelServerList& p) {
        Lines out;
        for (Node* c : p.gridServerSelect->node()->children())
            out.push_back(c->name() + ":" +
                          u8(c->attachment<OneServerSelect>()->labelName->text()));
        return out;
    }
    // The server ids of the rows still standing, in the order made.
    static std::vector<int> rows(const PanelServerList& p) {
        std::vector<int> out;
        for (Node* c : p.gridServerInfo->node()->children())
            out.push_back(c->attachment<OneServerInfo>()->mServerList->Id);
        return out;
    }
    // The index is a group id, or -1 for the player's own servers and -2 for the recommended ones.
    // Gives null when there is no such tab.
    static OneServerSelect* tab(PanelServerList& p, std::int32_t index) {
        for (Node* c : p.gridServerSelect->node()->children())
            if (auto* t = c->attachment<OneServerSelect>(); t->mServerIndex == index) return t;
        return nullptr;
    }
};

// The number is 2147483647 - n, wrapped to 32 bits. For n = -5 the result 2147483652 is out of
// range and becomes -2147483644 once 2^32 is taken off; plain signed subtraction would be
// undefined there.
TEST_F(ServerPopupTest, RowAndTabNamesWrapAsUnsigned32BitInts) {
    struct Case {
        std::int32_t n;
        const char* name;
    };
    for (const Case c : {Case{0, "OneServerInfo2147483647"}, Case{12, "OneServerInfo2147483635"},
                         Case{-5, "OneServerInfo-2147483644"}, Case{INT32_MIN, "OneServerInfo-1"},
                         Case{INT32_MAX, "OneServerInfo0"}}) {
        EXPECT_EQ(u8(login::orderName(u"OneServerInfo", c.n)), c.name) << c.n;
    }
}

// The own-servers tab appears because there is a role on server 5, the recommended one because
// servers 3 and 4 are in state 1. The group tabs are made between them, by rising group id.
TEST_F(ServerPopupTest, TabsForRolesGroupsAndTheRecommendedOne) {
    fixtureList();
    roles[5] = u"30:head:Bob";
    PanelServerList& p = popup();
    p.node()->setActive(true);
    EXPECT_EQ(PanelServerList::instance(), &p);
    EXPECT_EQ(tabs(p),
              (Lines{"OneServerSelect_1:MSG_MY_SERVER", "OneServerSelect-2147483644:-5区Neg",
                     "OneServerSelect2147483646:1区East", "OneServerSelect2147483645:2区West",
                     "OneServerSelect_0:MSG_RECOMMENT_SERVER"}));
    std::vector<int> keys;
    for (const auto& [k, v] : p.mAllServerSelects) keys.push_back(k);
    // The own-servers tab was made but has no entry here: key -1 is absent.
    EXPECT_EQ(keys, (std::vector<int>{-5, -2, 1, 2}));
    EXPECT_TRUE(tab(p, -2)->cbSelect->value());
    EXPECT_EQ(tab(p, -2)->labelName->color(), login::rgb(105, 72, 69));
    // The recommended rows come one per 0.05 s, lowest in sort order last.
    EXPECT_EQ(rows(p), (std::vector<int>{3}));
    EXPECT_EQ(u8(p.currentLabel->text()), "before");
    // The first row came with the activation itself; the second row and then the caption need
    // further frames.
    engine.runFrames(3, 0.05);
    EXPECT_EQ(rows(p), (std::vector<int>{3, 4}));
    EXPECT_EQ(u8(p.currentLabel->text()), "MSG_RECOMMENT_SERVER");
}

// Servers in states 0 and 2 are not recommended. Without a recommended tab nothing is chosen on
// opening, so no toggle is on and the row list stays empty.
TEST_F(ServerPopupTest, NoRecommendedServerAndNoRoleGiveOnlyGroupTabs) {
    login::serverTables().replace({server(1, 0, 1, "A"), server(2, 2, 3, "C")});
    PanelServerList& p = popup();
    p.node()->setActive(true);
    EXPECT_EQ(tabs(p), (Lines{"OneServerSelect2147483646:1区A", "OneServerSelect2147483644:3区C"}));
    for (Node* c : p.gridServerSelect->node()->children())
        EXPECT_FALSE(c->attachment<OneServerSelect>()->cbSelect->value());
    engine.runFrames(5, 0.05);
    EXPECT_TRUE(rows(p).empty());
}

TEST_F(ServerPopupTest, EachTabListsItsServers) {
    struct Case {
        std::int32_t tab;
        std::vector<int> rows;
        const char* caption;
    };
    const std::vector<Case> cases{
        {2, {9500, 12}, "before"},  // a group: highest id first, the caption stays
        {-1, {5, 3}, "MSG_MY_SERVER"},
        {-2, {3, 4}, "MSG_RECOMMENT_SERVER"},
        {99, {}, "before"},  // no such group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        fixtureList();
        roles = {{5, u"1:h:n"}, {3, u"2:h:n"}};
        PanelServerList& p = popup();
        p.node()->setActive(true);
        // Opening has already begun to fill the recommended tab, so this call must drop its row
        // and stop the filling. For tabs 2 and 99 the caption stays because that filling is
        // stopped before it writes one.
        p.ShowServer(c.tab);
        engine.runFrames(20, 0.05);
        EXPECT_EQ(rows(p), c.rows);
        EXPECT_EQ(u8(p.currentLabel->text()), c.caption);
        engine.world().destroy(*p.node());
        // The frame lets the destruction finish. The next case makes a new popup, so the old one
        // must have let go of instance() first.
        engine.runFrames(1, 0.0);
        EXPECT_EQ(PanelServerList::instance(), nullptr);
    }
}

TEST_F(ServerPopupTest, AnotherTabStopsTheFillingOfTheFirst) {
    login::serverTables().replace(
        {server(1, 1, 1, "A"), server(2, 1, 1, "A"), server(3, 1, 1, "A"), server(8, 0, 4, "D")});
    PanelServerList& p = popup();
    p.node()->setActive(true);  // the recommended tab starts filling
    engine.runFrames(1, 0.05);
    // One row came at opening and one after 0.05 s; the third is still due. If the click below
    // left that filling running, its row would join server 8.
    EXPECT_EQ(rows(p).size(), 2u);
    tab(p, 4)->cbSelect->click();
    EXPECT_FALSE(tab(p, -2)->cbSelect->value());
    engine.runFrames(20, 0.05);
    EXPECT_EQ(rows(p), (std::vector<int>{8}));
}

TEST_F(ServerPopupTest, ARowShowsStateIdNameAndRole) {
    struct Case {
        int state;
        const char* role;  // nullptr: no record
        bool newShown;
        engine::Color idColour;
        bool selfInfo;
        const char* level;
    };
    // A level shows only when the role text has three parts and the first is a number; spaces
    // around it are ignored, so " 7 " gives Lv7. A record shows the self node even when the level
    // stays blank.
    const std::vector<Case> cases{
        {0, nullptr, false, login::rgb(82, 82, 82), false, ""},
        {1, "30:head:Bob", true, login::rgb(94, 62, 32), true, "Lv30"},
        {2, " 7 :head:Bob", false, login::rgb(94, 62, 32), true, "Lv7"},
        {2, "x:head:Bob", false, login::rgb(94, 62, 32), true, ""},  // no level that parses
        {2, "30:head", false, login::rgb(94, 62, 32), true, ""},     // not three parts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role ? c.role : "none");
        roles.clear();
        if (c.role) roles[12] = utf8ToUtf16(c.role);
        Ref<ServerList> s = server(12, c.state, 2, "West");
        // Set by hand because this server does not go through ServerTables::replace.
        s->HostName = u"West1组";
        OneServerInfo* row = OneServerInfo::NewInstance(nullptr, s);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->node()->name(), "OneServerInfo2147483635");
        EXPECT_EQ(row->node()->localPosition(), (engine::Float3{0, 0, -10}));
        EXPECT_EQ(u8(row->spriteStateIcon->spriteName()), "color" + std::to_string(c.state));
        EXPECT_EQ(u8(row->spriteStateBg->spriteName()), "stateBg" + std::to_string(c.state));
        EXPECT_EQ(row->spriteNew->node()->activeOwn(), c.newShown);
        EXPECT_EQ(row->labelId->color(), c.idColour);
        EXPECT_EQ(u8(row->labelId->text()), "12");
        EXPECT_EQ(u8(row->labelName->text()), "West1组");
        EXPECT_EQ(row->goSelfInfo->activeOwn(), c.selfInfo);
        EXPECT_EQ(u8(row->peoLv->text()), c.level);
    }
}

TEST_F(ServerPopupTest, ARowClickSelectsItsServerAndClosesThePopupWithItsTweens) {
    fixtureList();
    // The login screen must exist before the click, since it receives the chosen server.
    auto& screen = engine.world().create("PanelVQLogin").add<login::PanelVQLogin>();
    EXPECT_EQ(login::loginScreen(), &screen);
    PanelServerList& p = popup();
    p.node()->setActive(true);
    engine.runFrames(1, 0.0);
    OneServerInfo* row = p.gridServerInfo->node()->children()[0]->attachment<OneServerInfo>();
    row->node()->send("OnClick");
    ASSERT_NE(screen.selectServer(), nullptr);
    EXPECT_EQ(screen.selectServer()->Id, 3);
    EXPECT_EQ(Main::ServerId, 3);
    const HidePopup* closing = row->node()->attachment<HidePopup>();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->mainPanel.get(), p.node());
    EXPECT_EQ(closing->tweenGroup, 1);
    EXPECT_TRUE(closing->isStart);
    EXPECT_TRUE(p.node()->activeOwn());  // no tweens of group 1: closed on the next frame
    engine.runFrames(1, 0.0);
    EXPECT_FALSE(p.node()->activeOwn());

    // With tweens: the group-1 tween plays back first, the other group stays.
    auto& slide = child(*p.node(), "frame").add<engine::ui::AlphaTween>();
    // The closing uses tween group 1, so this tween is played backwards and the popup stays open
    // until it ends.
    slide.tweenGroup = 1;
    slide.duration = 0.2f;
    slide.finishAtOnce();  // shown: the factor stands at its end
    auto& glow = child(*p.node(), "glow").add<engine::ui::AlphaTween>();
    glow.tweenGroup = 0;
    // Switched off beforehand, so a closing that started tweens of other groups would show up as
    // enabled.
    glow.setEnabled(false);
    p.node()->setActive(true);
    tab(p, 2)->cbSelect->click();
    engine.runFrames(10, 0.05);
    // Group 2 lists 9500 and then 12, so the last row is server 12.
    row = p.gridServerInfo->node()->children().back()->attachment<OneServerInfo>();
    row->OnClick();
    row->OnClick();  // a second click reuses the row's closing behaviour
    EXPECT_EQ(row->node()->attachments<HidePopup>().size(), 1u);
    EXPECT_EQ(screen.selectServer()->Id, 12);
    EXPECT_TRUE(slide.enabled());
    EXPECT_FALSE(slide.forward());
    EXPECT_FALSE(glow.enabled());
    // Two frames are 0.1 s of the 0.2 s tween, so the popup is still open. Four more make 0.3 s,
    // past its end.
    engine.runFrames(2, 0.05);
    EXPECT_TRUE(p.node()->activeOwn());
    engine.runFrames(4, 0.05);
    EXPECT_FALSE(p.node()->activeOwn());
}

// Each pair begun lowers the row list by 104: y = -2 - 104 * pairs. Five partners begin three
// pairs, giving -2 - 312 = -314, while x stays at 7.
TEST_F(ServerPopupTest, PartnerRowsMoveTheRowListOneStepPerPair) {
    for (const auto& [count, y] : std::vector<std::pair<int, float>>{
             {1, -106}, {2, -106}, {3, -210}, {4, -210}, {5, -314}}) {
        SCOPED_TRACE(count);
        PanelServerList& p = popup();
        p.node()->setActive(true);
        for (int i = 0; i < count; ++i) p.OnAddHavePartnerServer(engine.world().create("partner"));
        EXPECT_TRUE(p.gridServerSelf->node()->parent()->activeOwn());
        EXPECT_EQ(p.gridServerSelf->node()->children().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(p.gridServerInfo->node()->parent()->localPosition(), (engine::Float3{7, y, 0}));
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(ServerPopupTest, ClosingEmptiesTheGridsAndForgetsTheTabs) {
    fixtureList();
    PanelServerList& p = popup();
    p.node()->setActive(true);
    p.OnAddHavePartnerServer(engine.world().create("partner"));
    engine.runFrames(3, 0.05);
    p.node()->setActive(false);
    // The tab map is emptied at once, whereas the nodes in the grids are checked only after a
    // frame has run.
    EXPECT_TRUE(p.mAllServerSelects.empty());
    engine.runFrames(1, 0.0);
    for (const auto* grid : {&p.gridServerSelect, &p.gridServerInfo, &p.gridServerSelf})
        EXPECT_TRUE((*grid)->node()->children().empty());
    // The scroll view went back to its start when the rows were first shown.
    EXPECT_EQ(p.gridServerInfo->node()->ancestor(2)->attachment<engine::ui::Panel>()->clipOffset.y,
              0.0f);
    p.node()->setActive(true);
    // Three groups and the recommended tab, built afresh; with no role records there is no
    // own-servers tab.
    EXPECT_EQ(tabs(p).size(), 4u);
}

TEST_F(ServerPopupTest, ATemplateWithoutItsComponentGivesNothing) {
    // Adding under the same name replaces the fixture's builder, so the node comes up without a
    // OneServerInfo.
    engine.templates().add(std::string(OneServerInfo::kTemplate), [](Node&) {});
    EXPECT_EQ(OneServerInfo::NewInstance(nullptr, server(1, 0, 1, "A")), nullptr);
    EXPECT_EQ(warnings(), (Lines{"OneServerInfo==null"}));
    // The node made for the failed row must not stay behind in the world.
    engine.runFrames(1, 0.0);
    EXPECT_EQ(engine.world().find("OneServerInfo"), nullptr);
}

}  // namespace
}  // namespace zoka::test
