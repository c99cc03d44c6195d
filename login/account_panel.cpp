#include "login/account_panel.h"

#include "core/binder.h"
#include "core/text_compare.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "login/panel_messages.h"
#include "login/panel_parts.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

using engine::Node;
using engine::ui::InputField;

std::u16string localString(std::u16string_view key) {
    return Main::globalData()->GetLocalString(key);
}

std::u16string valueOf(const Ref<InputField>& field) {
    return field ? field->value() : std::u16string();
}

bool lengthFits(const Ref<InputField>& field) {
    const std::size_t n = valueOf(field).size();
    return n >= PanelUser::kMinLength && n <= PanelUser::kMaxLength;
}

bool sameText(const Ref<InputField>& a, const Ref<InputField>& b) {
    return text::compareCulture(valueOf(a), valueOf(b)) == 0;
}

void setActive(const Ref<Node>& n, bool on) {
    if (n && n->alive()) n->setActive(on);
}

// Selected and at once deselected, as the toolkit's input takes focus.
void touch(const Ref<InputField>& field) {
    if (!field) return;
    field->setSelected(true);
    field->setSelected(false);
}

}  // namespace

bool isGuestAccount(std::u16string_view account) {
    return account.find(localString(panel_msg::kGuest)) != std::u16string_view::npos;
}

PanelUser* loginAccountPanel(Node* from) {
    if (const auto hook = loginPanelHooks().accountPanel) return hook();
    return from ? from->attachment<PanelUser>(engine::Search::Ancestors) : nullptr;
}

// ---- The panel ------------------------------------------------------------------------------

void PanelUser::remapRefs(const engine::CloneMap& map) {
    const auto node = [&](Ref<Node>& n) { n = Ref<Node>(map.node(n.get())); };
    for (auto* n : {&goBack, &goLoginButtonAuto, &goLoginButtonLogin, &goLoginButtonChangePW,
                    &goAccountListbox, &gameObjectBox})
        node(*n);
    for (auto* f :
         {&ipLoginAccount, &ipLoginPassword, &ipRegisterAccount, &ipRegisterPW1, &ipRegisterPW2,
          &ipPasswordOld, &ipPasswordNew1, &ipPasswordNew2, &ipPasswordAccount})
        *f = map.map(*f);
    tpPos = map.map(tpPos);
    spriteTitle = map.map(spriteTitle);
    cbLoginSelect = map.map(cbLoginSelect);
    cbSavePW = map.map(cbSavePW);
    gridAccountList = map.map(gridAccountList);
}

void PanelUser::onStart() {
    if (ipLoginAccount) ipLoginAccount->setDefaultText(localString(panel_msg::kAccountTips));
    if (ipLoginPassword) ipLoginPassword->setDefaultText(localString(panel_msg::kPasswordTips));
    setPasswordPlaceholder(valueOf(ipLoginAccount));
    localizeLabels(*node(), false);
    touch(ipLoginPassword);
}

void PanelUser::onDestroy() {
    for (auto* n : {&goBack, &goLoginButtonAuto, &goLoginButtonLogin, &goLoginButtonChangePW,
                    &goAccountListbox, &gameObjectBox})
        *n = {};
    for (auto* f :
         {&ipLoginAccount, &ipLoginPassword, &ipRegisterAccount, &ipRegisterPW1, &ipRegisterPW2,
          &ipPasswordOld, &ipPasswordNew1, &ipPasswordNew2, &ipPasswordAccount})
        *f = {};
    tpPos = {};
    spriteTitle = {};
    cbLoginSelect = {};
    cbSavePW = {};
    gridAccountList = {};
}

void PanelUser::onEnable() {
    removeClosing(*node());
    slideHome();
    setTitle(u"load");
}

void PanelUser::setPasswordPlaceholder(std::u16string_view account) {
    if (!ipLoginPassword) return;
    ipLoginPassword->setDefaultText(localString(
        isGuestAccount(account) ? panel_msg::kGuestNoPassword : panel_msg::kPasswordTips));
}

void PanelUser::slideHome() {
    if (!tpPos || !tpPos->node()) return;
    tpPos->from = tpPos->node()->localPosition();
    tpPos->to = {0, 0, 0};
    tpPos->resetToBeginning();
    tpPos->playForward();
}

void PanelUser::slideTo(float x) {
    if (!tpPos) return;
    tpPos->from = {0, 0, 0};
    tpPos->to = {x, 0, 0};
    tpPos->resetToBeginning();
    tpPos->playForward();
}

void PanelUser::setTitle(std::u16string_view sprite) {
    if (!spriteTitle) return;
    spriteTitle->setSpriteName(std::u16string(sprite));
    spriteTitle->makePixelPerfect();
}

