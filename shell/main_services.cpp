// Main's small services for scripts and the platform: the push service's
// callbacks, the memory warning, the asset unload, the delayed mark, the
// delayed writes of the store, calls by list, the chat hand-off, the click
// effect and the tween player.

#include <functional>
#include <string>
#include <utility>

#include "core/collections.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/events.h"
#include "engine/ui/tween.h"
#include "engine/world.h"
#include "shell/json_ex.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/main_scripts.h"
#include "shell/messages.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

constexpr std::u16string_view kBindDeviceToken = u"bindDeviceToken:";
constexpr double kDelayedMark = 1.0;
constexpr double kChatRetry = 0.5;
constexpr std::u16string_view kCbSendChat = u"CB_SendChat";
constexpr std::string_view kClickEffect = "Static/ClickEffect";
constexpr std::string_view kClickEffectChild = "child";
// The effect is made at 1/360 scale, so its child moves 360 units per world unit.
constexpr float kClickEffectUnits = 360.0f;
constexpr float kClickEffectLife = 0.45f;
const engine::Float3 kClickEffectAt{0.0f, 0.0f, 5.0f};

// A Var that holds no String reads as empty text, so callers need no type check of their own. The
// result is a copy and stays valid after the Var is gone.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? std::u16string(s->text()) : std::u16string();
}

}  // namespace

// ---- Push service and memory --------------------------------------------------------------------

void Main::OnMiPushRequestSucc(const Var& json) {
    const std::u16string text = textOf(json);
    const Var decoded = JsonEx::decode(String::make(text));
    const Dictionary* table = decoded.as<Dictionary>();
    if (!table || !table->isHashtable()) {
        Logger::LogWarning(u"Unable to parse Json string:" + text);
        return;
    }
    const std::u16string selector = textOf(table->get(Var(String::make(u"selector"))));
    Logger::LogWarning(u"selector:" + selector);
    // Any other selector leaves the flag as it was; OnMiPushRequestErr clears it.
    if (selector == kBindDeviceToken) isMiPushSuccess = true;
}

void Main::OnMiPushRequestErr(const Var& json) {
    isMiPushSuccess = false;
    Logger::LogWarning(u"MiPushRequestErr:" + textOf(json));
}

void Main::OnMemoryWarning() {
    Logger::LogWarning(u"OnMemoryWarning");
}

// ---- Asset unload -------------------------------------------------------------------------------

void Main::UnloadUnusedAssets(float dt) {
    if (unloadOperation) return;
    if (Main* main = instance())
        main->startRoutine("CorUnloadUnusedAssets", main->CorUnloadUnusedAssets(dt));
}

engine::Routine Main::CorUnloadUnusedAssets(float dt) {
    // Tested again although UnloadUnusedAssets has tested it: two routines started before either
    // has run its body would both have passed that first test.
    if (unloadOperation) co_return;
    Logger::LogInfo(u"CorUnloadUnusedAssets:start");
    // The placeholder refuses further requests from now on, for every dt
    // (two calls in one frame would both run otherwise).
    unloadOperation = make<engine::AsyncOperation>();
    // Zero, a negative value and NaN all fail this test and wait one frame instead.
    if (dt > 0)
        co_await engine::wait::Seconds{dt};
    else
        co_await engine::wait::Frame{};
    // The real operation replaces the placeholder directly, so the field is not null at any point
    // between the two and requests stay refused. The loop below tests for null too, since the
    // field can be changed while the routine is suspended.
    unloadOperation = node()->world()->engine().content().unloadUnusedAssets();
    while (unloadOperation && !unloadOperation->isDone()) co_await engine::wait::Frame{};
    // Cleared before the last frame's wait, so a new request is accepted from here on, even before
    // the end line is logged.
    unloadOperation = nullptr;
    co_await engine::wait::Frame{};
    Logger::LogInfo(u"CorUnloadUnusedAssets:end");
}

// ---- Delayed mark and delayed writes ------------------------------------------------------------

void Main::StartDelayedMark() {
    // Stopping the pending routine first makes repeated calls push the mark back instead of adding
    // marks: calls at 0 s and 0.6 s give one log line, at about 1.6 s.
    Main* main = instance();
    if (!main) return;
    main->stopRoutines("CorDelayedMark");
    main->startRoutineByName("CorDelayedMark");
}

engine::Routine Main::CorDelayedMark() {
    co_await engine::wait::Seconds{kDelayedMark};
    Logger::LogWarning(u"CorDelayedMark");
}

// The name is taken by value and moved into the closure, because the write runs after the caller
// has returned. globalData() is asked at the time of the write, not now. The other DelaySet
// methods work the same way.
void Main::DelaySetInt(std::u16string name, std::int32_t value, float delay) {
    delaySet([name = std::move(name), value] { globalData()->SetInt(name, value); }, delay);
}

void Main::DelaySetFloat(std::u16string name, float value, float delay) {
    delaySet([name = std::move(name), value] { globalData()->SetFloat(name, value); }, delay);
}

void Main::DelaySetString(std::u16string name, std::u16string value, float delay) {
    delaySet([name = std::move(name),
              value = std::move(value)] { globalData()->SetString(name, value); },
             delay);
}

void Main::DelaySetObject(std::u16string name, Var value, float delay) {
    delaySet([name = std::move(name),
              value = std::move(value)] { globalData()->SetObject(name, value); },
             delay);
}

