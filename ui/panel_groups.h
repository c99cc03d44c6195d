#pragma once
// Around the screens: `UIManager`, the holder of the main panel groups that
// scripts show and hide by `UIManager::PanelType`; `UIButtonMessageEx`, a
// button message that sends a text argument; `HidePopup`, which closes a
// popup by playing its tweens of one group backwards and deactivating it
// once they have ended.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "engine/behaviour.h"
#include "engine/ui/controls.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"

namespace zoka {

class UIManager final : public engine::Behaviour {
    ZOKA_HOST_CLASS(UIManager)

public:
    enum class PanelType : std::int32_t { Main, Battle, Other, Pop, Turorial, Map };

    UIManager() = default;
    UIManager(const UIManager& other);
    Ref<engine::Attachment> clone() const override { return make<UIManager>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::Node> goPanelMain, goPanelMainCenter, goPanelMainLeft, goPanelMainRight,
        goPanelBattle, goAllMainPanel, goAllPopPanel, goPanelTutorial, goAllLeftPanel,
        goAllRightPanel;
    Ref<engine::ui::TextureWidget> texMap;

    // The last started holder; none once it is destroyed.
    static inline Ref<UIManager> instance;

    // The group's object, none for a type outside Main..Map.
    engine::Node* group(PanelType panelType) const;
    // Activates the group's object unless it is active; with `bTween` its
    // active tweens of group 1 play from their beginning. Main stays as it
    // is while the registered "BattleField" panel's object is active.
    static void ShowPanel(PanelType panelType, bool bTween);
    static void HidePanel(PanelType panelType);

    void onStart() override;
    void onDestroy() override;
};

const HostType& hostEnumType(UIManager::PanelType);

class UIButtonMessageEx final : public engine::ui::ButtonMessage {
    ZOKA_HOST_CLASS(UIButtonMessageEx)

public:
    Ref<engine::Attachment> clone() const override { return make<UIButtonMessageEx>(*this); }

    // The text the message carries.
    std::u16string functionNameEx;

    // Nothing without a function name or argument; no receiver is required.
    void send() override;
};

class HidePopup final : public engine::Behaviour {
    ZOKA_HOST_CLASS(HidePopup)

public:
    // void (): the delegate type of `beginHide`.
    static const HostType& beginHideType();

    HidePopup() = default;
    HidePopup(const HidePopup& other);
    Ref<engine::Attachment> clone() const override { return make<HidePopup>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::Node> mainPanel;
    std::int32_t tweenGroup = 0;
    bool isTutorialDisableClick = false;
    bool isDestoryAfterHide = false;
    Ref<Delegate> beginHide;
    // The popup's tweens, collected at the first hide.
    std::vector<Ref<engine::ui::Tween>> mTweens;
    // A hide is running.
    bool isStart = false;

    // A click while clicks are ready starts the click cooldown and hides.
    void OnClick();
    void hide();
    void ForceDisable() { isStart = false; }

    void onFrame() override;
    void onDisable() override { isStart = false; }
    const engine::BehaviourTable& table() const override;

private:
    bool tweensCollected_ = false;
};

}  // namespace zoka
