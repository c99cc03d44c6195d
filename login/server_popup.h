#pragma once
// The server list popup: one tab per server group, a "my servers" tab (-1)
// for servers where the account has a role and a "recommended" tab (-2) for
// servers in state 1; the chosen tab's rows appear one per 0.05 s. A click
// on a row selects its server on the login screen and closes the popup.
//
// Tabs and rows are named so that a grid sorting by name puts the special
// tabs first, then higher group numbers and ids: "OneServerSelect" or
// "OneServerInfo" + (2147483647 - n), computed as the platform's unchecked
// 32-bit int, so a negative group or id from the gateway wraps instead of
// overflowing (-5 gives "OneServerSelect-2147483644").

#include <cstdint>
#include <map>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "login/server_list.h"

namespace zoka::login {

// Tab indexes of the two special tabs.
inline constexpr std::int32_t kMyServers = -1;
inline constexpr std::int32_t kRecommended = -2;

// prefix + (2147483647 - n) as a 32-bit int.
std::u16string orderName(std::u16string_view prefix, std::int32_t n);

class OneServerInfo;

class OneServerSelect final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneServerSelect)

public:
    static constexpr std::string_view kTemplate = "Static/Prefab/OneServerSelect";

    Ref<engine::ui::Label> labelName;
    Ref<engine::ui::Toggle> cbSelect;
    std::int32_t mServerIndex = INT32_MIN;
    std::u16string mServerName;
    std::map<std::int32_t, Ref<OneServerInfo>> mAllServerInfos;

    Ref<engine::Attachment> clone() const override { return make<OneServerSelect>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    static OneServerSelect* NewInstance(engine::Node* parent, std::int32_t serverIndex,
                                        std::u16string serverRegionName);
    void setServerName(std::u16string name) { mServerName = std::move(name); }
    // The object's name and the label's text (nothing when unchanged).
    void setServerIndex(std::int32_t index);
    void OnSelectChange(const Var& on);

protected:
    void onWake() override;
    // Lets go of the widgets, so the toggle's call and this tab do not hold
    // each other.
    void onDestroy() override;
};

class OneServerInfo final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneServerInfo)

public:
    static constexpr std::string_view kTemplate = "Static/Prefab/OneServerInfo";

    Ref<engine::ui::SpriteWidget> spriteStateIcon, spriteSelfInfoFrame, spriteNew, zuan01, zuan02,
        zuan03, spriteStateBg;
    Ref<engine::ui::Label> labelId, labelName;
    Ref<engine::ui::TextureWidget> texIcon;
    Ref<engine::Node> goSelfInfo, star;
    Ref<ServerList> mServerList;
    Ref<engine::ui::WidgetGrid> lvGrid;
    Ref<engine::ui::Label> peoName, peoLv;

    Ref<engine::Attachment> clone() const override { return make<OneServerInfo>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    static OneServerInfo* NewInstance(engine::Node* parent, Ref<ServerList> server);
    // The row's name, sprites, texts and role level (nothing when unchanged).
    void setServerList(Ref<ServerList> server);
    // Selects the server and closes the popup.
    void OnClick();
};

class PanelServerList final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelServerList)

public:
    static constexpr std::string_view kCorShowServer = "CorShowServer";
    static constexpr double kRowPause = 0.05;

    Ref<engine::ui::WidgetGrid> gridServerSelect;
    Ref<engine::ui::WidgetGrid> gridServerInfo;
    Ref<engine::ui::WidgetGrid> gridServerSelf;
    Ref<engine::ui::Label> currentLabel;
    Ref<engine::Node> lastLogin;
    std::map<std::int32_t, Ref<OneServerSelect>> mAllServerSelects;

    Ref<engine::Attachment> clone() const override { return make<PanelServerList>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    // The popup while it is enabled; none after it is destroyed.
    static PanelServerList* instance();

    void ShowServer(std::int32_t index);
    engine::Routine CorShowServer(std::int32_t index);
    // Moves a partner row under gridServerSelf and the row list below it.
    void OnAddHavePartnerServer(engine::Node& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void makeTabs();
};

}  // namespace zoka::login
