// Main's small services for scripts and the platform: the push service's
// callbacks, the memory warning, the asset unload, the delayed mark and the
// delayed writes of the store.

#include <functional>
#include <string>
#include <utility>

#include "core/collections.h"
#include "core/string.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "shell/json_ex.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

constexpr std::u16string_view kBindDeviceToken = u"bindDeviceToken:";
constexpr double kDelayedMark = 1.0;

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
    if (unloadOperation) co_return;
    Logger::LogInfo(u"CorUnloadUnusedAssets:start");
    // The placeholder refuses further requests from now on, for every dt
    // (two calls in one frame would both run otherwise).
    unloadOperation = make<engine::AsyncOperation>();
    if (dt > 0)
        co_await engine::wait::Seconds{dt};
    else
        co_await engine::wait::Frame{};
    unloadOperation = node()->world()->engine().content().unloadUnusedAssets();
    while (unloadOperation && !unloadOperation->isDone()) co_await engine::wait::Frame{};
    unloadOperation = nullptr;
    co_await engine::wait::Frame{};
    Logger::LogInfo(u"CorUnloadUnusedAssets:end");
}

// ---- Delayed mark and delayed writes ------------------------------------------------------------

void Main::StartDelayedMark() {
    Main* main = instance();
    if (!main) return;
    main->stopRoutines("CorDelayedMark");
    main->startRoutineByName("CorDelayedMark");
}

engine::Routine Main::CorDelayedMark() {
    co_await engine::wait::Seconds{kDelayedMark};
    Logger::LogWarning(u"CorDelayedMark");
}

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

void Main::delaySet(std::function<void()> write, float delay) {
    startRoutine("CorDelaySet", CorDelaySet(std::move(write), delay));
}

engine::Routine Main::CorDelaySet(std::function<void()> write, float delay) {
    if (delay > 0)
        co_await engine::wait::Seconds{delay};
    else
        co_await engine::wait::Frame{};
    write();
}

}  // namespace zoka
