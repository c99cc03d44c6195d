#pragma once
// MyThread: a script's piece of code on a thread of its own. The thread calls
// the first success event that has a handler with its value; after a failure
// it logs, calls the first error event that has a handler, pauses (0 ms, then
// 200 ms more each time) and tries again, up to iCount attempts. NewThread
// registers the thread so that Clear (the environment pool's rebuild, and
// quit) can wait for the registered threads and stop those still alive.
//
// Whatever the events raise is caught at the thread's top: the thread always
// ends done and leaves the registry. A bag event with no bag counts "sleep" 0.
// Handlers run under the script lock, which their delegates take; the value
// fields and the events are set by the script before it starts the thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/collections.h"
#include "core/delegate.h"
#include "core/object.h"
#include "core/string.h"
#include "host/dyn_object.h"
#include "host/script_events.h"
#include "host/script_thread.h"

namespace zoka {

class MyThread final : public Object {
    ZOKA_HOST_CLASS(MyThread)

public:
    MyThread();

    static Ref<ScriptThread> NewThread(const Ref<MyThread>& myThread);
    void run();
    static void Clear(std::int32_t waitMilliseconds);
    // Stops every thread started through NewThread and waits for each (quit).
    static void StopAll();
    bool isDone() const;

    // The pauses of run and Clear; tests count them instead.
    static void setSleep(std::function<void(std::chrono::milliseconds)> sleep);
    // How many registered threads there are.
    static std::size_t registeredCount();

    void visitRefs(RefVisitor& v) const override;

    std::int32_t iCount = 5;
    std::int32_t iValue = 0;
    Ref<DynObject> doValue;
    float fValue = 0.0f;
    bool bValue = false;
    Ref<String> strValue;
    Ref<List> iListValues;
    Ref<List> strListValues;
    Ref<Dictionary> iMapValues;
    Ref<Dictionary> strMapValues;

    // The events, success then error, in the order of ScriptEvent.
    Ref<Delegate> onEvenVoid, onEvenInt, onEvenFloat, onEvenBool, onEvenString, onEvenIntList,
        onEvenStringList, onEvenIntMap, onStringMap, onEvenDynObject;
    Ref<Delegate> onEvenVoidError, onEvenIntError, onEvenFloatError, onEvenBoolError,
        onEvenStringError, onEvenIntListError, onEvenStringListError, onEvenIntMapError,
        onStringMapError, onEvenDynObjectError;
    using Events = std::array<Ref<Delegate> MyThread::*, kScriptEventCount>;
    static const Events kSuccessEvents;
    static const Events kErrorEvents;

private:
    // Calls the first of `events` that has a handler; nothing when none has.
    void callFirst(const Events& events);
    void finish();

    // Not owned: the thread owns this object while it may run, and outlives its run.
    ScriptThread* thread = nullptr;
    mutable std::mutex guard;
    bool mIsDone = false;
};

}  // namespace zoka
