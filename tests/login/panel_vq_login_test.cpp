// The login screen: the versioned agreement tick, server selection, the
// enter button and the enter check up to the channel login, the update
// prompt, the notice check and the installer address.

#include <gtest/gtest.h>

#include "core/reflection.h"
#include "core/utf.h"
#include "engine/application.h"
#include "host/dyn_net_group.h"
#include "host/dyn_net_object.h"
#include "login/account_panel.h"
#include "login/panel_confrim_update.h"
#include "login/panel_parts.h"
#include "login/panel_vq_login.h"
#include "shell/rename_tables.h"
#include "tests/shell/client_fakes.h"

namespace zoka::login {
namespace {

using test::events;
using test::utf8;
using Lines = std::vector<std::string>;

// Hooks for the channel login that write their names into the shared event list, so a test can
// compare their order with the client's other events. `inited` is read at the time of the call, so
// a test can change the answer halfway through.
struct ChannelRecord {
    static inline bool inited = false;
    static void install() {
        inited = false;
        installChannelLoginHooks({
            .login = [](bool enter) { events().push_back(enter ? "login(enter)" : "login"); },
            .inited = [] { return inited; },
            .init = [] { events().push_back("init"); },
            .switchAccount = [] { events().push_back("switchAccount"); },
        });
    }
};

// Brings the process-wide state to known values before each test. These are statics and global
// data that outlive a panel, so a value left by one test would otherwise decide the next.
class LoginPanel : public ::testing::Test, public test::ClientInFrame {
protected:
    LoginPanel() {
        ChannelRecord::install();
        // The node under which tips and message boxes appear; the expected event and box texts
        // carry its name.
        anchor = node("MainCenterRoot");
        PanelVQLogin::isCheck = true;
        PanelVQLogin::xieYiGou = false;
        // With this set, a panel counts as not the first of the process, so waking does not open
        // the main page by itself.
        PanelVQLogin::inited = true;
        PatchState::abContents.clear();
        Main::globalData()->serverStateURL.clear();
        Main::globalData()->SetInt(u"needUpdate", 0);
        Main::globalData()->SetInt(u"needRemindDownloadSize", 0);
        // The version becomes part of the key for the agreement tick, so it must be fixed before
        // makePanel stores one.
        engine::application().setVersion(u"2.4.1");
    }
    ~LoginPanel() {
        installChannelLoginHooks({});
        PatchState::abContents.clear();
        PanelVQLogin::isCheck = true;
    }

