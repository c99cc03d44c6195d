// The agreement texts and the logging requests against a local web host:
// the web worker runs the requests and the frames deliver them.

#include "login/login_extras.h"

#include <chrono>
#include <functional>

#include "engine/application.h"
#include "engine/sound_clip.h"
#include "engine/sound_source.h"
#include "login/account_panel.h"
#include "tests/login/panel_fixture.h"
#include "tests/support/local_server.h"

namespace zoka::test {
namespace {

using namespace std::chrono_literals;
using engine::Node;

class RoutineHost final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<RoutineHost>(*this); }
};

class LoginExtrasTest : public PanelTest {
protected:
    LoginExtrasTest() : host(engine.world().create("PanelVQLogin").add<RoutineHost>()) {
        web.http.Get("/user.txt", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches;
            std::this_thread::sleep_for(userDelay);
            res.set_content("user agreement ü", "text/plain");
        });
        web.http.Get("/policy.txt", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches;
            res.set_content("privacy policy", "text/plain");
        });
        web.http.Get("/token", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret-token-1234", "text/plain");
        });
        web.http.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("posted " + req.get_param_value("name"), "text/plain");
        });
        savedUrl = Main::globalData()->serverURL;
        Main::globalData()->serverURL = utf8ToUtf16(web.url("/GatewayVQ2022.php"));
        Node& root = *host.node();
        view.ruleInfo = &child(root, "ruleInfo");
        view.ruleInfo->setActive(false);
        Node& scroll = child(*view.ruleInfo, "scroll");
        view.ruleDragPanel = &scroll.add<engine::ui::Panel>();
        view.ruleDragPanel->clipOffset = {0, 300};
        scroll.setLocalPosition({0, -300, 0});
        view.userRuleTitle = &child(*view.ruleInfo, "title");
        label(*view.userRuleTitle, "text");
        view.userRuleInfo = &child(scroll, "body");
        view.userRuleInfo->add<engine::ui::Label>().setText(u"before");
    }
    ~LoginExtrasTest() override { Main::globalData()->serverURL = savedUrl; }

    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.runFrames(1, 1.0 / 30);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::string title() const {
        return u8(
            view.userRuleTitle->attachment<engine::ui::Label>(engine::Search::Descendants)->text());
    }
    std::string body() const {
        return u8(view.userRuleInfo->attachment<engine::ui::Label>()->text());
    }
    bool logged(const std::string& text) const {
        const Lines lines = infos();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    LocalServer web;
    std::atomic<int> fetches{0};
    std::chrono::milliseconds userDelay{0};
    RoutineHost& host;
    login::RuleView view;
    std::u16string savedUrl;
};

TEST_F(LoginExtrasTest, TheAgeTipFetchesNothing) {
    login::ShowUserRuleInfo(host, view, 2);
    EXPECT_TRUE(view.ruleInfo->activeOwn());
    EXPECT_EQ(view.ruleDragPanel->clipOffset.y, 0.0f);
    EXPECT_EQ(view.ruleDragPanel->node()->localPosition(), (engine::Float3{0, 0, 0}));
    EXPECT_EQ(title(), "MSG_AGE_TIP_TITLE");
    EXPECT_EQ(body(), "MSG_AGE_TIP_TEXT_0MSG_AGE_TIP_TEXT_1MSG_AGE_TIP_TEXT_2");
    engine.runFrames(5, 0.1);
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(host.routineCount(), 0);
    login::HideUserRule(view);
    EXPECT_FALSE(view.ruleInfo->activeOwn());
}

TEST_F(LoginExtrasTest, TextsAreFetchedAndOnlyTheLatestLands) {
    login::ShowUserRuleInfo(host, view, 0);
    EXPECT_EQ(title(), "MSG_USER_AGREEMENT_TITLE");
    ASSERT_TRUE(runUntil([&] { return body() == "user agreement ü"; }));
    EXPECT_TRUE(logged(u8(login::RuleAddress(login::RuleText::UserAgreement))));

    // The policy after the agreement: the view is at its top again and the
    // title changes at once; the body when the fetch ends, and a slow
    // agreement fetch asked for before it never replaces it.
    userDelay = 300ms;
    view.ruleDragPanel->clipOffset = {0, 50};
    login::ShowUserRuleInfo(host, view, 0);
    login::ShowUserRuleInfo(host, view, 1);
    EXPECT_EQ(view.ruleDragPanel->clipOffset.y, 0.0f);
    EXPECT_EQ(title(), "MSG_PRIVACY_POLICY_TITLE");
    EXPECT_EQ(body(), "user agreement ü");
    ASSERT_TRUE(runUntil([&] { return body() == "privacy policy"; }));
    const auto until = std::chrono::steady_clock::now() + 500ms;
    runUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(body(), "privacy policy");
    EXPECT_EQ(host.routineCount(), 0);
}

