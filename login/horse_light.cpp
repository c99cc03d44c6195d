#include "login/horse_light.h"

#include "core/binder.h"
#include "core/collections.h"
#include "engine/animation.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/random_source.h"
#include "host/dyn_scirpt_behaviour.h"
#include "shell/host_values.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

using engine::Node;

constexpr std::string_view kShowBg = "HorseLightShowBG";
constexpr std::string_view kRoll = "HorseLightShowOneMsgRoll";
constexpr std::string_view kRollX1 = "HorseLightShowOneMsgRollX1";
constexpr std::string_view kHide = "HorseLightHide";
constexpr std::string_view kWorldShow = "WorldHorseShow";
constexpr std::string_view kWorldOut = "WorldHorseOut";
constexpr std::u16string_view kIdleDelayFunction = u"BlackMenuCalledMethod_36";
constexpr std::u16string_view kChatFunction = u"BlackMenuCalledMethod_35";

Ref<PanelVQHorseLight> liveBanner;

bool active(const Ref<Node>& n) {
    return n && n->alive() && n->activeOwn();
}

void setActive(const Ref<Node>& n, bool on) {
    if (n && n->alive()) n->setActive(on);
}

void setText(const Ref<engine::ui::Label>& label, std::u16string text) {
    if (label) label->setText(std::move(text));
}

// Rewinds the node's clip player and plays the clip; nothing without one.
void playClip(Node* node, std::string_view clip) {
    engine::ClipPlayer* player = node ? node->attachment<engine::ClipPlayer>() : nullptr;
    if (!player) return;
    player->rewind();
    player->play(clip);
}

const List& idleTexts() {
    return *Main::globalData()->marqueeMessages;
}

}  // namespace

// ---- The queued banner ----------------------------------------------------------------------

PanelVQHorseLight* PanelVQHorseLight::mInstance() {
    return liveBanner && liveBanner->alive() ? liveBanner.get() : nullptr;
}

void PanelVQHorseLight::remapRefs(const engine::CloneMap& map) {
    msg = map.map(msg);
    icon = map.map(icon);
    bgGo = Ref<Node>(map.node(bgGo.get()));
    horseLightGo = Ref<Node>(map.node(horseLightGo.get()));
}

void PanelVQHorseLight::AddHorseLight(std::span<const std::u16string> msgs,
                                      std::span<const std::u16string> icons) {
    for (std::size_t i = 0; i < msgs.size(); ++i) {
        auto entry = make<OneHorseLight>();
        entry->msg = msgs[i];
        if (i < icons.size()) entry->icon = icons[i];
        mHorseLight.push_back(std::move(entry));
    }
    if (PanelVQHorseLight* banner = mInstance()) banner->PlayOneHorseLight();
}

void PanelVQHorseLight::AddHorseLight(std::u16string_view msg) {
    const std::u16string one(msg);
    AddHorseLight(std::span(&one, 1));
}

void PanelVQHorseLight::CallClearHorseLight() {
    if (PanelVQHorseLight* banner = mInstance()) banner->ClearHorseLight();
}

void PanelVQHorseLight::ClearHorseLight() {
    mHorseLight.clear();
    setActive(bgGo, false);
    setActive(horseLightGo, false);
    mPlaying = false;
}

void PanelVQHorseLight::onStart() {
    liveBanner = Ref<PanelVQHorseLight>(this);
    startRoutine(std::string(kTest), Test());
}

void PanelVQHorseLight::play(std::string_view clip) {
    playClip(node(), clip);
}

void PanelVQHorseLight::PlayOneHorseLight() {
    if (mPlaying || mHorseLight.empty()) return;
    mPlaying = true;
    if (!node()->activeOwn()) node()->setActive(true);
    info = mHorseLight.front()->msg;
    mHorseLight.pop_front();
    setText(msg, info);
    if (active(bgGo)) {
        ShowOneMsg();
    } else {
        play(kShowBg);
    }
}

void PanelVQHorseLight::ShowOneMsg() {
    play(active(bgGo) ? kRoll : kRollX1);
}

void PanelVQHorseLight::OnShowBgDone() {
    ShowOneMsg();
}

void PanelVQHorseLight::OnShowMsgDone() {
    if (mHorseLight.empty()) {
        play(kHide);
        return;
    }
    setText(msg, mHorseLight.front()->msg);
    mHorseLight.pop_front();
    ShowOneMsg();
}

