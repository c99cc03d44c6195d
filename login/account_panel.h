#pragma once
// The account panel of the login screen: a strip of pages (login,
// register, bind, change password) that slides under one title sprite, and
// a drop-down list of earlier accounts. It checks what the player typed and
// answers faults with one tip each; it sends nothing to any server.
//
// Pages: login (title "load", strip at 0), register ("zhuce", +640), bind
// ("bangding", +640), change password ("changeword", -640). Back on a
// sub-page slides home; back on the login page switches the panel off.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"

namespace zoka::login {

// An account text holding the localised "MSG_GUEST" is a guest account.
bool isGuestAccount(std::u16string_view account);

class PanelUser final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelUser)

public:
    static constexpr float fPanelWidth = 640.0f;
    // Lengths of accounts and passwords, in UTF-16 code units.
    static constexpr std::size_t kMinLength = 6;
    static constexpr std::size_t kMaxLength = 16;
    static constexpr std::string_view kRepositionAccountHis = "RepositionAccountHis";

    bool isInit = true;
    Ref<engine::ui::PositionTween> tpPos;
    Ref<engine::Node> goBack;
    Ref<engine::ui::SpriteWidget> spriteTitle;
    Ref<engine::Node> goLoginButtonAuto, goLoginButtonLogin, goLoginButtonChangePW;
    Ref<engine::ui::InputField> ipLoginAccount, ipLoginPassword;
    Ref<engine::ui::Toggle> cbLoginSelect;
    Ref<engine::Node> goAccountListbox;
    Ref<engine::ui::WidgetGrid> gridAccountList;
    Ref<engine::ui::Toggle> cbSavePW;
    Ref<engine::Node> gameObjectBox;
    Ref<engine::ui::InputField> ipRegisterAccount, ipRegisterPW1, ipRegisterPW2;
    Ref<engine::ui::InputField> ipPasswordOld, ipPasswordNew1, ipPasswordNew2;
    Ref<engine::ui::InputField> ipPasswordAccount;

    Ref<engine::Attachment> clone() const override { return make<PanelUser>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    void OnClickBack();
    void OnClickLoginSelect(bool bState);
    void OnClickHideAccountList();
    void OnClickLoginRegister();
    void OnClickLoginPassword();
    void OnClickLoginBind();
    void OnClickRegisterRegister();
    void OnClickRegisterBind() { OnClickRegisterRegister(); }
    void OnClickPasswordChange();
    // What follows the login and history buttons is not this panel's.
    void OnClickLoginSavePW(bool) {}
    void OnClickLoginAuto() {}
    void OnClickLoginContinue() {}
    void OnClickLoginLogin() {}
    void OnGetAccountDone() {}
    engine::Routine RepositionAccountHis();

    // A history row was chosen: its account with the fitting placeholder.
    void ChooseAccount(std::u16string_view loginName);

protected:
    void onStart() override;
    void onEnable() override;
    // Lets go of the widgets, whose wired calls hold this panel.
    void onDestroy() override;

private:
    void slideHome();
    void slideTo(float x);
    void setTitle(std::u16string_view sprite);
    void setPasswordPlaceholder(std::u16string_view account);
    // The toggles' wired calls, handed the new state.
    void onLoginSelect(const Var& on);
    void onSavePassword(const Var&) {}
};

// The login screen's account panel: the installed hook's, else the panel
// above `from`; none without either.
PanelUser* loginAccountPanel(engine::Node* from);

class OneAccountHis final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneAccountHis)

public:
    static constexpr std::string_view kTemplate = "Static/Prefab/OneAccountHis";

    Ref<engine::Attachment> clone() const override { return make<OneAccountHis>(*this); }
    const engine::BehaviourTable& table() const override;

    static OneAccountHis* NewInstance(engine::Node* parent, std::u16string str);
    // The text of the first label under the row, inactive ones included.
    std::u16string loginName() const;
    void setLoginName(std::u16string name);

    void OnClick();
    void OnClickDelete();
};

}  // namespace zoka::login
