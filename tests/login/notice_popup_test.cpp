/*
 * Drives the notice popup through whole frames. setNotices puts JSON notices under the global key
 * NewNotice, popup() builds an inactive widget tree around a PanelNotice, and activating that tree
 * and running frames makes it read the data and build its buttons from the template the fixture
 * registered. The global value and the template flag are read at that moment, so a test that wants
 * data on the first try sets them before it opens the popup. The last test puts the same kind of
 * data before the login screen's own new-notice check.
 */
#include "login/notice_popup.h"

#include "engine/stored_settings.h"
#include "host/dyn_net_group.h"
#include "login/panel_messages.h"
#include "login/panel_vq_login.h"
#include "tests/login/panel_fixture.h"

namespace zoka::test {
namespace {

using engine::Node;
using login::OneNoticeButton;
using login::PanelNotice;

// A notice object of the gateway's JSON.
std::string notice(int id, const std::string& title, const std::string& more = "") {
    // The id and title are reused to make the other fields: id 7 with "seven" gives the time "t7"
    // and the message title "Mseven". `more` is spliced in as raw JSON members, with a comma only
    // when it is not empty.
    return "{\"id\":" + std::to_string(id) + ",\"title\":\"" + title + "\",\"noticeTime\":\"t" +
           std::to_string(id) + "\",\"msgTitle\":\"M" + title + "\"" + (more.empty() ? "" : ",") +
           more + "}";
}

void setNotices(const std::vector<std::string>& objects) {
    std::string json = "[";
    // At the first object the text is just "[", of size 1, so no comma is written before it; an
    // empty list gives "[]".
    for (const auto& o : objects) json += (json.size() > 1 ? "," : "") + o;
    json += "]";
    Main::globalData()->SetObject(
        u"NewNotice", Var(Ref<Object>(make<DynNetGroup>(String::make(utf8ToUtf16(json))))));
}

class NoticeTest : public PanelTest {
protected:
    NoticeTest() {
        // Each picture has its own size, so an icon's width tells which one was applied last.
        atlas->add(u"typeGonggao", {40, 20});
        atlas->add(u"typeHuodong", {41, 21});
        atlas->add(u"typeXiuzheng", {42, 22});
        engine.templates().add(std::string(OneNoticeButton::kTemplate), [this](Node& root) {
            // Read when a button is built and not when the template is registered, so a test can
            // still clear the flag in its body.
            if (!withComponent) return;
            auto& b = root.add<OneNoticeButton>();
            b.labelName = Ref<engine::ui::Label>(&label(root, "name"));
            b.labelTime = Ref<engine::ui::Label>(&label(root, "time"));
            auto& icon = child(root, "icon").add<engine::ui::SpriteWidget>();
            icon.setAtlas(atlas);
            b.spriteTypeIcon = Ref<engine::ui::SpriteWidget>(&icon);
            auto& toggle = child(root, "toggle").add<engine::ui::Toggle>();
            // All buttons share this toggle group; the first test expects a click on one to clear
            // another.
            toggle.group = 3;
            b.cbSelect = Ref<engine::ui::Toggle>(&toggle);
        });
    }

    // The popup, inactive until opened.
    PanelNotice& popup() {
        Node& root = engine.world().create("PanelNotice");
        // Inactive before the component is added, so the popup does not open until its references
        // are set and the test activates it.
        root.setActive(false);
        auto& p = root.add<PanelNotice>();
        Node& buttonsClip = child(root, "buttonsClip");
        buttonsClip.add<engine::ui::Panel>();
        p.gridButtons =
            Ref<engine::ui::WidgetGrid>(&child(buttonsClip, "grid").add<engine::ui::WidgetGrid>());
        p.labelTitle = Ref<engine::ui::Label>(&label(root, "title"));
        Node& bodyClip = child(root, "bodyClip");
        bodyClip.add<engine::ui::Panel>();
        auto& spring = bodyClip.add<engine::ui::PositionSpring>();
        // Starts off, so a test can tell that picking a notice turned it on.
        spring.setEnabled(false);
        p.labelNesw = Ref<engine::ui::Label>(&label(bodyClip, "body"));
        label(root, "MSG_NOTICE_CAPTION");
        return p;
    }

    static std::vector<OneNoticeButton*> buttons(PanelNotice& p) {
        std::vector<OneNoticeButton*> out;
        // Looks at the grid's direct children in their order, so an index in the result is a place
        // in the grid.
        for (Node* c : p.gridButtons->node()->children())
            if (auto* b = c->attachment<OneNoticeButton>()) out.push_back(b);
        return out;
    }