void PanelVQHorseLight::OnHideBgDone() {
    mPlaying = false;
    PlayOneHorseLight();
    if (!mPlaying && idleTexts().size() > 0) restartIdle();
}

void PanelVQHorseLight::restartIdle() {
    stopRoutines(kTest);
    startRoutine(std::string(kTest), Test());
}

engine::Routine PanelVQHorseLight::Test() {
    double wait = kIdleSeconds;
    if (DynScirptBehaviour::HasProcessNetwork()) {
        const Var delay =
            DynScirptBehaviour::DsbProcessNetwork()->MemberCall(kIdleDelayFunction, {});
        if (delay.kind() == Kind::Single) wait = delay.asSingle();
    }
    co_await engine::wait::seconds(wait);
    const List& texts = idleTexts();
    if (texts.size() == 0) co_return;
    const auto pick = engine::randomSource().range(0, static_cast<std::int32_t>(texts.size()));
    const String* text = texts.at(pick).as<String>();
    AddHorseLight(text ? std::u16string_view(text->text()) : std::u16string_view());
}

void PanelVQHorseLight::OnClickChat() {
    if (DynScirptBehaviour* network = DynScirptBehaviour::DsbProcessNetwork())
        network->MemberCall(kChatFunction, {});
}

const engine::BehaviourTable& PanelVQHorseLight::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<PanelVQHorseLight>()
            .message("OnShowBgDone", &PanelVQHorseLight::OnShowBgDone)
            .message("OnShowMsgDone", &PanelVQHorseLight::OnShowMsgDone)
            .message("OnHideBgDone", &PanelVQHorseLight::OnHideBgDone)
            .message("OnClick", &PanelVQHorseLight::OnClickChat)
            .message("OnClickChat", &PanelVQHorseLight::OnClickChat)
            .routine(std::string(kTest), &PanelVQHorseLight::Test)
            .build();
    return t;
}

// ---- The world banner -----------------------------------------------------------------------

void PanelVQWorldHorseLight::remapRefs(const engine::CloneMap& map) {
    labelMsg = map.map(labelMsg);
    spriteBG = map.map(spriteBG);
    ico = Ref<Node>(map.node(ico.get()));
}

void PanelVQWorldHorseLight::play(std::string_view clip) {
    playClip(node(), clip);
}

void PanelVQWorldHorseLight::AddWorldHorseLight(std::u16string msg) {
    defaultWorldHorseLights.push_back(std::move(msg));
    mTime = defaultWorldHorseLights.size() < 2 ? 10.0f : 5.0f;
    if (!mPlaying) ShowWorldHorseMsg();
}

void PanelVQWorldHorseLight::ShowWorldHorseMsg() {
    if (defaultWorldHorseLights.empty()) return;
    if (spriteBG && spriteBG->node()) spriteBG->node()->setActive(true);
    setText(labelMsg, std::move(defaultWorldHorseLights.front()));
    defaultWorldHorseLights.erase(defaultWorldHorseLights.begin());
    play(kWorldShow);
    mPlaying = true;
    mD = 0.0f;
}

void PanelVQWorldHorseLight::onFrame() {
    if (!mPlaying) return;
    mD += static_cast<float>(engine::Engine::running().clock().deltaTime());
    if (mD > mTime) {
        mD = 0.0f;
        OnShowMsgFinish();
    }
}

void PanelVQWorldHorseLight::OnShowMsgFinish() {
    if (!mPlaying) return;
    if (defaultWorldHorseLights.empty()) {
        OnHideMsg();
    } else {
        ShowWorldHorseMsg();
    }
}

void PanelVQWorldHorseLight::OnHideMsg() {
    play(kWorldOut);
    mPlaying = false;
    if (spriteBG && spriteBG->node()) spriteBG->node()->setActive(false);
}

// ---- Bindings -------------------------------------------------------------------------------

namespace {

// A list scripts passed; none is the null-reference error.
const List& present(const List* list) {
    if (!list) throwError(ErrorKind::NullReference);
    return *list;
}

std::vector<std::u16string> texts(const List& list) {
    std::vector<std::u16string> out;
    for (const Var& v : list.copyItems()) {
        const String* s = v.as<String>();
        out.push_back(s ? s->text() : std::u16string());
    }
    return out;
}

}  // namespace

