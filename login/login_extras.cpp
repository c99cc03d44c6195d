#include "login/login_extras.h"

#include "core/utf.h"
#include "engine/application.h"
#include "engine/clone_map.h"
#include "engine/web_request.h"
#include "login/account_panel.h"
#include "login/panel_messages.h"
#include "login/panel_parts.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

using engine::Node;

std::u16string localString(std::u16string_view key) {
    return Main::globalData()->GetLocalString(key);
}

// The label of an object of the view: its own, else its first below.
engine::ui::Label* labelOf(Node* n) {
    return n && n->alive() ? n->attachment<engine::ui::Label>(engine::Search::Descendants)
                           : nullptr;
}

void setLabel(Node* n, std::u16string text) {
    if (engine::ui::Label* l = labelOf(n)) l->setText(std::move(text));
}

// "scheme://host[:port]" of an address; the whole text when it has no "://".
std::u16string_view originOf(std::u16string_view address) {
    const std::size_t scheme = address.find(u"://");
    if (scheme == std::u16string_view::npos) return address;
    return address.substr(0, address.find(u'/', scheme + 3));
}

void playMusic() {
    if (Main::musicSource && Main::musicSource->alive()) Main::musicSource->play();
}

std::u16string line(std::u16string_view head, std::u16string_view rest) {
    return std::u16string(head) + std::u16string(rest);
}

// The end of a logging request: the reply's length or the error.
void logReply(std::u16string_view head, const engine::WebRequest& request) {
    if (request.error().empty()) {
        Logger::LogInfo(line(head, panel_msg::kReplyLength) +
                        decimal(static_cast<std::int64_t>(request.bytes().size())) + u" bytes");
    } else {
        Logger::LogInfo(line(head, panel_msg::kReplyError) + utf8ToUtf16(request.error()));
    }
}

}  // namespace

std::u16string RuleAddress(RuleText type) {
    const std::u16string_view path =
        type == RuleText::PrivacyPolicy ? u"/policy.txt" : u"/user.txt";
    return std::u16string(originOf(Main::globalData()->serverURL)) + std::u16string(path);
}

void ShowUserRuleInfo(engine::Behaviour& host, const RuleView& view, std::int32_t type) {
    if (view.ruleInfo && view.ruleInfo->alive()) view.ruleInfo->setActive(true);
    if (view.ruleDragPanel && view.ruleDragPanel->node()) {
        view.ruleDragPanel->clipOffset = {0, 0};
        view.ruleDragPanel->node()->setLocalPosition({0, 0, 0});
    }
    const auto text = static_cast<RuleText>(type);
    if (text == RuleText::UserAgreement || text == RuleText::PrivacyPolicy) {
        setLabel(view.userRuleTitle,
                 localString(text == RuleText::UserAgreement ? panel_msg::kUserAgreementTitle
                                                             : panel_msg::kPrivacyPolicyTitle));
        host.stopRoutines(kCorLoadRuleInfo);
        host.startRoutine(std::string(kCorLoadRuleInfo),
                          CorLoadRuleInfo(RuleAddress(text), Ref<Node>(view.userRuleInfo)));
    } else if (text == RuleText::AgeTip) {
        setLabel(view.userRuleTitle, localString(panel_msg::kAgeTipTitle));
        std::u16string body;
        for (std::u16string_view key : panel_msg::kAgeTipTexts) body += localString(key);
        setLabel(view.userRuleInfo, std::move(body));
    }
}

void HideUserRule(const RuleView& view) {
    if (view.ruleInfo && view.ruleInfo->alive()) view.ruleInfo->setActive(false);
}

void OnClickICP() {
    engine::application().openUrl(std::u16string(kIcpRegister));
}

engine::Routine CorLoadRuleInfo(std::u16string address, Ref<Node> userRuleInfo) {
    Main::ShowWaiting(-1.0f, true);
    Logger::LogInfo(address);
    Ref<engine::WebRequest> request = engine::WebRequest::get(utf16ToUtf8(address));
    request->setTimeout(kExtrasTimeout);
    co_await request->send();
    Main::HideWaiting(true);
    if (request->error().empty()) setLabel(userRuleInfo.get(), request->text());
}

engine::Routine PlayStartAnimotion(Ref<Node> panelMainGo) {
    co_await engine::wait::frame();
    if (panelMainGo && panelMainGo->alive()) panelMainGo->setActive(true);
    playMusic();
}

engine::Routine ChangeAccountAnimotion(Ref<Node> panelMainGo, Ref<PanelUser> user) {
    co_await engine::wait::frame();
    if (panelMainGo && panelMainGo->alive()) panelMainGo->setActive(true);
    if (user) user->isInit = false;
    playMusic();
    if (user) user->OnGetAccountDone();
}

engine::Routine httpGet(std::u16string address) {
    Logger::LogInfo(line(panel_msg::kHttpGet, address));
    Ref<engine::WebRequest> request = engine::WebRequest::get(utf16ToUtf8(address));
    request->setTimeout(kExtrasTimeout);
    co_await request->send();
    logReply(panel_msg::kHttpGet, *request);
}

engine::Routine httpPost(std::u16string address, Ref<engine::WebForm> form) {
    Logger::LogInfo(line(panel_msg::kHttpPost, address));
    const engine::WebForm empty;
    Ref<engine::WebRequest> request =
        engine::WebRequest::post(utf16ToUtf8(address), form ? *form : empty);
    request->setTimeout(kExtrasTimeout);
    co_await request->send();
    logReply(panel_msg::kHttpPost, *request);
}

// ---- The main menu's button -----------------------------------------------------------------

void ButtonMainScale::remapRefs(const engine::CloneMap& map) {
    spriteUp = map.map(spriteUp);
    spriteDown = map.map(spriteDown);
}

const engine::BehaviourTable& ButtonMainScale::table() const {
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<ButtonMainScale>()
                                                .message("OnPress", &ButtonMainScale::onPress)
                                                .message("OnClick", &ButtonMainScale::onClick)
                                                .message("Show", &ButtonMainScale::Show)
                                                .build();
    return t;
}

}  // namespace zoka::login