// Earlier writes are not cancelled, even for the same name, so the one that falls due last wins:
// value 1 with delay 2.0 followed at once by value 2 with delay 0.5 ends as 1.
void Main::delaySet(std::function<void()> write, float delay) {
    startRoutine("CorDelaySet", CorDelaySet(std::move(write), delay));
}

// The closure must be a by-value parameter: it then lives in the coroutine's frame, while a
// reference would dangle once delaySet has returned.
engine::Routine Main::CorDelaySet(std::function<void()> write, float delay) {
    if (delay > 0)
        co_await engine::wait::Seconds{delay};
    else
        co_await engine::wait::Frame{};
    write();
}

// ---- Calls by list and the chat hand-off --------------------------------------------------------

void Main::MemberCallByList(List& list) {
    if (list.size() == 0) return;
    auto* dsb = list.at(static_cast<std::int64_t>(list.size() - 1)).as<ScriptBehaviourLink>();
    if (IsDestroyed(dsb)) return;
    // Taken before the removal, since the list may hold the last reference to the behaviour.
    const Ref<ScriptBehaviourLink> target(dsb);
    list.removeAt(static_cast<std::int64_t>(list.size() - 1));
    target->MemberCallByList(list);
}

// A null group is dropped here; the routine uses the group without testing it.
void Main::DispatchChatGroup(Ref<NetGroup> group) {
    if (group) startRoutine("CorDispatchChatGroup", CorDispatchChatGroup(std::move(group)));
}

engine::Routine Main::CorDispatchChatGroup(Ref<NetGroup> group) {
    auto processNetwork = scriptHostHooks().processNetwork;
    Ref<ScriptBehaviourLink> dsb;
    // Records that come before the network script exists wait here, with a new try every 0.5 s and
    // no limit on the tries. The Ref then holds the behaviour across the whole loop.
    while (!(dsb = Ref<ScriptBehaviourLink>(processNetwork ? processNetwork() : nullptr)))
        co_await engine::wait::Seconds{kChatRetry};
    auto chatJson = networkServices().chatJson;
    for (std::int32_t i = 0; i < group->GetCount(); ++i) {
        const Ref<NetObject> child = group->GetChild(i);
        const std::u16string* json = child && chatJson ? chatJson(*child) : nullptr;
        if (!json) continue;
        // The record's text is the players' own: only its size is logged.
        Logger::LogInfo(std::string(shell::msg::kChatRecord) + std::to_string(i) + ", " +
                        std::to_string(json->size()) + " chars");
        const Var values[] = {detail::decodeTable(*json)};
        // Text that is not a hash table costs only its own record; the loop goes on with the next.
        if (values[0].isNone()) continue;
        // Tested for each record, because the script call for an earlier one may have destroyed
        // the behaviour. The Ref keeps the memory, not the live object, so the remaining records
        // are given up.
        if (IsDestroyed(dsb.get())) co_return;
        // The result is ignored on purpose of the loop: a failed call is already logged and the
        // next record is still sent.
        detail::guardedCall(dsb.get(), kCbSendChat, values);
    }
}

// ---- Click effect and tweens --------------------------------------------------------------------

void Main::OnPress(const Var& pressed) {
    // The kind is tested before the value is read; false or a Var of another kind makes no effect.
    if (pressed.kind() != Kind::Bool || !pressed.asBool()) return;
    engine::World& world = *node()->world();
    engine::Node* original = world.engine().templates().get(kClickEffect);
    if (!original) {
        Logger::LogError(shell::msg::kNoClickEffect);
        return;
    }
    engine::Node& effect = world.instantiate(*original, kClickEffectAt);
    effect.setLocalPosition({});
    const float scale = 1.0f / kClickEffectUnits;
    effect.setLocalScale({scale, scale, scale});
    for (engine::Node* child : effect.children()) {
        if (child->name() != kClickEffectChild) continue;
        const engine::Vector3 at =
            engine::ui::ToolkitCamera::screenToWorldPoint(engine::input().pointerPosition());
        // The root sits at the origin with scale 1/360, so the factor cancels out: a pointer at
        // world x 0.5 gives local x 180, which shows at 0.5 again. Depth is dropped to 0.
        child->setLocalPosition({at.x * kClickEffectUnits, at.y * kClickEffectUnits, 0.0f});
        DestoryIgnoreTimeScaleDelay(&effect, kClickEffectLife);
        return;
    }
    Logger::LogError(shell::msg::kNoClickEffectChild);
    // Without the named child nothing can be placed under the pointer, so the copy just made is
    // handed over for removal and does not pile up with each press.
    DestoryDelay(&effect, 0.0f);
}

void Main::PlayTweens(engine::Node* target, std::int32_t group, bool includeChildren,
                      bool includeHidden, bool reset) {
    if (!target) return;
    // Comes before the search, which may select by active state; a target that was off would
    // otherwise be searched while inactive.
    target->setActive(true);
    using engine::Search;
    // includeHidden counts only together with includeChildren: false and true still search the
    // target alone.
    const Search where = !includeChildren ? Search::Self
                         : includeHidden  ? Search::Descendants
                                          : Search::ActiveDescendants;
    for (engine::ui::Tween* tween : engine::ui::Tween::inGroup(*target, group, where)) {
        // Without reset a tween plays on from where it stands.
        if (reset) tween->resetToBeginning();
        tween->playForward();
    }
}

}  // namespace zoka