TEST_F(LoginExtrasTest, AFailedFetchKeepsTheText) {
    Main::globalData()->serverURL = u"http://127.0.0.1:1/GatewayVQ2022.php";
    login::ShowUserRuleInfo(host, view, 1);
    ASSERT_TRUE(runUntil([&] { return host.routineCount() == 0; }));
    EXPECT_EQ(body(), "before");
    EXPECT_EQ(title(), "MSG_PRIVACY_POLICY_TITLE");
}

TEST_F(LoginExtrasTest, TheLoggingRequestsLogTheLengthNotTheBody) {
    host.startRoutine(login::httpGet(utf8ToUtf16(web.url("/token"))));
    auto form = make<engine::WebForm>();
    form->addField("name", "hero");
    host.startRoutine(login::httpPost(utf8ToUtf16(web.url("/form")), form));
    host.startRoutine(login::httpGet(u"http://127.0.0.1:1/none"));
    ASSERT_TRUE(runUntil([&] { return host.routineCount() == 0; }));
    EXPECT_TRUE(logged("PanelVQLogin:httpGet" + web.url("/token")));
    EXPECT_TRUE(logged("PanelVQLogin:httpGet cb=17 bytes"));
    EXPECT_TRUE(logged("PanelVQLogin:httpPost" + web.url("/form")));
    EXPECT_TRUE(logged("PanelVQLogin:httpPost cb=11 bytes"));
    int errors = 0;
    for (const std::string& l : infos()) {
        EXPECT_EQ(l.find("secret"), std::string::npos) << l;
        EXPECT_EQ(l.find("posted"), std::string::npos) << l;
        if (l.rfind("PanelVQLogin:httpGet error=", 0) == 0) ++errors;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(LoginExtrasTest, TheTextsLiveAtTheGatewaysHost) {
    struct Case {
        std::u16string gateway;
        login::RuleText type;
        const char* address;
    };
    const std::vector<Case> cases{
        {u"https://gw.example:9999/GatewayVQ2022.php?x=1", login::RuleText::UserAgreement,
         "https://gw.example:9999/user.txt"},
        {u"https://gw.example:9999/a/b", login::RuleText::PrivacyPolicy,
         "https://gw.example:9999/policy.txt"},
        {u"https://gw.example", login::RuleText::PrivacyPolicy, "https://gw.example/policy.txt"},
    };
    for (const Case& c : cases) {
        Main::globalData()->serverURL = c.gateway;
        EXPECT_EQ(u8(login::RuleAddress(c.type)), c.address);
    }
}

TEST_F(LoginExtrasTest, TheOpeningAnimationsShowThePanelAfterAFrame) {
    Node& music = engine.world().create("music");
    auto& source = music.add<engine::SoundSource>();
    source.setClip(make<engine::SoundClip>("bgm", 60.0));
    Main::musicSource = Ref<engine::SoundSource>(&source);
    Node& mainPanel = engine.world().create("panelMain");
    mainPanel.setActive(false);
    Node& userNode = engine.world().create("user");
    auto& user = userNode.add<login::PanelUser>();
    engine.runFrames(1, 0.0);

    host.startRoutine(
        login::ChangeAccountAnimotion(Ref<Node>(&mainPanel), Ref<login::PanelUser>(&user)));
    EXPECT_FALSE(mainPanel.activeOwn());
    EXPECT_TRUE(user.isInit);
    engine.runFrames(1, 1.0 / 30);
    EXPECT_TRUE(mainPanel.activeOwn());
    EXPECT_FALSE(user.isInit);
    EXPECT_TRUE(source.isPlaying());

    source.stop();
    mainPanel.setActive(false);
    host.startRoutine(login::PlayStartAnimotion(Ref<Node>(&mainPanel)));
    EXPECT_FALSE(mainPanel.activeOwn());
    engine.runFrames(1, 1.0 / 30);
    EXPECT_TRUE(mainPanel.activeOwn());
    EXPECT_TRUE(source.isPlaying());
    Main::musicSource = {};

    login::OnClickICP();
    ASSERT_FALSE(engine::application().openedUrls().empty());
    EXPECT_EQ(u8(engine::application().openedUrls().back()), "https://beian.miit.gov.cn/");
}

}  // namespace
}  // namespace zoka::test
