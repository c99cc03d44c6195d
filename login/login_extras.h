#pragma once
// The smaller pieces of the login screen: the view of the user agreement,
// the privacy policy and the age tip (the two texts fetched from the
// gateway's web host), the link to the website-registration register, the
// two opening animations, a button behaviour whose handlers do nothing, and
// two logging requests that scripts start.
//
// The login screen holds the view's objects and the opening animations'
// targets; these functions take them, so the screen's routines by name
// ("CorLoadRuleInfo", "PlayStartAnimotion", "ChangeAccountAnimotion",
// "httpGet", "httpPost") are these routines run on the screen.
//
// The logging requests write the address and, of the reply, only its length:
// a reply may carry anything, and a log is no place for it.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "engine/web_form.h"

namespace zoka::login {

class PanelUser;

inline constexpr std::chrono::seconds kExtrasTimeout{30};
inline constexpr std::string_view kCorLoadRuleInfo = "CorLoadRuleInfo";
// The public register of website registrations (ICP filings).
inline constexpr std::u16string_view kIcpRegister = u"https://beian.miit.gov.cn/";

// The agreement view's objects, as the login screen holds them; each may be none.
struct RuleView {
    engine::Node* ruleInfo = nullptr;
    engine::ui::Panel* ruleDragPanel = nullptr;
    engine::Node* userRuleTitle = nullptr;
    engine::Node* userRuleInfo = nullptr;
};

// The text types: the user agreement, the privacy policy, the age tip.
enum class RuleText : std::int32_t { UserAgreement = 0, PrivacyPolicy = 1, AgeTip = 2 };

// The address of a fetched text: "/user.txt" or "/policy.txt" at the
// scheme, host and port of the gateway's address (GlobalData.serverURL).
std::u16string RuleAddress(RuleText type);

// Opens the view scrolled to its top and shows the text of `type`: the
// agreement and the policy are fetched by `CorLoadRuleInfo` on `host`
// (an earlier fetch still running is stopped, so only the latest text
// lands), the age tip is the three localised texts joined. Another type
// only opens the view.
void ShowUserRuleInfo(engine::Behaviour& host, const RuleView& view, std::int32_t type);
void HideUserRule(const RuleView& view);
void OnClickICP();

// The mask without time-out, one GET of 30 s, the mask hidden; the body
// label of `userRuleInfo` shows the reply, and keeps its text on an error.
engine::Routine CorLoadRuleInfo(std::u16string address, Ref<engine::Node> userRuleInfo);

// After a frame: the main panel shown and the music played.
engine::Routine PlayStartAnimotion(Ref<engine::Node> panelMainGo);
// The same after a return to login, with the account panel told.
engine::Routine ChangeAccountAnimotion(Ref<engine::Node> panelMainGo, Ref<PanelUser> user);

// One GET or form POST of 30 s, logged with the address, then the reply's
// length or the error.
engine::Routine httpGet(std::u16string address);
engine::Routine httpPost(std::u16string address, Ref<engine::WebForm> form);

// A button of the main menu whose handlers do nothing.
class ButtonMainScale final : public engine::Behaviour {
public:
    Ref<engine::ui::SpriteWidget> spriteUp;
    Ref<engine::ui::SpriteWidget> spriteDown;
    bool bShow = false;

    Ref<engine::Attachment> clone() const override { return make<ButtonMainScale>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;
    void Show() {}

private:
    void onPress(const Var&) {}
    void onClick() {}
};

}  // namespace zoka::login
