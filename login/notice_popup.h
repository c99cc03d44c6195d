#pragma once
// The notice popup: one tab button per notice of the gateway's notice group
// (the store's object "NewNotice"), in the order of the notice ids, and for
// the chosen notice its title and a body of the main text and numbered
// sub-sections in the toolkit's colour markup.
//
// The data may arrive after the popup opens, so an enabled popup polls for
// it: up to 21 tries 0.1 s apart, then it closes itself. A notice declares
// its number of sub-sections; at most kMaxSubSections are read, so a wrong
// count from the gateway cannot stall the screen.

#include <cstdint>
#include <map>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "host/dyn_net_object.h"

namespace zoka::login {

class OneNoticeButton final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneNoticeButton)

public:
    static constexpr std::string_view kTemplate = "Static/Prefab/OneNoticeButton";

    Ref<engine::ui::Label> labelName;
    Ref<engine::ui::Toggle> cbSelect;
    Ref<engine::ui::SpriteWidget> spriteTypeIcon;
    Ref<engine::ui::Label> labelTime;
    std::int32_t mNewsIndex = INT32_MIN;

    Ref<engine::Attachment> clone() const override { return make<OneNoticeButton>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    static OneNoticeButton* NewInstance(engine::Node* parent, std::int32_t newsIndex);
    void setNewsIndex(std::int32_t index);
    void SetBtName(std::u16string text);
    void SetBtTime(std::u16string text);
    void SetStateButton();
    // 0 "typeGonggao", 1 "typeHuodong", 2 "typeXiuzheng", else no sprite.
    void SetTypeIcon(std::int32_t type);
    // The toggle's change: the colour of the name, and when on the notice shown.
    void OnSelectChange(const Var& on);

protected:
    void onWake() override;
    // Lets go of the widgets, so the toggle's call and this button do not
    // hold each other.
    void onDestroy() override;
};

class PanelNotice final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelNotice)

public:
    static constexpr std::int32_t kTries = 20;
    static constexpr std::int32_t kMaxSubSections = 50;
    static constexpr std::string_view kPoll = "TimeSetNewsPanelData";

    Ref<engine::ui::WidgetGrid> gridButtons;
    Ref<engine::ui::Label> labelTitle;
    Ref<engine::ui::Label> labelNesw;
    Ref<engine::ui::TextureWidget> TextureTitle;
    std::map<std::int32_t, Ref<DynNetObject>> mDnoNews;
    std::map<std::int32_t, Ref<OneNoticeButton>> mAllNewss;
    std::int32_t mTimeCount = kTries;

    Ref<engine::Attachment> clone() const override { return make<PanelNotice>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    // The popup last enabled, or none.
    static PanelNotice* instance();

    bool LoadData();
    void SetButtons();
    void SetStateButton();
    void OnClickSwitchNews(std::int32_t newsIndex);
    void SetLabelNesw(std::int32_t newsIndex);
    std::u16string GetSonNewsTitleAndContent(std::int32_t dnoIndex, std::int32_t dnoKey) const;
    void RefreshDargPanel();
    void RefreshBtDargPanel();
    engine::Routine TimeSetNewsPanelData();

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    const DynNetObject* notice(std::int32_t id) const;
};

}  // namespace zoka::login
