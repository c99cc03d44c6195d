/*
 * Builds the account panel by hand from nodes, inputs, a tween and a sprite atlas, then drives its
 * click handlers and checks the tips, titles, slides and history rows that result. The panel is
 * assembled on an inactive object and switched on last, so its start-up code finds its references
 * filled in. Message boxes are replaced by a hook that appends to one shared list, which tipOf()
 * empties before each handler call. Time moves just when a test runs frames, so a test can look at
 * the panel between a click and its effect.
 */
#include "login/account_panel.h"

#include "login/panel_messages.h"
#include "shell/ui_links.h"
#include "tests/login/panel_fixture.h"
#include "ui/panel_groups.h"

namespace zoka::test {
namespace {

using engine::Node;
using engine::ui::InputField;
using login::OneAccountHis;
using login::PanelUser;

// Shared by the hook and the tests at namespace scope. It outlives each fixture, so the
// constructor clears it.
Lines tips;

class AccountPanelTest : public PanelTest {
protected:
    AccountPanelTest() {
        tips.clear();
        DialogHooks hooks;
        hooks.oneTipsBox = [](Node&, std::u16string_view text) { tips.push_back(u8(text)); };
        installDialogHooks(hooks);
        engine.world().create("MainCenterRoot");
        // Each sprite has a width of its own, so a checked width shows that the title was resized
        // to the new sprite and not just renamed.
        atlas->add(u"load", {60, 30});
        atlas->add(u"zhuce", {61, 31});
        atlas->add(u"bangding", {62, 32});
        atlas->add(u"changeword", {63, 33});
    }
    // The hooks are installed outside the fixture and would stay in place after it, so an empty
    // set replaces them.
    ~AccountPanelTest() override { installDialogHooks({}); }

    // Adds an input together with the label that shows its text or placeholder; the history test
    // reads that label directly.
    InputField& input(Node& parent, const std::string& name) {
        auto& f = child(parent, name).add<InputField>();
        f.label = Ref<engine::ui::Label>(&label(*f.node(), "text"));
        return f;
    }

    // The panel on an active object, started in a first frame.
    PanelUser& panel(std::u16string account = u"") {
        Node& root = engine.world().create("PanelUser");
        // Stays off until all fields are set. Were it active, the panel could be enabled and
        // started while its references are still null.
        root.setActive(false);
        auto& p = root.add<PanelUser>();
        Node& strip = child(root, "strip");
        p.tpPos = Ref<engine::ui::PositionTween>(&strip.add<engine::ui::PositionTween>());
        // Off at first, so the strip stays at home until a handler starts a slide.
        p.tpPos->setEnabled(false);
        p.goBack = Ref<Node>(&child(root, "back"));
        p.goBack->setActive(false);
        auto& title = child(root, "title").add<engine::ui::SpriteWidget>();
        title.setAtlas(atlas);
        p.spriteTitle = Ref<engine::ui::SpriteWidget>(&title);
        // Pairs of a pointer to the panel's field and a node name, so one loop creates the nine
        // inputs. All of them hang under the strip and move with it.
        for (auto [field, name] : {std::pair{&p.ipLoginAccount, "account"},
                                   {&p.ipLoginPassword, "password"},
                                   {&p.ipRegisterAccount, "regAccount"},
                                   {&p.ipRegisterPW1, "regPw1"},
                                   {&p.ipRegisterPW2, "regPw2"},
                                   {&p.ipPasswordOld, "old"},
                                   {&p.ipPasswordNew1, "new1"},
                                   {&p.ipPasswordNew2, "new2"},
                                   {&p.ipPasswordAccount, "pwAccount"}})
            *field = Ref<InputField>(&input(strip, name));
        // Set before activation, because the password placeholder chosen at start depends on
        // whether this is a guest account.
        p.ipLoginAccount->setValue(std::move(account));
        p.goAccountListbox = Ref<Node>(&child(root, "listBox"));
        p.gameObjectBox = Ref<Node>(&child(root, "box"));
        auto& select = child(root, "select").add<engine::ui::Toggle>();
        // The handler is bound by its name as a string, so renaming the method breaks the click at
        // run time and not at compile time.
        select.onChange.push_back({Ref<engine::Behaviour>(&p), "OnClickLoginSelect"});
        p.cbLoginSelect = Ref<engine::ui::Toggle>(&select);
        p.gridAccountList = Ref<engine::ui::WidgetGrid>(
            &child(*p.goAccountListbox, "list").add<engine::ui::WidgetGrid>());
        label(root, "MSG_TITLE_TEXT");
        root.setActive(true);
        // A frame of zero length lets the panel start without moving any tween.
        engine.runFrames(1, 0.0);
        return p;
    }

