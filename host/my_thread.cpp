#include "host/my_thread.h"

#include <algorithm>
#include <vector>

#include "core/binder.h"
#include "core/exception.h"
#include "script/runtime/script_lock.h"
#include "shell/logger.h"

namespace zoka {
namespace {

using namespace std::chrono_literals;

constexpr auto kPauseStep = 200ms;
constexpr auto kBagSleepUnit = 500ms;
constexpr std::u16string_view kAbortText = u"Thread was being aborted.";

struct Registry {
    std::mutex threadGuard;
    std::vector<Ref<ScriptThread>> runningThreads;
    // Every thread NewThread made that may still run, for StopAll.
    std::vector<Ref<ScriptThread>> made;
    std::mutex sleepGuard;
    std::function<void(std::chrono::milliseconds)> sleep;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

void pause(std::chrono::milliseconds ms) {
    std::function<void(std::chrono::milliseconds)> sleep;
    {
        Registry& r = registry();
        const std::lock_guard lock(r.sleepGuard);
        sleep = r.sleep;
    }
    if (!sleep) return ScriptThread::Sleep(ms);
    sleep(ms);
    safePoint();  // an abort during a counted pause
}

std::u16string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HostError& e) {
        return e.exception()->toString()->text();
    } catch (const std::exception& e) {
        return String::fromUtf8(e.what())->text();
    } catch (...) {
        return u"unknown error";
    }
}

}  // namespace

const MyThread::Events MyThread::kSuccessEvents = {
    &MyThread::onEvenVoid,       &MyThread::onEvenInt,    &MyThread::onEvenFloat,
    &MyThread::onEvenBool,       &MyThread::onEvenString, &MyThread::onEvenIntList,
    &MyThread::onEvenStringList, &MyThread::onEvenIntMap, &MyThread::onStringMap,
    &MyThread::onEvenDynObject};
const MyThread::Events MyThread::kErrorEvents = {
    &MyThread::onEvenVoidError,       &MyThread::onEvenIntError,    &MyThread::onEvenFloatError,
    &MyThread::onEvenBoolError,       &MyThread::onEvenStringError, &MyThread::onEvenIntListError,
    &MyThread::onEvenStringListError, &MyThread::onEvenIntMapError, &MyThread::onStringMapError,
    &MyThread::onEvenDynObjectError};

MyThread::MyThread()
    : strValue(String::make(u"")),
      iListValues(List::make(*types::scalar(Kind::Int32))),
      strListValues(List::make(types::string())),
      iMapValues(Dictionary::make(*types::scalar(Kind::Int32), *types::scalar(Kind::Int32))),
      strMapValues(Dictionary::make(types::string(), types::string())) {}

Ref<ScriptThread> MyThread::NewThread(const Ref<MyThread>& myThread) {
    if (!myThread) throwError(ErrorKind::NullReference, u"myThread");
    Registry& r = registry();
    auto t = make<ScriptThread>([myThread] { myThread->run(); });
    myThread->thread = t.get();
    {
        const std::lock_guard lock(r.threadGuard);
        r.runningThreads.push_back(t);
        std::erase_if(r.made,
                      [](const Ref<ScriptThread>& m) { return m->started() && !m->IsAlive(); });
        r.made.push_back(t);
    }
    myThread->iCount = 1;
    return t;
}

void MyThread::callFirst(const Events& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Ref<Delegate>& handler = this->*events[i];
        if (!handler) continue;
        const auto kind = static_cast<ScriptEvent>(i);
        Var value;
        switch (kind) {
            case ScriptEvent::Void:
                break;
            case ScriptEvent::Int:
                value = Var(iValue);
                break;
            case ScriptEvent::Float:
                value = Var(fValue);
                break;
            case ScriptEvent::Bool:
                value = Var(bValue);
                break;
            case ScriptEvent::String:
                value = Var(strValue);
                break;
            case ScriptEvent::IntList:
                value = Var(iListValues);
                break;
            case ScriptEvent::StringList:
                value = Var(strListValues);
                break;
            case ScriptEvent::IntMap:
                value = Var(iMapValues);
                break;
            case ScriptEvent::StringMap:
                value = Var(strMapValues);
                break;
            case ScriptEvent::DynObject: {
                // No bag: no sleep.
                const std::int32_t sleeps = doValue ? doValue->GetInt(u"sleep", 0) : 0;
                if (sleeps > 0) pause(sleeps * std::chrono::milliseconds(kBagSleepUnit));
                value = Var(doValue);
                break;
            }
        }
        if (kind == ScriptEvent::Void)
            handler->invoke({});
        else
            handler->invoke(std::span<const Var>(&value, 1));
        return;
    }
}

