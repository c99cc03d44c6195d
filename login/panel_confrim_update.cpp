/*
 * Asks the player to confirm a download of a given size. Init fills the localised message and
 * shows the popup; the button messages then either pass control to PanelVQLogin and hide the
 * popup, or quit the game.
 */
#include "login/panel_confrim_update.h"

#include "core/binder.h"
#include "core/composite_format.h"
#include "engine/clone_map.h"
#include "login/panel_vq_login.h"
#include "shell/global_data.h"
#include "shell/main.h"

namespace zoka::login {

void PanelConfrimUpdate::remapRefs(const engine::CloneMap& map) {
    labelTips = map.map(labelTips);
}

void PanelConfrimUpdate::Init(float downloadSize) {
    const Var size[] = {Var(downloadSize)};
    if (labelTips)
        labelTips->setText(formatComposite(
            Main::globalData()->GetLocalString(u"MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"), size));
    // Shown after the text is set, and also without a label, so the question can still be
    // answered.
    node()->setActive(true);
}

void PanelConfrimUpdate::OnClickOK() {
    // Marked before the login code runs, so anything it reads from the store already sees the
    // update.
    Main::globalData()->SetInt(u"updateing", 1);
    PanelVQLogin::isLoginCheck();
    PanelVQLogin::OnRemindDownloadConfrimOK();
    node()->setActive(false);
}

void PanelConfrimUpdate::OnClickCancel() {
    // Without a Main instance the click does nothing.
    if (Main* main = Main::instance()) main->QuitGame();
}

const engine::BehaviourTable& PanelConfrimUpdate::table() const {
    using B = PanelConfrimUpdate;
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<B>()
                                                .message("OnClickOK", &B::OnClickOK)
                                                .message("OnClickCancel", &B::OnClickCancel)
                                                .build();
    return t;
}

const HostType& PanelConfrimUpdate::staticType() {
    static const HostType type = describe<PanelConfrimUpdate>(
        u"", u"PanelConfrimUpdate", [](TypeBuilder<PanelConfrimUpdate>& b) {
            b.base<engine::Behaviour>()
                .method(u"Init", &PanelConfrimUpdate::Init)
                .method(u"OnClickOK", &PanelConfrimUpdate::OnClickOK)
                .method(u"OnClickCancel", &PanelConfrimUpdate::OnClickCancel);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(PanelConfrimUpdate::staticType())

}  // namespace zoka::login