    // Member initialisers run before the constructor body, which already adds pictures to this
    // atlas.
    Ref<engine::ui::Atlas> atlas = make<engine::ui::Atlas>();
    bool withComponent = true;
};

// Ids 7, 3, 5, 4, 4 give four buttons: of two notices with the same id the first stays, as the
// name "four" at x=200 shows.
TEST_F(NoticeTest, ButtonsFollowTheIdsAndTheLowestIsShown) {
    setNotices({notice(7, "seven", "\"type\":2"), notice(3, "three", "\"msgContent\":\"body3\""),
                notice(5, "five", "\"type\":1"), notice(4, "four"), notice(4, "second four")});
    PanelNotice& p = popup();
    p.node()->setActive(true);
    engine.runFrames(1, 0.0);
    EXPECT_EQ(PanelNotice::instance(), &p);
    const auto made = buttons(p);
    ASSERT_EQ(made.size(), 4u);
    Lines seen;
    for (OneNoticeButton* b : made)
        seen.push_back(std::to_string(b->mNewsIndex) + " " + u8(b->labelName->text()) + " " +
                       u8(b->labelTime->text()) +
                       " x=" + std::to_string(static_cast<int>(b->node()->localPosition().x)));
    // Made in id order, so the grid's cells (200 wide) follow the ids.
    EXPECT_EQ(seen,
              (Lines{"3 three t3 x=0", "4 four t4 x=200", "5 five t5 x=400", "7 seven t7 x=600"}));
    // No click has happened yet; opening alone picks the lowest id, fills title and body and gives
    // its label the selected colour.
    EXPECT_TRUE(made[0]->cbSelect->value());
    EXPECT_EQ(u8(p.labelTitle->text()), "Mthree");
    EXPECT_EQ(u8(p.labelNesw->text()), "[775739]\u3000\u3000body3[-] \n");
    EXPECT_EQ(made[0]->labelName->color(), login::rgb(105, 72, 69));
    // The heading label was localised (no table: the key shows).
    EXPECT_EQ(
        u8(p.node()->findChild("MSG_NOTICE_CAPTION")->attachment<engine::ui::Label>()->text()),
        "MSG_NOTICE_CAPTION");

    // The third button is id 5. The click moves the title to it, unticks the first button and puts
    // that label back to the unselected colour.
    made[2]->cbSelect->click();
    EXPECT_EQ(u8(p.labelTitle->text()), "Mfive");
    EXPECT_FALSE(made[0]->cbSelect->value());
    EXPECT_EQ(made[0]->labelName->color(), login::rgb(253, 240, 186));
    EXPECT_EQ(p.labelNesw->node()->localPosition(), (engine::Float3{-280, 83, 0}));
    EXPECT_TRUE(p.labelNesw->node()->parent()->attachment<engine::ui::PositionSpring>()->enabled());
}

TEST_F(NoticeTest, TheBodyJoinsTheMainTextAndTheSubSections) {
    struct Case {
        const char* name;
        std::string fields;
        std::u16string body;
    };
    const std::u16string sp = u"\u3000\u3000";
    // The main text comes first, then the parts numbered from 1 up to sonNewsNum, with titles in
    // b73d00 and texts in 775739. An empty title or text adds no line. The count is capped at 50:
    // with 2147483647 parts announced, title 50 is shown and title 51 is not.
    const std::vector<Case> cases{
        {"main only", "\"msgContent\":\"m\"", u"[775739]" + sp + u"m[-] \n"},
        {"no title on the first part",
         "\"sonNewsNum\":2,\"sonTitle_1\":\"\",\"sonContent_1\":\"c1\",\"sonTitle_2\":\"T2\"",
         u"[775739]" + sp + u"c1[-] \n[b73d00]" + sp + u"T2[-] \n"},
        {"an empty part adds nothing", "\"msgContent\":\"m\",\"sonNewsNum\":1",
         u"[775739]" + sp + u"m[-] \n"},
        {"title and text", "\"sonNewsNum\":1,\"sonTitle_1\":\"T\",\"sonContent_1\":\"C\"",
         u"[b73d00]" + sp + u"T[-] \n[775739]" + sp + u"C[-] \n"},
        {"a count past the limit reads the limit",
         "\"sonNewsNum\":2147483647,\"sonTitle_50\":\"L\",\"sonTitle_51\":\"X\"",
         u"[b73d00]" + sp + u"L[-] \n"},
        {"nothing", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNotices({notice(1, "n", c.fields)});
        PanelNotice& p = popup();
        p.node()->setActive(true);
        engine.runFrames(1, 0.0);
        EXPECT_EQ(u8(p.labelNesw->text()), u8(c.body));
        // Destruction is carried out in the following frame, so that frame must run before the
        // next round builds its popup.
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(NoticeTest, TheTypePicksTheIcon) {
    struct Case {
        int type;
        const char* sprite;
        int width;
    };
    for (const Case c : {Case{0, "typeGonggao", 40}, Case{1, "typeHuodong", 41},
                         Case{2, "typeXiuzheng", 42}, Case{5, "", 42}, Case{-1, "", 42}}) {
        SCOPED_TRACE(c.type);
        OneNoticeButton* b = OneNoticeButton::NewInstance(nullptr, 1);
        ASSERT_NE(b, nullptr);
        // Type 2 first sets the width to 42, so for types 5 and -1 a width of 42 with an empty
        // sprite name shows that only the name changed.
        b->SetTypeIcon(2);
        b->SetTypeIcon(c.type);
        EXPECT_EQ(u8(b->spriteTypeIcon->spriteName()), c.sprite);
        EXPECT_EQ(b->spriteTypeIcon->width(), c.width);  // a missing picture keeps the size
    }
}

TEST_F(NoticeTest, DataThatComesLateFillsThePopupOnTheNextTry) {
    PanelNotice& p = popup();
    p.node()->setActive(true);
    engine.runFrames(10, 0.1);
    EXPECT_TRUE(buttons(p).empty());
    // Below 20 the popup is still trying, about once per frame of 0.1 s here.
    EXPECT_LT(p.mTimeCount, 20);
    setNotices({notice(2, "late")});
    engine.runFrames(2, 0.1);
    ASSERT_EQ(buttons(p).size(), 1u);
    // Success puts the counter at its end value at once, which stops the tries while the popup
    // stays open.
    EXPECT_EQ(p.mTimeCount, 20);
    EXPECT_TRUE(p.node()->activeOwn());
    const Lines lines = infos();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u8(login::panel_msg::kNewsLoaded)), 1);
}

TEST_F(NoticeTest, WithoutDataThePopupClosesAfter21Tries) {
    // A value of the wrong type counts as no data, just like an empty key.
    Main::globalData()->SetObject(u"NewNotice", Var(String::make(u"not a group")));
    PanelNotice& p = popup();
    p.node()->setActive(true);
    engine.runFrames(19, 0.1);
    EXPECT_TRUE(p.node()->activeOwn());
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(p.node()->activeOwn());
    EXPECT_EQ(p.mTimeCount, 20);
    const Lines lines = infos();
    // Twenty tries log the missing data and one more gives up and closes the popup, which makes
    // the 21 of the test's name.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u8(login::panel_msg::kNewsMissing)), 20);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u8(login::panel_msg::kNewsGaveUp)), 1);
}

TEST_F(NoticeTest, ClosingDestroysTheButtonsAndReopeningReadsAfresh) {
    setNotices({notice(1, "a"), notice(2, "b")});
    PanelNotice& p = popup();
    p.node()->setActive(true);
    engine.runFrames(1, 0.0);
    ASSERT_EQ(buttons(p).size(), 2u);
    p.node()->setActive(false);
    EXPECT_TRUE(p.mDnoNews.empty());
    EXPECT_TRUE(p.mAllNewss.empty());
    // The lists are emptied during the deactivation itself, but the button nodes are gone only
    // after the next frame.
    engine.runFrames(1, 0.0);
    EXPECT_TRUE(p.gridButtons->node()->children().empty());
    setNotices({notice(9, "c")});
    p.node()->setActive(true);
    engine.runFrames(1, 0.0);
    ASSERT_EQ(buttons(p).size(), 1u);
    EXPECT_EQ(u8(p.labelTitle->text()), "Mc");
}

TEST_F(NoticeTest, AButtonTemplateWithoutItsComponentGivesNoButton) {
    withComponent = false;
    setNotices({notice(1, "a")});
    PanelNotice& p = popup();
    p.node()->setActive(true);
    engine.runFrames(2, 0.0);
    EXPECT_TRUE(p.mAllNewss.empty());
    EXPECT_TRUE(p.gridButtons->node()->children().empty());
    // The single notice warns once although two frames ran, so a failed button is not tried again.
    EXPECT_EQ(warnings(), (Lines{"OneNoticeButton==null"}));
}

TEST_F(NoticeTest, TheStoredCounterMarksEachNewerNoticeOnce) {
    // With 5 stored, the count 3 is skipped and 8 is taken and stored; the next call finds 9, and
    // the third finds nothing higher. Each call stops at the first higher count, otherwise the
    // first one would have stored 9.
    engine::storedSettings().setInt(u"MaxNoticeNum", 5);
    setNotices({notice(1, "a", "\"maxLoginNum\":3"), notice(2, "b", "\"maxLoginNum\":8"),
                notice(3, "c", "\"maxLoginNum\":9")});
    auto screen = make<login::PanelVQLogin>();
    EXPECT_TRUE(screen->CheckIsNewNotice());
    EXPECT_EQ(engine::storedSettings().getInt(u"MaxNoticeNum"), 8);
    EXPECT_TRUE(screen->CheckIsNewNotice());
    EXPECT_EQ(engine::storedSettings().getInt(u"MaxNoticeNum"), 9);
    EXPECT_FALSE(screen->CheckIsNewNotice());
    Main::globalData()->SetObject(u"NewNotice", Var());
    EXPECT_FALSE(screen->CheckIsNewNotice());
}

}  // namespace
}  // namespace zoka::test
