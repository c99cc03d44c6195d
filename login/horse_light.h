#pragma once
// The two rolling banners of broadcast texts.
//
// PanelVQHorseLight plays queued messages one after another through the
// clips of its object's clip player: the background shows
// ("HorseLightShowBG"), each message rolls ("HorseLightShowOneMsgRoll",
// or "...RollX1" while the background is hidden), then the banner hides
// ("HorseLightHide"); the clips' end events call back by name. The queue is
// static, shared by every banner and kept across scenes. When the banner has
// been idle for a while (120 s, or what the network script answers) it
// queues one of the gateway's banner texts (GlobalData.marqueeMessages).
//
// PanelVQWorldHorseLight shows the world messages of its own queue for a
// fixed time each: 10 s while fewer than two wait, 5 s otherwise.
//
// Both run on the main thread only.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/ui/widget.h"

namespace zoka::login {

class PanelVQHorseLight final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelVQHorseLight)

public:
    class OneHorseLight final : public Object {
        ZOKA_HOST_CLASS(OneHorseLight)

    public:
        std::u16string msg;
        std::u16string icon;
    };

    // The idle wait without an answer from the network script.
    static constexpr double kIdleSeconds = 120.0;

    Ref<engine::ui::Label> msg;
    Ref<engine::ui::SpriteWidget> icon;
    Ref<engine::Node> bgGo;
    Ref<engine::Node> horseLightGo;
    float mD = 0.0f;
    float mDelay = 1.0f;
    // The first message of the current run.
    std::u16string info;
    bool mPlaying = false;

    static inline std::deque<Ref<OneHorseLight>> mHorseLight;

    Ref<engine::Attachment> clone() const override { return make<PanelVQHorseLight>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    // The live banner, or none.
    static PanelVQHorseLight* mInstance();

    // One entry per message; a message without an icon at its index gets "".
    static void AddHorseLight(std::span<const std::u16string> msgs,
                              std::span<const std::u16string> icons = {});
    static void AddHorseLight(std::u16string_view msg);
    static void CallClearHorseLight();

    void ClearHorseLight();
    void PlayOneHorseLight();
    void ShowOneMsg();
    void OnClickChat();
    // The ends of the clips.
    void OnShowBgDone();
    void OnShowMsgDone();
    void OnHideBgDone();
    // The idle routine, started and stopped by this name.
    engine::Routine Test();
    static constexpr std::string_view kTest = "Test";

protected:
    void onStart() override;

private:
    void play(std::string_view clip);
    void restartIdle();
};

class PanelVQWorldHorseLight final : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelVQWorldHorseLight)

public:
    std::vector<std::u16string> defaultWorldHorseLights;
    Ref<engine::ui::Label> labelMsg;
    Ref<engine::ui::SpriteWidget> spriteBG;
    Ref<engine::Node> ico;
    // Seconds a message stays, and seconds the current one has stood.
    float mTime = 3.0f;
    float mD = 0.0f;
    bool mPlaying = false;

    Ref<engine::Attachment> clone() const override { return make<PanelVQWorldHorseLight>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    void AddWorldHorseLight(std::u16string msg);
    void ShowWorldHorseMsg();
    void OnShowMsgFinish();
    void OnHideMsg();

protected:
    void onFrame() override;

private:
    void play(std::string_view clip);
};

}  // namespace zoka::login