void MyThread::run() {
    try {
        auto pauseLength = 0ms;
        for (std::int32_t k = 1; k <= iCount; ++k) {
            try {
                callFirst(kSuccessEvents);
                finish();
                return;
            } catch (const ScriptStopped&) {
                throw;
            } catch (...) {
                Logger::LogError(u"crack in thread.check" + errorText(std::current_exception()));
            }
            try {
                callFirst(kErrorEvents);
            } catch (const ScriptStopped&) {
                throw;
            } catch (...) {
                // An error handler that fails: the attempt has failed already.
                Logger::LogError(u"crack in thread.check" + errorText(std::current_exception()));
            }
            pause(pauseLength);
            pauseLength += kPauseStep;
        }
    } catch (const ScriptStopped&) {
        Logger::LogError(u"ThreadAbortException:" + std::u16string(kAbortText));
    } catch (...) {
        Logger::LogError(u"crack in thread.check" + errorText(std::current_exception()));
    }
    finish();
    Logger::LogError(u"crack in thread.and reach max retry");
}

void MyThread::finish() {
    {
        const std::lock_guard lock(guard);
        mIsDone = true;
    }
    Registry& r = registry();
    const std::lock_guard lock(r.threadGuard);
    std::erase_if(r.runningThreads,
                  [this](const Ref<ScriptThread>& t) { return t.get() == thread; });
}

bool MyThread::isDone() const {
    const std::lock_guard lock(guard);
    return mIsDone;
}

void MyThread::Clear(std::int32_t waitMilliseconds) {
    Registry& r = registry();
    const std::int32_t steps = std::max(waitMilliseconds, 0) / 200;
    for (std::int32_t i = 0; i < steps; ++i) {
        {
            const std::lock_guard lock(r.threadGuard);
            if (std::none_of(r.runningThreads.begin(), r.runningThreads.end(),
                             [](const Ref<ScriptThread>& t) { return t && t->IsAlive(); }))
                return;
        }
        // Without the registry's lock: a finishing thread needs it to leave.
        const ScriptUnlock unlocked;
        pause(kPauseStep);
    }
    std::vector<Ref<ScriptThread>> copy;
    {
        const std::lock_guard lock(r.threadGuard);
        copy.swap(r.runningThreads);
    }
    for (const Ref<ScriptThread>& t : copy)
        if (t && t->IsAlive()) t->Abort();
}

void MyThread::StopAll() {
    Clear(0);
    Registry& r = registry();
    std::vector<Ref<ScriptThread>> made;
    {
        const std::lock_guard lock(r.threadGuard);
        made.swap(r.made);
    }
    for (const Ref<ScriptThread>& t : made) {
        t->Abort();
        t->Join();
    }
}

void MyThread::setSleep(std::function<void(std::chrono::milliseconds)> sleep) {
    Registry& r = registry();
    const std::lock_guard lock(r.sleepGuard);
    r.sleep = std::move(sleep);
}

std::size_t MyThread::registeredCount() {
    Registry& r = registry();
    const std::lock_guard lock(r.threadGuard);
    return r.runningThreads.size();
}

void MyThread::visitRefs(RefVisitor& v) const {
    for (const Ref<Object>& o :
         {Ref<Object>(doValue), Ref<Object>(strValue), Ref<Object>(iListValues),
          Ref<Object>(strListValues), Ref<Object>(iMapValues), Ref<Object>(strMapValues)})
        v.visit(o);
    for (auto e : kSuccessEvents) v.visit(Ref<Object>(this->*e));
    for (auto e : kErrorEvents) v.visit(Ref<Object>(this->*e));
}

// ---- Binding ----------------------------------------------------------------------------

const HostType& MyThread::staticType() {
    static const HostType type = describe<MyThread>(u"", u"MyThread", [](TypeBuilder<MyThread>& b) {
        b.ctor<>()
            .staticMethod(u"NewThread", &MyThread::NewThread)
            .method(u"run", &MyThread::run)
            .staticMethod(u"Clear", &MyThread::Clear)
            .property(u"isDone", &MyThread::isDone)
            .field(u"iCount", &MyThread::iCount)
            .field(u"iValue", &MyThread::iValue)
            .field(u"doValue", &MyThread::doValue)
            .field(u"fValue", &MyThread::fValue)
            .field(u"bValue", &MyThread::bValue)
            .field(u"strValue", &MyThread::strValue)
            .field(u"iListValues", &MyThread::iListValues)
            .field(u"strListValues", &MyThread::strListValues)
            .field(u"iMapValues", &MyThread::iMapValues)
            .field(u"strMapValues", &MyThread::strMapValues);
        static constexpr std::array<std::u16string_view, kScriptEventCount> kNames = {
            u"onEvenVoid",   u"onEvenInt",      u"onEvenFloat",      u"onEvenBool",
            u"onEvenString", u"onEvenIntList",  u"onEvenStringList", u"onEvenIntMap",
            u"onStringMap",  u"onEvenDynObject"};
        for (std::size_t i = 0; i < kScriptEventCount; ++i)
            b.event(std::u16string(kNames[i]), kSuccessEvents[i],
                    scriptEventType(static_cast<ScriptEvent>(i)));
        for (std::size_t i = 0; i < kScriptEventCount; ++i)
            b.event(std::u16string(kNames[i]) + u"Error", kErrorEvents[i],
                    scriptEventType(static_cast<ScriptEvent>(i)));
    });
    return type;
}
ZOKA_DESCRIBE_AT_START(MyThread::staticType())

}  // namespace zoka