const HostType& PanelVQHorseLight::OneHorseLight::staticType() {
    static const HostType type = describe<OneHorseLight>(
        u"", u"PanelVQHorseLight+OneHorseLight", [](TypeBuilder<OneHorseLight>& b) {
            b.ctor<>().field(u"msg", &OneHorseLight::msg).field(u"icon", &OneHorseLight::icon);
        });
    return type;
}

const HostType& PanelVQHorseLight::staticType() {
    static const HostType type = describe<PanelVQHorseLight>(
        u"", u"PanelVQHorseLight", [](TypeBuilder<PanelVQHorseLight>& b) {
            const HostType* list = &hostListType<std::u16string>();
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"msg", &PanelVQHorseLight::msg)
                .field(u"icon", &PanelVQHorseLight::icon)
                .field(u"bgGo", &PanelVQHorseLight::bgGo)
                .field(u"horseLightGo", &PanelVQHorseLight::horseLightGo)
                .field(u"mD", &PanelVQHorseLight::mD)
                .field(u"mDelay", &PanelVQHorseLight::mDelay)
                .field(u"info", &PanelVQHorseLight::info)
                .field(u"mPlaying", &PanelVQHorseLight::mPlaying)
                .staticProperty(u"mInstance", [] { return Ref<PanelVQHorseLight>(mInstance()); })
                .staticMethod(u"AddHorseLight",
                              [](const List* msgs, const List* icons) {
                                  const auto i =
                                      icons ? texts(*icons) : std::vector<std::u16string>();
                                  AddHorseLight(texts(present(msgs)), i);
                              })
                .params({list, list})
                .staticMethod(u"AddHorseLight",
                              [](const List* msgs) { AddHorseLight(texts(present(msgs))); })
                .params({list})
                .staticMethod(u"AddHorseLight",
                              [](const std::u16string& msg) { AddHorseLight(msg); })
                .staticMethod(u"CallClearHorseLight", &PanelVQHorseLight::CallClearHorseLight)
                .method(u"ClearHorseLight", &PanelVQHorseLight::ClearHorseLight)
                .method(u"PlayOneHorseLight", &PanelVQHorseLight::PlayOneHorseLight)
                .method(u"ShowOneMsg", &PanelVQHorseLight::ShowOneMsg)
                .method(u"OnClickChat", &PanelVQHorseLight::OnClickChat)
                .method(u"OnShowBgDone", &PanelVQHorseLight::OnShowBgDone)
                .method(u"OnShowMsgDone", &PanelVQHorseLight::OnShowMsgDone)
                .method(u"OnHideBgDone", &PanelVQHorseLight::OnHideBgDone);
        });
    return type;
}

const HostType& PanelVQWorldHorseLight::staticType() {
    static const HostType type = describe<PanelVQWorldHorseLight>(
        u"", u"PanelVQWorldHorseLight", [](TypeBuilder<PanelVQWorldHorseLight>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"labelMsg", &PanelVQWorldHorseLight::labelMsg)
                .field(u"spriteBG", &PanelVQWorldHorseLight::spriteBG)
                .field(u"ico", &PanelVQWorldHorseLight::ico)
                .field(u"mTime", &PanelVQWorldHorseLight::mTime)
                .field(u"mD", &PanelVQWorldHorseLight::mD)
                .field(u"mPlaying", &PanelVQWorldHorseLight::mPlaying)
                .method(u"AddWorldHorseLight", &PanelVQWorldHorseLight::AddWorldHorseLight)
                .method(u"ShowWorldHorseMsg", &PanelVQWorldHorseLight::ShowWorldHorseMsg)
                .method(u"OnShowMsgFinish", &PanelVQWorldHorseLight::OnShowMsgFinish)
                .method(u"OnHideMsg", &PanelVQWorldHorseLight::OnHideMsg);
        });
    return type;
}

}  // namespace zoka::login

ZOKA_DESCRIBE_AT_START(zoka::login::PanelVQHorseLight::OneHorseLight::staticType())
ZOKA_DESCRIBE_AT_START(zoka::login::PanelVQHorseLight::staticType())
ZOKA_DESCRIBE_AT_START(zoka::login::PanelVQWorldHorseLight::staticType())