    PanelVQLogin& makePanel(int storedTick) {
        // The panel reads the tick when it wakes, so the value is stored before the tree is
        // activated.
        engine::storedSettings().setInt(PanelVQLogin::XieYiKey(), storedTick);
        Ref<engine::Node> root = node("Login");
        // Kept inactive until the references are set, because waking already uses them: a stored
        // tick switches `gou` on.
        root->setActive(false);
        auto& panel = root->add<PanelVQLogin>();
        panel.gou = Ref<engine::Node>(&engine.world().create("gou", root.get()));
        Ref<engine::Node> popup = node("Popup", root.get());
        // The prompt starts hidden, so popupShown is true only once the panel has opened it.
        popup->setActive(false);
        panel.confrimUpdate = Ref<PanelConfrimUpdate>(&popup->add<PanelConfrimUpdate>());
        panel.confrimUpdate->labelTips =
            Ref<engine::ui::Label>(&node("Tips", popup.get())->add<engine::ui::Label>());
        panel.selectServerName =
            Ref<engine::ui::Label>(&node("Name", root.get())->add<engine::ui::Label>());
        root->setActive(true);
        engine.runFrames(1, 0.0);
        // The log and the events of waking are dropped, so a test sees only what its own steps
        // cause.
        log.clear();
        taken();
        return panel;
    }
    static Ref<ServerList> server(std::int32_t id, std::vector<std::int32_t> ports = {9100}) {
        Ref<ServerList> s = make<ServerList>();
        s->Id = id;
        // The group differs from the ids used in the tests, which lets a test tell which of the
        // two is shown.
        s->group = 2;
        s->HostName = u"Two";
        s->Host = u"10.0.0.2";
        s->Port = std::move(ports);
        return s;
    }
    // Adds one absent entry of the given size. Entries pile up across calls, so a loop has to
    // clear abContents between rounds.
    static void missing(std::int32_t bytes) {
        Ref<AssetContent> entry = make<AssetContent>();
        entry->size = bytes;
        PatchState::abContents[AssetKind::Actor].push_back(entry);
        Ref<AssetContent> present = make<AssetContent>();
        // This entry is 1 GiB but present. If present files were counted, every size limit used
        // here would be passed at once.
        present->size = 1 << 30;
        present->isExist = true;
        PatchState::abContents[AssetKind::Image].push_back(present);
    }
    // The events since the last look, without Main's own frame work.
    static Lines taken() {
        Lines out;
        for (std::string& e : takeEvents())
            if (e != "CheckFinish" && e != "ExecutePackets" && e != "SendToService")
                out.push_back(std::move(e));
        return out;
    }
    bool logged(const std::string& prefix) const {
        // rfind with position 0 can match only at the start of the text, so this is a prefix test;
        // the log lines go on after the prefix.
        for (const auto& e : log.entries())
            if (e.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    bool popupShown(const PanelVQLogin& panel) const {
        return panel.confrimUpdate->node()->activeOwn();
    }

    Ref<engine::Node> anchor;
};

TEST_F(LoginPanel, TheTickIsKeptPerApplicationVersion) {
    // A tick given for 2.4.0 must not count for 2.4.1, so the panel below starts unticked in spite
    // of it.
    engine::storedSettings().setInt(u"DoesUserFirstEnterGame2.4.0", 1);
    PanelVQLogin& panel = makePanel(0);
    EXPECT_EQ(utf8(PanelVQLogin::XieYiKey()), "DoesUserFirstEnterGame2.4.1");
    EXPECT_FALSE(panel.gou->activeOwn());
    EXPECT_FALSE(PanelVQLogin::xieYiGou);
    panel.OnClickXieYi();
    EXPECT_TRUE(PanelVQLogin::xieYiGou);
    // Stored at once, under the new version's key.
    engine::StoredSettings reread(settingsDir_.path() / "settings.bin");
    EXPECT_EQ(engine::storedSettings().getInt(u"DoesUserFirstEnterGame2.4.1", 0), 1);
    panel.OnClickXieYi();
    // The default 9 tells a stored 0 from a key that is absent.
    EXPECT_EQ(engine::storedSettings().getInt(u"DoesUserFirstEnterGame2.4.1", 9), 0);
    EXPECT_FALSE(PanelVQLogin::xieYiGou);
}

TEST_F(LoginPanel, TickingAsksForInitOnlyUntilTheSdkReportedIt) {
    PanelVQLogin& panel = makePanel(0);
    panel.OnClickXieYi();
    // The init request goes out because ChannelRecord::install left `inited` false.
    EXPECT_EQ(taken(), (Lines{"init"}));
    panel.OnClickXieYi();  // clearing asks nothing
    ChannelRecord::inited = true;
    panel.OnClickXieYi();
    // The list was emptied above, so this covers both the clearing click and the second tick.
    EXPECT_TRUE(taken().empty());
}

TEST_F(LoginPanel, AWakingPanelRegistersAndReadsTheTick) {
    PanelVQLogin& panel = makePanel(1);
    EXPECT_EQ(Main::panelVQLogin.get(), &panel);
    EXPECT_TRUE(panel.gou->activeOwn());
    EXPECT_TRUE(PanelVQLogin::xieYiGou);
    // The default 9 shows that waking wrote the 0 and that the key was not merely absent.
    EXPECT_EQ(Main::globalData()->GetInt(u"updateing", 9), 0);
}

TEST_F(LoginPanel, EnterWithNoServerSelectedDoesNothing) {
    PanelVQLogin& panel = makePanel(1);
    panel.OnClickEnterGame();
    engine.runFrames(1, 0.0);
    EXPECT_TRUE(taken().empty());
    // Every case of the enter decision below logs this line, even without a tick, so the test for
    // a selected server comes before the logging.
    EXPECT_FALSE(logged("LogServer"));
}

// One row of the enter decision: the state before the click, then what must follow. A missingBytes
// of 0 adds no entries at all, and `box` is "none" when no message box is open.
struct EnterCase {
    const char* name;
    bool ticked;
    int needUpdate;
    std::int32_t missingBytes;
    int remindMiB;
    bool isCheck;
    Lines events;
    std::string box;
    bool popup;
};

TEST_F(LoginPanel, TheEnterDecision) {
    // No rename tables are set here, so the message keys appear in place of localised texts.
    const std::string reinstall =
        "MessageBox2(MSG_TIPS|MSG_LOGIN_UPDATE_CONFRIM_CONTENT|MSG_LOGIN_UPDATE_CONFRIM_OK|"
        "MSG_LOGIN_UPDATE_CONFRIM_CANCEL) in MainCenterRoot";
    const Lines toLogin{"ClearSendQueue", "login(enter)"};
    // 3 * 1048576 + 524288 = 3670016 bytes, which is 3.5 MiB and so lies between the limits 3 and
    // 4 used below.
    const std::int32_t mib35 = 3 * 1048576 + 524288;
    // The order of the decision shows in the rows. Without a tick only a tip appears and the send
    // queue is left alone. A needed reinstall then wins even with 0 bytes missing. After that the
    // size counts: 3.5 MiB is under a limit of 4 and goes straight to the login, while over a
    // limit of 3 it prompts, unless isCheck is true.
    const EnterCase cases[] = {
        {"no tick",
         false,
         0,
         0,
         0,
         true,
         {"Tip MainCenterRoot MSG_PLZ_CONFIRM_USER_RULE"},
         "none",
         false},
        {"reinstall however small", true, 1, 0, 0, true, {"ClearSendQueue"}, reinstall, false},
        {"everything present", true, 0, 0, 0, false, toLogin, "none", false},
        {"under the remind size", true, 0, mib35, 4, false, toLogin, "none", false},
        {"over it, prompt skipped", true, 0, mib35, 3, true, toLogin, "none", false},
        {"over it, prompt", true, 0, mib35, 3, false, {"ClearSendQueue"}, "none", true},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchState::abContents.clear();
        if (c.missingBytes > 0) missing(c.missingBytes);
        Main::globalData()->SetInt(u"needUpdate", c.needUpdate);
        Main::globalData()->SetInt(u"needRemindDownloadSize", c.remindMiB);
        PanelVQLogin& panel = makePanel(c.ticked ? 1 : 0);
        Main::nextShowTipsBoxTime = 0.0f;
        // Set after makePanel, so that nothing done while waking can change the value the row asks
        // for.
        PanelVQLogin::isCheck = c.isCheck;
        panel.setSelectServer(server(12));
        // Both are raised so that the click can be seen to clear them. It has to come after
        // makePanel, since a panel that wakes with isClickBackToLogin set treats it as a return to
        // the login.
        Main::isClickBackToLogin = Main::isReconnecting = true;
        panel.OnClickEnterGame();
        EXPECT_EQ(taken(), c.events);
        EXPECT_EQ(box(), c.box);
        EXPECT_EQ(popupShown(panel), c.popup);
        // Expected for every row, including the one without a tick, so the click is logged before
        // the decision.
        EXPECT_TRUE(logged("LogServer(\"ClickLoginButton\",\"12\""));
        if (c.ticked) {
            EXPECT_FALSE(Main::isClickBackToLogin);
            EXPECT_FALSE(Main::isReconnecting);
        }
        // The long wait limit is checked only in the rows that reach the channel login.
        if (c.events == toLogin) {
            EXPECT_EQ(PanelWaitLink::fTimeout, 100000.0f);
        }
        // The box and the panel are each followed by a frame that carries out their destruction,
        // so the next round's box() and events start empty.
        Main::CloseMessageBox();
        engine.runFrames(1, 0.0);
        panel.node()->world()->destroy(*panel.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(LoginPanel, ThePromptsOkGoesOnAndLetsLaterChecksPrompt) {
    // 12 * 1048576 + 524288 = 13107200 bytes, which is exactly the 12.5 MiB the prompt must show,
    // and is over the limit of 1 set next.
    missing(12 * 1048576 + 524288);
    Main::globalData()->SetInt(u"needRemindDownloadSize", 1);
    // The key without a localised entry shows its renamed form: a pattern.
    RenameTables tables;
    tables[0].emplace(u"MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT", u"Download {0} MiB?");
    GlobalData::SetRenameTables(tables);
    PanelVQLogin& panel = makePanel(1);
    // With isCheck true the prompt would be skipped, as one row of the enter decision shows.
    PanelVQLogin::isCheck = false;
    // Called directly and not through the enter button, so no server has to be selected.
    panel.CheckEnterGame();
    // The tables are process-wide and a failing ASSERT leaves the test at once, so they are
    // cleared before the first one.
    GlobalData::ClearRenameTables();
    ASSERT_TRUE(popupShown(panel));
    EXPECT_EQ(utf8(panel.confrimUpdate->labelTips->text()), "Download 12.5 MiB?");
    // Drops the event of the check itself, so that only what OK causes is compared below.
    taken();
    panel.confrimUpdate->OnClickOK();
    // Still false after OK, so a later check is free to prompt again; the accepted download is
    // marked by `updateing` instead.
    EXPECT_FALSE(PanelVQLogin::isCheck);
    EXPECT_EQ(Main::globalData()->GetInt(u"updateing", 0), 1);
    EXPECT_FALSE(popupShown(panel));
    EXPECT_EQ(taken(), (Lines{"login(enter)"}));
}

TEST_F(LoginPanel, ThePromptsCancelAndTheReinstallBoxQuit) {
    PanelVQLogin& panel = makePanel(1);
    panel.confrimUpdate->OnClickCancel();
    // The exit is looked for only after a frame has run, since quitting may wait for the frame's
    // own work.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(taken(), (Lines{"Exit"}));
    Main::globalData()->SetInt(u"needUpdate", 1);
    panel.CheckEnterGame();
    current<test::FakeMessageBox2>().clickCancel();
    engine.runFrames(2, 0.1);
    // The check empties the send queue before it opens the box, so that event comes first and the
    // exit from the cancel button second.
    EXPECT_EQ(taken(), (Lines{"ClearSendQueue", "Exit"}));
}

TEST_F(LoginPanel, TheInstallerOpensOnlyWhenItIsAWebAddress) {
    // The scheme decides, whatever its letter case: http and https addresses are opened, while
    // other schemes and an empty text are not.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://dl.example/app.apk", true},
                 {"HTTP://dl.example/app.apk", true},
                 {"file:///data/evil", false},
                 {"intent://x", false},
                 {"", false}};
    for (const auto& c : cases) {
        // The list of opened addresses grows from round to round, so each round compares with its
        // own starting size.
        const std::size_t before = engine::application().openedUrls().size();
        Main::globalData()->SetString(u"LatestInstaller", utf8ToUtf16(c.url));
        PanelVQLogin::OnDownloadConfrimOK();
        engine.runFrames(1, 0.1);
        EXPECT_EQ(engine::application().openedUrls().size(), before + (c.opened ? 1 : 0)) << c.url;
        // It quits either way.
        EXPECT_EQ(taken(), (Lines{"Exit"})) << c.url;
    }
}

TEST_F(LoginPanel, SelectingAServer) {
    PanelVQLogin& panel = makePanel(1);
    Ref<ServerList> s = server(12, {9100});
    panel.setSelectServer(s);
    // The label is made from the group, 2, and not from the id 12.
    EXPECT_EQ(panel.selectServerName->text(), u"2区");
    EXPECT_EQ(Main::globalData()->serverHost, u"10.0.0.2");
    EXPECT_EQ(Main::globalData()->serverPort, 9100);
    // The id is what gets stored as the last server, not the group.
    EXPECT_EQ(engine::storedSettings().getInt(u"vqLastLoginServerId"), 12);
    // The same server again writes nothing.
    engine::storedSettings().setInt(u"vqLastLoginServerId", 0);
    // The stored id was overwritten with 0 as a marker; it would be 12 again if selecting the same
    // server stored it a second time.
    panel.setSelectServer(s);
    EXPECT_EQ(engine::storedSettings().getInt(u"vqLastLoginServerId"), 0);
    // Selecting nothing empties the label and falls back to the local host with port 9000, so no
    // value of the earlier server remains.
    panel.setSelectServer(nullptr);
    EXPECT_EQ(panel.selectServerName->text(), u"");
    EXPECT_EQ(Main::globalData()->serverHost, u"127.0.0.1");
    EXPECT_EQ(Main::globalData()->serverPort, 9000);
    EXPECT_EQ(panel.selectServer(), nullptr);
}

TEST_F(LoginPanel, ANoticeIsNewOnceForEachHigherCount) {
    PanelVQLogin& panel = makePanel(1);
    EXPECT_FALSE(panel.CheckIsNewNotice());  // no notices
    Ref<DynNetGroup> group = make<DynNetGroup>();
    for (int m : {3, 8, 9}) {
        Ref<DynNetObject> notice = make<DynNetObject>();
        // The notices carry nothing but this count, so the check must manage without an id or a
        // title.
        notice->SetInt(u"maxLoginNum", m);
        group->Add(notice);
    }
    Main::globalData()->SetObject(u"NewNotice", Var(group));
    engine::storedSettings().setInt(u"MaxNoticeNum", 5);
    // Counts 3, 8 and 9 meet a stored 5: the first call stops at 8 and stores it, the second goes
    // on to 9, and the third finds none higher.
    EXPECT_TRUE(panel.CheckIsNewNotice());
    EXPECT_EQ(engine::storedSettings().getInt(u"MaxNoticeNum"), 8);
    EXPECT_TRUE(panel.CheckIsNewNotice());
    EXPECT_EQ(engine::storedSettings().getInt(u"MaxNoticeNum"), 9);
    EXPECT_FALSE(panel.CheckIsNewNotice());
}

TEST_F(LoginPanel, PermissionAnswersAreLoggedAndForgotten) {
    PanelVQLogin& panel = makePanel(1);
    panel.mRequestPermissions = {u"CAMERA", u"STORAGE"};
    panel.OnPermissionDenied(Var(String::make(u"CAMERA")));
    // Only the permission named in the answer leaves the list; the other request is still waiting.
    EXPECT_EQ(panel.mRequestPermissions, (std::vector<std::u16string>{u"STORAGE"}));
    ASSERT_EQ(errors().size(), 1u);
    // Compares the start only, because the logged text may go on after the permission's name.
    EXPECT_EQ(errors()[0].text.rfind("OnPermissionDenied:CAMERA", 0), 0u) << errors()[0].text;
}

TEST_F(LoginPanel, SwitchAccountAndTheTwoParts) {
    PanelVQLogin& panel = makePanel(1);
    panel.OnClickSwitchAccount();
    // The switch goes straight to the channel hook; no server has been selected in this test.
    EXPECT_EQ(taken(), (Lines{"switchAccount"}));
    Ref<engine::Node> mainPage = node("Main", panel.node());
    panel.panelMainGo = mainPage;
    panel.ShowDownloadAndLoading();  // without a loading part only the page goes
    EXPECT_FALSE(mainPage->activeOwn());
    panel.ShowMainPage();
    EXPECT_TRUE(mainPage->activeOwn());
}

}  // namespace
}  // namespace zoka::login

namespace zoka::login {
namespace {

// For what a panel does while it opens. It does not set PanelVQLogin::inited, so each test sets it
// first; the flag is static and would otherwise keep the value of the test before.
class LoginPanelOpening : public ::testing::Test, public test::ClientInFrame {
protected:
    // A panel whose main page starts hidden; true when the page shows two frames on.
    bool mainPageShows() {
        Ref<engine::Node> root = node("Login");
        root->setActive(false);
        auto& panel = root->add<PanelVQLogin>();
        panel.panelMainGo = Ref<engine::Node>(&engine.world().create("Main", root.get()));
        // Hidden at the start, so a visible page can only be the work of the opening panel.
        panel.panelMainGo->setActive(false);
        root->setActive(true);
        engine.runFrames(3, 0.0);
        const bool shown = panel.panelMainGo->activeOwn();
        // Destroyed after the result was read, with a frame to carry it out, so that a second call
        // meets no earlier panel; the static flags stay as this one left them.
        engine.world().destroy(*root);
        engine.runFrames(1, 0.0);
        return shown;
    }
};

TEST_F(LoginPanelOpening, AReturnToLoginTellsTheAccountPanel) {
    PanelVQLogin::inited = true;
    Main::isClickBackToLogin = true;
    Ref<engine::Node> root = node("Login");
    root->setActive(false);
    auto& panel = root->add<PanelVQLogin>();
    Ref<engine::Node> userNode = node("User", root.get());
    // Inactive, so that the result checked below comes from the screen and not from the account
    // panel's own start.
    userNode->setActive(false);
    panel.user = Ref<PanelUser>(&userNode->add<PanelUser>());
    root->setActive(true);
    engine.runFrames(3, 0.0);
    EXPECT_FALSE(panel.user->isInit);
    // Sets the hook through which other login code finds the account panel; it must answer with
    // the one belonging to this screen.
    installLoginScreenHooks();
    ASSERT_NE(loginPanelHooks().accountPanel, nullptr);
    EXPECT_EQ(loginPanelHooks().accountPanel(), panel.user.get());
    // The hooks are process-wide, so they are emptied before the panel they lead to goes away.
    installLoginPanelHooks({});
}

TEST_F(LoginPanelOpening, ScriptsReachTheScreensObjectsAndItsProcessFlags) {
    PanelVQLogin::inited = true;
    Ref<engine::Node> root = node("Login");
    auto& panel = root->add<PanelVQLogin>();
    panel.ruleInfo = node("Rule", root.get());
    panel.userRuleTitle = node("Title", panel.ruleInfo.get());
    panel.panelMainGo = node("Main", root.get());
    panel.user = Ref<PanelUser>(&node("User", root.get())->add<PanelUser>());
    const HostType& type = PanelVQLogin::staticType();
    const Var self{Ref<Object>(Ref<PanelVQLogin>(&panel))};
    auto field = [&](std::u16string_view name) {
        const FieldInfo* f = reflect::findField(type, name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // lambda that returns one. The callers test for null instead.
        EXPECT_NE(f, nullptr) << utf8(std::u16string(name));
        return f;
    };
    // userRuleInfo was left unset above, so the list also covers a reference that reads as null.
    const std::pair<std::u16string_view, const Object*> objects[] = {
        {u"ruleInfo", panel.ruleInfo.get()},
        {u"userRuleTitle", panel.userRuleTitle.get()},
        {u"panelMainGo", panel.panelMainGo.get()},
        {u"user", panel.user.get()},
        {u"userRuleInfo", nullptr},
    };
    for (const auto& [name, object] : objects) {
        SCOPED_TRACE(utf8(std::u16string(name)));
        if (const FieldInfo* f = field(name)) {
            EXPECT_EQ(reflect::getField(*f, self).as<Object>(), object);
        }
    }
    // An empty Var is how a script clears a reference.
    if (const FieldInfo* f = field(u"user")) reflect::setField(*f, self, Var());
    EXPECT_EQ(panel.user, nullptr);
    // isCheck and xieYiGou are static, so they are read and written without an object.
    if (const FieldInfo* f = field(u"isCheck")) reflect::setField(*f, Var(), Var(false));
    EXPECT_FALSE(PanelVQLogin::isCheck);
    PanelVQLogin::isCheck = true;
    PanelVQLogin::xieYiGou = true;
    if (const FieldInfo* f = field(u"xieYiGou")) {
        EXPECT_TRUE(reflect::getField(*f, Var()).asBool());
    }
    PanelVQLogin::xieYiGou = false;
}

TEST_F(LoginPanelOpening, ScriptsReachTheTemplatesOtherObjectsInACopyOfTheScreenToo) {
    PanelVQLogin::inited = true;
    Ref<engine::Node> root = node("Login");
    // Never activated in this test, so neither this panel nor its copy starts; only the references
    // matter.
    root->setActive(false);
    auto& panel = root->add<PanelVQLogin>();
    const auto child = [&](const char* name) { return node(name, root.get()); };
    panel.goFirst = child("First");
    panel.notice = Ref<engine::ui::Label>(&child("Notice")->add<engine::ui::Label>());
    panel.gameVersion = Ref<engine::ui::Label>(&child("GameVersion")->add<engine::ui::Label>());
    panel.texFirst =
        Ref<engine::ui::TextureWidget>(&child("TexFirst")->add<engine::ui::TextureWidget>());
    panel.ani_Start = child("AniStart");
    panel.ani_ReStart = child("AniReStart");
    panel.tiaoKuan = child("TiaoKuan");
    panel.goNoticeClose = child("NoticeClose");
    panel.goServerListClose = child("ServerListClose");
    // The copy's references point into the copy, under the same names.
    engine::Node& copy = engine.world().instantiate(*root);
    PanelVQLogin& copied = *copy.attachment<PanelVQLogin>();
    const HostType& type = PanelVQLogin::staticType();
    // Pairs each script name with the name of the node it must lead to.
    const std::pair<std::u16string_view, const char*> fields[] = {
        {u"goFirst", "First"},
        {u"notice", "Notice"},
        {u"gameVersion", "GameVersion"},
        {u"texFirst", "TexFirst"},
        {u"ani_Start", "AniStart"},
        {u"ani_ReStart", "AniReStart"},
        {u"tiaoKuan", "TiaoKuan"},
        {u"goNoticeClose", "NoticeClose"},
        {u"goServerListClose", "ServerListClose"},
    };
    // Some fields hold a node and others a component; a component is followed to its node, so both
    // kinds can be compared in the same way.
    const auto nodeOf = [](const Var& v) -> const engine::Node* {
        if (const auto* n = v.as<engine::Node>()) return n;
        if (const auto* a = v.as<engine::Attachment>()) return a->node();
        return nullptr;
    };
    for (const PanelVQLogin* p : {&panel, &copied}) {
        const Var self{Ref<Object>(Ref<PanelVQLogin>(const_cast<PanelVQLogin*>(p)))};
        for (const auto& [name, object] : fields) {
            SCOPED_TRACE(utf8(std::u16string(name)));
            const FieldInfo* f = reflect::findField(type, name);
            ASSERT_NE(f, nullptr);
            const engine::Node* n = nodeOf(reflect::getField(*f, self));
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->name(), object);
            // The names are equal in both trees, so the parent is what proves that the copy's
            // references do not lead back to the original.
            EXPECT_EQ(n->parent(), p->node());
        }
    }
    // Scripts clear them too.
    const Var self{Ref<Object>(Ref<PanelVQLogin>(&copied))};
    for (const auto& [name, object] : fields)
        reflect::setField(*reflect::findField(type, name), self, Var());
    EXPECT_EQ(copied.goFirst, nullptr);
    EXPECT_EQ(copied.texFirst, nullptr);
    EXPECT_EQ(copied.goServerListClose, nullptr);
    // Clearing the copy's field must leave the original's in place.
    EXPECT_NE(panel.goServerListClose, nullptr);
}

TEST_F(LoginPanelOpening, ScriptsReadAndWriteTheGatewayDoneFlag) {
    PanelVQLogin::inited = true;
    auto& panel = node("Login")->add<PanelVQLogin>();
    const Var self{Ref<Object>(Ref<PanelVQLogin>(&panel))};
    // Takes the first method with this name and number of parameters, which is enough because the
    // getter has none and the setter one.
    const auto call = [&](std::u16string_view name, std::vector<Var> args) {
        for (const MethodInfo* m : PanelVQLogin::staticType().methods())
            if (m->name == name && m->params.size() == args.size())
                return reflect::invoke(*m, self, args);
        ADD_FAILURE() << utf8(std::u16string(name));
        return Var();
    };
    EXPECT_FALSE(call(u"get_initDone", {}).asBool());
    call(u"set_initDone", {Var(true)});
    // The script's setter and the C++ accessors work on one flag, so a write from either side is
    // seen by the other.
    EXPECT_TRUE(panel.initDone());
    EXPECT_TRUE(call(u"get_initDone", {}).asBool());
    panel.setInitDone(false);
    EXPECT_FALSE(call(u"get_initDone", {}).asBool());
}

TEST_F(LoginPanelOpening, TheAgeTipShowsItsTextsAndTheViewCloses) {
    PanelVQLogin::inited = true;
    Ref<engine::Node> root = node("Login");
    auto& panel = root->add<PanelVQLogin>();
    panel.ruleInfo = node("Rule", root.get());
    panel.ruleInfo->setActive(false);
    panel.userRuleTitle = node("Title", panel.ruleInfo.get());
    auto& title = panel.userRuleTitle->add<engine::ui::Label>();
    panel.userRuleInfo = node("Body", panel.ruleInfo.get());
    auto& body = panel.userRuleInfo->add<engine::ui::Label>();
    // Lets the panel start before any message is sent to it.
    engine.runFrames(1, 0.0);
    panel.node()->send("OpenAgeTip");
    EXPECT_TRUE(panel.ruleInfo->activeOwn());
    EXPECT_EQ(utf8(title.text()), "MSG_AGE_TIP_TITLE");
    // The three parts are joined with nothing between them, and the keys show because no rename
    // table is set.
    EXPECT_EQ(utf8(body.text()), "MSG_AGE_TIP_TEXT_0MSG_AGE_TIP_TEXT_1MSG_AGE_TIP_TEXT_2");
    panel.node()->send("HideUserRule");
    EXPECT_FALSE(panel.ruleInfo->activeOwn());
}

TEST_F(LoginPanelOpening, StartingLocalisesTheLabelsInactiveOnesToo) {
    PanelVQLogin::inited = true;
    RenameTables tables;
    tables[0].emplace(u"MSG_ENTER", u"Enter the game");
    // Set before the tree is activated, because the labels are localised once, during the start.
    GlobalData::SetRenameTables(tables);
    Ref<engine::Node> root = node("Login");
    root->setActive(false);
    root->add<PanelVQLogin>();
    // The screen has to search inactive nodes too, or a part that is opened later would still show
    // its key.
    Ref<engine::Node> hidden = node("Hidden", root.get());
    hidden->setActive(false);
    auto& label = hidden->add<engine::ui::Label>();
    label.setText(u"MSG_ENTER");
    root->setActive(true);
    engine.runFrames(1, 0.0);
    // The label keeps the text it was given, so the tables can go before it is checked.
    GlobalData::ClearRenameTables();
    EXPECT_EQ(utf8(label.text()), "Enter the game");
}

TEST_F(LoginPanelOpening, TheMainPageOpensOncePerProcessAndOnEachReturnToLogin) {
    PanelVQLogin::inited = false;
    // The first panel finds `inited` false, shows its page and sets the flag; the second finds it
    // set and leaves the page hidden; the third shows it again because of the return to the login,
    // although `inited` is still true.
    EXPECT_TRUE(mainPageShows());
    EXPECT_TRUE(PanelVQLogin::inited);
    EXPECT_FALSE(mainPageShows());
    Main::isClickBackToLogin = true;
    EXPECT_TRUE(mainPageShows());
}

}  // namespace
}  // namespace zoka::login