void PanelUser::OnClickBack() {
    slideHome();
    if (spriteTitle && spriteTitle->spriteName() == u"load") {
        if (PanelUser* panel = loginAccountPanel(node())) panel->node()->setActive(false);
    }
    setTitle(u"load");
}

void PanelUser::OnClickLoginSelect(bool bState) {
    setActive(goAccountListbox, bState);
    setActive(gameObjectBox, bState);
}

void PanelUser::onLoginSelect(const Var& on) {
    OnClickLoginSelect(on.kind() == Kind::Bool && on.asBool());
}

void PanelUser::OnClickHideAccountList() {
    if (cbLoginSelect) cbLoginSelect->setValue(false);
}

void PanelUser::OnClickLoginRegister() {
    slideTo(fPanelWidth);
    setActive(goBack, true);
    setTitle(u"zhuce");
}

void PanelUser::OnClickLoginBind() {
    slideTo(fPanelWidth);
    setActive(goBack, true);
    setTitle(u"bangding");
}

void PanelUser::OnClickLoginPassword() {
    const std::u16string account = valueOf(ipLoginAccount);
    if (account.empty()) {
        Main::ShowTips(panel_msg::kAccountEmpty);
        return;
    }
    if (isGuestAccount(account)) {
        Main::ShowTips(panel_msg::kGuestPassword);
        return;
    }
    slideTo(-fPanelWidth);
    setActive(goBack, true);
    setTitle(u"changeword");
}

void PanelUser::OnClickRegisterRegister() {
    if (!lengthFits(ipRegisterAccount)) {
        Main::ShowTips(panel_msg::kAccountLength);
    } else if (!lengthFits(ipRegisterPW1)) {
        Main::ShowTips(panel_msg::kPasswordLength);
    } else if (!sameText(ipRegisterPW1, ipRegisterPW2)) {
        Main::ShowTips(panel_msg::kPasswordNotMatch);
    }
}

void PanelUser::OnClickPasswordChange() {
    const std::u16string account = valueOf(ipLoginAccount);
    if (ipPasswordAccount) ipPasswordAccount->setValue(account);
    if (account.empty()) {
        Main::ShowTips(panel_msg::kAccountEmpty);
    } else if (!lengthFits(ipPasswordOld) || !lengthFits(ipPasswordNew1)) {
        Main::ShowTips(panel_msg::kPasswordLength);
    } else if (!sameText(ipPasswordNew1, ipPasswordNew2)) {
        Main::ShowTips(panel_msg::kPasswordNotMatch);
    }
}

void PanelUser::ChooseAccount(std::u16string_view loginName) {
    if (ipLoginAccount) ipLoginAccount->setValue(std::u16string(loginName));
    setPasswordPlaceholder(loginName);
    if (ipLoginPassword) ipLoginPassword->updateLabel();
    touch(ipLoginPassword);
    if (cbLoginSelect) cbLoginSelect->setValue(false);
}

engine::Routine PanelUser::RepositionAccountHis() {
    co_await engine::wait::frame();
    if (gridAccountList) gridAccountList->reposition();
}

const engine::BehaviourTable& PanelUser::table() const {
    using B = engine::BehaviourTable::Builder<PanelUser>;
    static const engine::BehaviourTable t =
        B().message("OnClickBack", &PanelUser::OnClickBack)
            .message("OnClickLoginSelect", &PanelUser::onLoginSelect)
            .message("OnClickLoginSavePW", &PanelUser::onSavePassword)
            .message("OnClickHideAccountList", &PanelUser::OnClickHideAccountList)
            .message("OnClickLoginRegister", &PanelUser::OnClickLoginRegister)
            .message("OnClickLoginPassword", &PanelUser::OnClickLoginPassword)
            .message("OnClickLoginBind", &PanelUser::OnClickLoginBind)
            .message("OnClickRegisterRegister", &PanelUser::OnClickRegisterRegister)
            .message("OnClickRegisterBind", &PanelUser::OnClickRegisterBind)
            .message("OnClickPasswordChange", &PanelUser::OnClickPasswordChange)
            .message("OnClickLoginAuto", &PanelUser::OnClickLoginAuto)
            .message("OnClickLoginContinue", &PanelUser::OnClickLoginContinue)
            .message("OnClickLoginLogin", &PanelUser::OnClickLoginLogin)
            .routine(std::string(kRepositionAccountHis), &PanelUser::RepositionAccountHis)
            .build();
    return t;
}

// ---- A history row --------------------------------------------------------------------------

OneAccountHis* OneAccountHis::NewInstance(Node* parent, std::u16string str) {
    auto* row = newInstance<OneAccountHis>(kTemplate, parent, {0, 0, 0}, panel_msg::kNoAccountHis);
    if (row) row->setLoginName(std::move(str));
    return row;
}