    // The tip of one handler call, "" for none.
    std::string tipOf(PanelUser& p, void (PanelUser::*handler)()) {
        tips.clear();
        // A static that carries over from one call to the next, so it is zeroed to give each
        // handler the same starting point.
        Main::nextShowTipsBoxTime = 0.0f;
        (p.*handler)();
        EXPECT_LE(tips.size(), 1u);
        return tips.empty() ? "" : tips[0];
    }

    Ref<engine::ui::Atlas> atlas = make<engine::ui::Atlas>();
};

TEST_F(AccountPanelTest, RegisterAndBindCheckLengthsAndTheRepeat) {
    struct Case {
        std::u16string account, pw1, pw2;
        const char* tip;
    };
    // Both lengths must be 6 to 16: the accounts of 5 and 17 letters are refused, and the one of
    // 16 passes on to the password check. Checks run in the order account, password, repeat, so
    // the 17-digit password with the repeat "x" is reported for its length and not for the
    // mismatch.
    const std::vector<Case> cases{
        {u"abcde", u"secret1", u"secret1", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
        {u"abcdefghijklmnopq", u"secret1", u"secret1", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
        {u"", u"secret1", u"secret1", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
        {u"abcdef", u"12345", u"12345", "MSG_USER_LOGIN_PASSWORD_LENGTH"},
        {u"abcdefghijklmnop", u"12345678901234567", u"x", "MSG_USER_LOGIN_PASSWORD_LENGTH"},
        {u"abcdef", u"secret1", u"secret2", "MSG_USER_REGISTER_PASSWORD_NOT_MATCH"},
        {u"abcdef", u"secret1", u"", "MSG_USER_REGISTER_PASSWORD_NOT_MATCH"},
        {u"abcdef", u"secret1", u"secret1", ""},
        // Lengths count UTF-16 code units: three emoji are six.
        {u"\U0001F600\U0001F600\U0001F600", u"中文中文中文", u"中文中文中文", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.account + u"/" + c.pw1 + u"/" + c.pw2));
        PanelUser& p = panel();
        p.ipRegisterAccount->setValue(c.account);
        p.ipRegisterPW1->setValue(c.pw1);
        p.ipRegisterPW2->setValue(c.pw2);
        // Register and bind share the same rules, so each case goes through both handlers on one
        // panel.
        EXPECT_EQ(tipOf(p, &PanelUser::OnClickRegisterRegister), c.tip);
        EXPECT_EQ(tipOf(p, &PanelUser::OnClickRegisterBind), c.tip);
        // A check changes nothing else.
        EXPECT_EQ(u8(p.ipRegisterPW2->value()), u8(c.pw2));
        EXPECT_FALSE(p.goBack->activeOwn());
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(AccountPanelTest, PasswordChangeChecksTheAccountAndTheNewPasswords) {
    struct Case {
        std::u16string account, old, new1, new2;
        const char* tip;
    };
    // The checks run in order: account present, password lengths, repeat. The repeat itself is not
    // measured: its 20 letters give the mismatch tip, not the length one.
    const std::vector<Case> cases{
        {u"", u"secret1", u"secret2", u"secret2", "MSG_USER_LOGIN_ACCOUNT_EMPTY"},
        {u"player", u"12345", u"secret2", u"secret2", "MSG_USER_LOGIN_PASSWORD_LENGTH"},
        {u"player", u"secret1", u"12345678901234567", u"12345678901234567",
         "MSG_USER_LOGIN_PASSWORD_LENGTH"},
        {u"player", u"secret1", u"secret2", u"abcdefghijklmnopqrst",
         "MSG_USER_REGISTER_PASSWORD_NOT_MATCH"},
        {u"player", u"secret1", u"secret2", u"secret2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.account + u"/" + c.old + u"/" + c.new1 + u"/" + c.new2));
        PanelUser& p = panel(c.account);
        // A leftover value that the handler must overwrite with the login account. The check below
        // holds for the refused cases too, so the copy happens whether or not the input is
        // accepted.
        p.ipPasswordAccount->setValue(u"stale");
        p.ipPasswordOld->setValue(c.old);
        p.ipPasswordNew1->setValue(c.new1);
        p.ipPasswordNew2->setValue(c.new2);
        EXPECT_EQ(tipOf(p, &PanelUser::OnClickPasswordChange), c.tip);
        EXPECT_EQ(u8(p.ipPasswordAccount->value()), u8(c.account));
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(AccountPanelTest, PagesSlideUnderTheirTitles) {
    struct Case {
        void (PanelUser::*open)();
        float x;
        const char* title;
        int width;
    };
    // Register and bind lie to one side of the login page and the password page to the other,
    // hence the opposite signs. Title, back button and target are all set by the click, before any
    // frame runs.
    for (const Case c : {Case{&PanelUser::OnClickLoginRegister, 640, "zhuce", 61},
                         Case{&PanelUser::OnClickLoginBind, 640, "bangding", 62},
                         Case{&PanelUser::OnClickLoginPassword, -640, "changeword", 63}}) {
        SCOPED_TRACE(c.title);
        PanelUser& p = panel(u"player");
        EXPECT_EQ(u8(p.spriteTitle->spriteName()), "load");
        (p.*c.open)();
        EXPECT_TRUE(p.goBack->activeOwn());
        EXPECT_EQ(u8(p.spriteTitle->spriteName()), c.title);
        EXPECT_EQ(p.spriteTitle->width(), c.width);
        EXPECT_EQ(p.tpPos->to, (engine::Float3{c.x, 0, 0}));
        // 30 frames of 0.1 make three seconds, enough for the slide to end exactly on its target.
        engine.runFrames(30, 0.1);
        EXPECT_EQ(p.tpPos->node()->localPosition(), (engine::Float3{c.x, 0, 0}));
        // Back slides home from where the strip is; a second back closes.
        p.OnClickBack();
        EXPECT_EQ(p.tpPos->from, (engine::Float3{c.x, 0, 0}));
        EXPECT_EQ(p.tpPos->to, (engine::Float3{0, 0, 0}));
        EXPECT_EQ(u8(p.spriteTitle->spriteName()), "load");
        EXPECT_TRUE(p.node()->activeOwn());
        EXPECT_TRUE(p.goBack->activeOwn());  // never switched off here
        // No frame has run since the first back, so the strip has not slid home yet. The second
        // back must still close the panel, so the choice cannot wait for the slide to finish.
        p.OnClickBack();
        EXPECT_FALSE(p.node()->activeOwn());
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

// The password page refuses an empty name and a guest name, each with its own tip. A refusal must
// leave title, back button and slide target as they were.
TEST_F(AccountPanelTest, ThePasswordPageNeedsANamedAccount) {
    for (const auto& [account, tip] : std::vector<std::pair<std::u16string, std::string>>{
             {u"", "MSG_USER_LOGIN_ACCOUNT_EMPTY"},
             {u"MSG_GUEST_42", "MSG_USER_LOGIN_PASSWORD_ACCOUNT_AUTO"}}) {
        PanelUser& p = panel(account);
        EXPECT_EQ(tipOf(p, &PanelUser::OnClickLoginPassword), tip);
        EXPECT_EQ(u8(p.spriteTitle->spriteName()), "load");
        EXPECT_FALSE(p.goBack->activeOwn());
        EXPECT_EQ(p.tpPos->to, (engine::Float3{0, 0, 0}));
        engine.world().destroy(*p.node());
        engine.runFrames(1, 0.0);
    }
}

// A guest account shows a placeholder saying that it has no password, while a named one asks for
// the password.
TEST_F(AccountPanelTest, StartSetsThePlaceholdersAndEnableDropsTheClosingBehaviour) {
    PanelUser& guest = panel(u"MSG_GUEST_7");
    EXPECT_EQ(u8(guest.ipLoginAccount->defaultText()), "MSG_ACCOUNT_TIPS");
    EXPECT_EQ(u8(guest.ipLoginPassword->defaultText()), "MSG_GUEST_NO_PASSWORD");
    EXPECT_FALSE(guest.ipLoginPassword->isSelected());
    PanelUser& named = panel(u"player");
    EXPECT_EQ(u8(named.ipLoginPassword->defaultText()), "MSG_PASSWORD_TIPS");

    // A closer left by an earlier close goes when the panel opens again;
    // a closer on a child stays.
    Node& inner = child(*named.node(), "inner");
    const Ref<HidePopup> own(&named.node()->add<HidePopup>());
    const Ref<HidePopup> childs(&inner.add<HidePopup>());
    named.node()->setActive(false);
    engine.runFrames(1, 0.0);
    // Still there after a frame while switched off: it is the enabling that removes the closer,
    // not the disabling.
    EXPECT_TRUE(own->alive());
    named.node()->setActive(true);
    engine.runFrames(1, 0.0);
    EXPECT_FALSE(own->alive());
    EXPECT_EQ(named.node()->attachment<HidePopup>(), nullptr);
    EXPECT_TRUE(childs->alive());
    named.node()->setActive(false);
    named.node()->setActive(true);  // none there: nothing to drop
    engine.runFrames(1, 0.0);
    EXPECT_TRUE(childs->alive());
}

TEST_F(AccountPanelTest, TheHistoryListOpensAndARowFillsTheLogin) {
    engine.templates().add(std::string(OneAccountHis::kTemplate), [this](Node& root) {
        root.add<OneAccountHis>();
        // The first label sits in an inactive child and a second one is active, so the test can
        // tell which of them the row uses for its name.
        Node& hidden = child(root, "hidden");
        hidden.setActive(false);
        label(hidden, "name");
        label(root, "other");
    });
    PanelUser& p = panel(u"old");
    // A real click on the toggle, so the binding by name made in panel() is tested along with the
    // handler.
    p.cbLoginSelect->click();
    EXPECT_TRUE(p.goAccountListbox->activeOwn());
    EXPECT_TRUE(p.gameObjectBox->activeOwn());
    Node* list = p.gridAccountList->node();
    OneAccountHis* guest = OneAccountHis::NewInstance(list, u"MSG_GUEST_1");
    OneAccountHis* named = OneAccountHis::NewInstance(list, u"hero");
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(u8(guest->loginName()), "MSG_GUEST_1");  // the first label, inactive too
    EXPECT_EQ(u8(guest->node()
                     ->findChild("hidden")
                     ->findChild("name")
                     ->attachment<engine::ui::Label>()
                     ->text()),
              "MSG_GUEST_1");

    // Sent by name, as a click on the node would arrive; the second row is called directly.
    // Choosing a row fills in the account, picks the placeholder for its kind and switches the
    // toggle off, which hides the list again.
    guest->node()->send("OnClick");
    EXPECT_EQ(u8(p.ipLoginAccount->value()), "MSG_GUEST_1");
    EXPECT_EQ(u8(p.ipLoginPassword->defaultText()), "MSG_GUEST_NO_PASSWORD");
    EXPECT_EQ(u8(p.ipLoginPassword->label->text()), "MSG_GUEST_NO_PASSWORD");
    EXPECT_FALSE(p.cbLoginSelect->value());
    EXPECT_FALSE(p.goAccountListbox->activeOwn());

    named->OnClick();
    EXPECT_EQ(u8(p.ipLoginPassword->label->text()), "MSG_PASSWORD_TIPS");

    p.gridAccountList->reposition();
    // The guest row holds place 0 and this one place 1, which puts it at x = 200.
    EXPECT_EQ(named->node()->localPosition().x, 200.0f);
    // The delete shows its effect over two frames: after the first the other row still stands at
    // 200, and after the second it has moved up to place 0.
    inFrame([guest] { guest->OnClickDelete(); });
    engine.runFrames(1, 0.0);
    EXPECT_EQ(named->node()->localPosition().x, 200.0f);
    engine.runFrames(1, 0.0);
    ASSERT_EQ(list->children().size(), 1u);
    EXPECT_EQ(named->node()->localPosition().x, 0.0f);  // repositioned once the row was gone
}

// A template that builds a node without the row component must give null and a warning, so callers
// have to check the result of NewInstance.
TEST_F(AccountPanelTest, ARowTemplateWithoutItsComponentGivesNoRow) {
    engine.templates().add(std::string(OneAccountHis::kTemplate), [](Node&) {});
    EXPECT_EQ(OneAccountHis::NewInstance(nullptr, u"x"), nullptr);
    EXPECT_EQ(warnings(), (Lines{"OneAccountHis==null"}));
}

}  // namespace
}  // namespace zoka::test