std::u16string OneAccountHis::loginName() const {
    const auto* label = node()->attachment<engine::ui::Label>(engine::Search::Descendants);
    return label ? label->text() : std::u16string();
}

void OneAccountHis::setLoginName(std::u16string name) {
    if (auto* label = node()->attachment<engine::ui::Label>(engine::Search::Descendants))
        label->setText(std::move(name));
}

void OneAccountHis::OnClick() {
    if (PanelUser* panel = loginAccountPanel(node())) panel->ChooseAccount(loginName());
}

void OneAccountHis::OnClickDelete() {
    PanelUser* panel = loginAccountPanel(node());
    engine::Engine::running().world().destroy(*node());
    if (panel) panel->startRoutineByName(PanelUser::kRepositionAccountHis);
}

const engine::BehaviourTable& OneAccountHis::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<OneAccountHis>()
            .message("OnClick", &OneAccountHis::OnClick)
            .message("OnClickDelete", &OneAccountHis::OnClickDelete)
            .build();
    return t;
}

// ---- Bindings -------------------------------------------------------------------------------

const HostType& PanelUser::staticType() {
    static const HostType type =
        describe<PanelUser>(u"", u"PanelUser", [](TypeBuilder<PanelUser>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"isInit", &PanelUser::isInit)
                .field(u"tpPos", &PanelUser::tpPos)
                .field(u"goBack", &PanelUser::goBack)
                .field(u"spriteTitle", &PanelUser::spriteTitle)
                .field(u"goLoginButtonAuto", &PanelUser::goLoginButtonAuto)
                .field(u"goLoginButtonLogin", &PanelUser::goLoginButtonLogin)
                .field(u"goLoginButtonChangePW", &PanelUser::goLoginButtonChangePW)
                .field(u"ipLoginAccount", &PanelUser::ipLoginAccount)
                .field(u"ipLoginPassword", &PanelUser::ipLoginPassword)
                .field(u"cbLoginSelect", &PanelUser::cbLoginSelect)
                .field(u"goAccountListbox", &PanelUser::goAccountListbox)
                .field(u"gridAccountList", &PanelUser::gridAccountList)
                .field(u"cbSavePW", &PanelUser::cbSavePW)
                .field(u"gameObjectBox", &PanelUser::gameObjectBox)
                .field(u"ipRegisterAccount", &PanelUser::ipRegisterAccount)
                .field(u"ipRegisterPW1", &PanelUser::ipRegisterPW1)
                .field(u"ipRegisterPW2", &PanelUser::ipRegisterPW2)
                .field(u"ipPasswordOld", &PanelUser::ipPasswordOld)
                .field(u"ipPasswordNew1", &PanelUser::ipPasswordNew1)
                .field(u"ipPasswordNew2", &PanelUser::ipPasswordNew2)
                .field(u"ipPasswordAccount", &PanelUser::ipPasswordAccount)
                .staticProperty(u"fPanelWidth", [] { return fPanelWidth; })
                .method(u"OnClickBack", &PanelUser::OnClickBack)
                .method(u"OnClickLoginSelect", &PanelUser::OnClickLoginSelect)
                .method(u"OnClickHideAccountList", &PanelUser::OnClickHideAccountList)
                .method(u"OnClickLoginRegister", &PanelUser::OnClickLoginRegister)
                .method(u"OnClickLoginPassword", &PanelUser::OnClickLoginPassword)
                .method(u"OnClickLoginBind", &PanelUser::OnClickLoginBind)
                .method(u"OnClickRegisterRegister", &PanelUser::OnClickRegisterRegister)
                .method(u"OnClickRegisterBind", &PanelUser::OnClickRegisterBind)
                .method(u"OnClickPasswordChange", &PanelUser::OnClickPasswordChange)
                .method(u"OnClickLoginSavePW", &PanelUser::OnClickLoginSavePW)
                .method(u"OnClickLoginAuto", &PanelUser::OnClickLoginAuto)
                .method(u"OnClickLoginContinue", &PanelUser::OnClickLoginContinue)
                .method(u"OnClickLoginLogin", &PanelUser::OnClickLoginLogin)
                .method(u"OnGetAccountDone", &PanelUser::OnGetAccountDone)
                .method(u"RepositionAccountHis",
                        [](PanelUser& p) { p.startRoutineByName(kRepositionAccountHis); });
        });
    return type;
}

const HostType& OneAccountHis::staticType() {
    static const HostType type =
        describe<OneAccountHis>(u"", u"OneAccountHis", [](TypeBuilder<OneAccountHis>&) {});
    return type;
}

}  // namespace zoka::login

ZOKA_DESCRIBE_AT_START(zoka::login::PanelUser::staticType())
