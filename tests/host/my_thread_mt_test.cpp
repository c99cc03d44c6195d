// Script threads: the first attached event runs with its value, failures are
// retried with growing pauses (counted, not slept), errors in error handlers
// and missing bags end the thread cleanly, Clear waits and stops, and quit
// leaves no thread behind.

#include "host/my_thread.h"

#include <mutex>
#include <thread>

#include "host/bg_thead_manager.h"
#include "host/script_host.h"
#include "tests/host/script_host_fixture.h"

namespace zoka::test {
namespace {

using namespace std::chrono_literals;

// Wires different handlers onto a script thread object, starts it, and follows it from the test by
// calling further script functions by name. Handlers run on their own thread while the test polls,
// so results come back through the instance's fields: the done flag, the gathered text and the
// error count. Pauses go to a replaced sleep function that records them instead of waiting, except
// where a test puts the real one back. The fixture stops the threads before it takes its own
// recorder away.
constexpr std::u16string_view kTh =
    uR"cs(
class Th {
    public object gameObject;
    public DynScirptBehaviour dsb;
    public string got = "";
    public int errs;
    public MyThread mt;
    public Thread th;
    void OnStr(string s) { got = got + s; }
    void OnVoid() { got = got + "void"; }
    void OnInt(int i) { got = got + "int" + i; }
    void Boom(string s) { throw new Exception("bad"); }
    void CountErr(string s) { errs = errs + 1; }
    void ErrBoom(string s) { throw new Exception("worse"); }
    void Forever() {
        try { while (true) {} } catch (Exception e) { got = "caught"; }
    }
    void Bag(DynObject d) { got = got + (d == null ? "none" : "bag" + d.GetInt("sleep", 0)); }
    void Make() { mt = new MyThread(); mt.strValue = "hi"; mt.iValue = 7; }
    void Go(int count) { th = MyThread.NewThread(mt); mt.iCount = count; th.Start(); }
    void StrOnly(int count) { Make(); mt.onEvenString += OnStr; Go(count); }
    void VoidAndInt() { Make(); mt.onEvenInt += OnInt; mt.onEvenVoid += OnVoid; Go(1); }
    void Failing(int count) { Make(); mt.onEvenString += Boom; mt.onEvenStringError += CountErr; Go(count); }
    void FailingTwice() { Make(); mt.onEvenString += Boom; mt.onEvenStringError += ErrBoom; Go(2); }
    void Spin() { Make(); mt.onEvenVoid += Forever; Go(1); }
    void SpinLambda() {
        Make();
        mt.onEvenVoid += () => { try { while (true) {} } catch (Exception e) { got = "caught"; } };
        Go(1);
    }
    void NoBag() { Make(); mt.onEvenDynObject += Bag; Go(1); }
    void SleepyBag() {
        Make(); mt.doValue = new DynObject(DynObjectDataType.DT_ALL); mt.doValue.SetInt("sleep", 2);
        mt.onEvenDynObject += Bag; Go(1);
    }
    void SleepLong() {
        Make(); mt.doValue = new DynObject(DynObjectDataType.DT_ALL); mt.doValue.SetInt("sleep", 40);
        mt.onEvenDynObject += Bag; Go(1);
    }
    public Thread other;
    void JoinOther() { other.Join(); got = "joined"; }
    void JoinSpinner() { Spin(); other = th; Make(); mt.onEvenVoid += JoinOther; Go(1); }
    void AbortTh() { th.Abort(); }
    bool OtherAlive() { return other.IsAlive; }
    public int go;
    void Slow(string s) { while (go == 0) {} got = got + s; }
    void SetGo() { go = 1; }
    void SlowString() { Make(); mt.onEvenString += Slow; Go(1); }
    void ClearNow(int ms) { MyThread.Clear(ms); }
    void Unstarted() { Make(); MyThread.NewThread(mt); }
    bool Done() { return mt.isDone; }
    bool Alive() { return th.IsAlive; }
    string Got() { return got; }
    int Errs() { return errs; }
    void ResetErrs() { errs = 0; }
    Thread Th() { return th; }
    void Drop() { mt = null; th = null; other = null; }
}
)cs";

// One instance of the script class serves a whole test, so its gathered text and error count carry
// over from one started thread to the next, while Make replaces the thread object each time.
class MyThreadTest : public ScriptHostTest {
protected:
    MyThreadTest() {
        EXPECT_TRUE(compile(std::u16string(kTh)));
        markLoaded(u"Th");
        scriptTemplate("Th", u"Th");
        b = copy("Th");
        engine.runFrames(1, kFrame);
        countPauses();
    }
    // The order matters: the recording sleep function uses this fixture's mutex and list, so the
    // threads are stopped before it is replaced, and both happen before those members are
    // destroyed.
    ~MyThreadTest() override {
        stopScriptThreads();
        MyThread::setSleep(nullptr);
        call(u"Drop");  // the instance holds the thread object whose events hold the instance
    }
    // Returns without sleeping, so growing pauses cost a test no time. It can be entered from a
    // script thread while the test thread reads the list, hence the lock.
    void countPauses() {
        MyThread::setSleep([this](std::chrono::milliseconds ms) {
            const std::lock_guard lock(mutex);
            pauses.push_back(static_cast<int>(ms.count()));
        });
    }
    Var call(std::u16string_view f, std::int32_t n) {
        const Var v[] = {Var(n)};
        return b->MemberCall(f, v);
    }
    Var call(std::u16string_view f) { return b->MemberCall(f, {}); }
    // Polls a script function that must return a bool. The function is asked before the clock is
    // checked, so a condition that already holds succeeds at once; past the limit the result is
    // false rather than a hang.
    bool waitFor(std::u16string_view f, std::chrono::seconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!call(f).asBool()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::string got() { return utf16ToUtf8(static_cast<String*>(call(u"Got").object())->text()); }
    // The thread's own lines, without the interpreter's call dumps.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // Cuts each entry at " at 20"; an entry without that text is kept whole, because find then
        // gives npos and substr takes everything.
        for (const auto& e : errors())
            if (e.text.rfind("Dump Call in:", 0) != 0)
                out.push_back(e.text.substr(0, e.text.find(" at 20")));
        return out;
    }
    // The lines once there are `n` of them (the last comes after isDone).
    std::vector<std::string> linesAt(std::size_t n) const {
        // Gives up after 5000 rounds of 1 ms and returns what is there, so a missing line shows up
        // as a failed comparison in the caller.
        for (int i = 0; i < 5000 && lines().size() < n; ++i) std::this_thread::sleep_for(1ms);
        return lines();
    }
    // Returns a copy made under the lock, so the caller can compare it while a thread may still be
    // adding pauses.
    std::vector<int> pausesSoFar() {
        const std::lock_guard lock(mutex);
        return pauses;
    }

    Ref<DynScirptBehaviour> b;
    // Guards pauses, which script threads and the test thread both reach.
    std::mutex mutex;
    std::vector<int> pauses;
};

TEST_F(MyThreadTest, OnlyTheStringEventRunsOnceWithItsValue) {
    call(u"StrOnly", 1);
    ASSERT_TRUE(waitFor(u"Done"));
    EXPECT_EQ(got(), "hi");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(MyThread::registeredCount(), 0u);
}

TEST_F(MyThreadTest, TheFirstAttachedEventInTheTablesOrderRuns) {
    // The script attaches the int handler before the void one, yet only "void" is gathered: the
    // order of attaching does not decide which event runs.
    call(u"VoidAndInt");
    ASSERT_TRUE(waitFor(u"Done"));
    EXPECT_EQ(got(), "void");
}

TEST_F(MyThreadTest, FailuresAreRetriedWithPausesGrowingBy200Ms) {
    const struct {
        // The attempt number k, counted from 0, pauses k * 200 ms after failing, so 3 attempts
        // record 0, 200 and 400. The last failure pauses too.
        int count;
        std::vector<int> pauses;
    } cases[] = {{1, {0}}, {3, {0, 200, 400}}, {5, {0, 200, 400, 600, 800}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        log.clear();
        pauses.clear();
        call(u"Failing", c.count);
        ASSERT_TRUE(waitFor(u"Done"));
        EXPECT_EQ(pausesSoFar(), c.pauses);
        // One line for each failed attempt and one closing line: 3 attempts give 4 lines.
        const auto l = linesAt(c.count + 1);
        ASSERT_EQ(l.size(), static_cast<std::size_t>(c.count) + 1);
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(l[k].rfind("crack in thread.checkSystem.Exception: bad", 0), 0u) << l[k];
        EXPECT_EQ(l.back(), "crack in thread.and reach max retry");
        EXPECT_EQ(call(u"Errs").asInt32(), c.count);
        // The error count lives on the shared instance, so without the reset the second case would
        // read 1 + 3 instead of 3.
        call(u"ResetErrs");
    }
}

TEST_F(MyThreadTest, NoAttemptsMeansNoHandlerAndTheMaxRetryLine) {
    call(u"StrOnly", 0);
    ASSERT_TRUE(waitFor(u"Done"));
    EXPECT_EQ(got(), "");
    EXPECT_EQ(linesAt(1), std::vector<std::string>{"crack in thread.and reach max retry"});
    EXPECT_EQ(MyThread::registeredCount(), 0u);
}

TEST_F(MyThreadTest, AnErrorInTheErrorHandlerStillEndsTheThreadDone) {
    call(u"FailingTwice");
    ASSERT_TRUE(waitFor(u"Done"));
    // Each of the two attempts logs the handler's failure and then the error handler's own, and
    // the closing line follows: 2 * 2 + 1 = 5.
    const auto l = linesAt(5);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_NE(l[1].find("worse"), std::string::npos);
    EXPECT_NE(l[2].find("bad"), std::string::npos);
    EXPECT_EQ(l[4], "crack in thread.and reach max retry");
    EXPECT_EQ(MyThread::registeredCount(), 0u);
}

TEST_F(MyThreadTest, TheBagEventSleepsFirstAndAMissingBagSleepsNot) {
    call(u"NoBag");
    ASSERT_TRUE(waitFor(u"Done"));
    // Make leaves doValue unset, so the handler still runs but receives null.
    EXPECT_EQ(got(), "none");
    EXPECT_TRUE(pausesSoFar().empty());
    call(u"SleepyBag");
    ASSERT_TRUE(waitFor(u"Done"));
    // The text continues from the first thread's "none", and "bag2" is added by the second.
    EXPECT_EQ(got(), "nonebag2");
    // The bag's "sleep" of 2 becomes a single pause of 1000 ms, so one unit is 500 ms.
    EXPECT_EQ(pausesSoFar(), std::vector<int>{1000});
    EXPECT_TRUE(lines().empty());
}

TEST_F(MyThreadTest, ClearOfZeroStopsAnEndlessLoopThatNoCatchSees) {
    // A script function, and a lambda without parameters or result, whose
    // own failures end inside it: a stop is none of those.
    for (const std::u16string_view spin : {u"Spin", u"SpinLambda"}) {
        SCOPED_TRACE(utf16ToUtf8(spin));
        log.clear();
        call(spin);
        // Gives the thread time to enter its loop, so that the stop meets running script code.
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(call(u"Alive").asBool());
        MyThread::Clear(0);
        EXPECT_EQ(MyThread::registeredCount(), 0u);
        ASSERT_TRUE(waitFor(u"Done", 5s));
        // The done flag is set while the thread is still finishing, so its end has to be awaited
        // separately.
        for (int i = 0; i < 5000 && call(u"Alive").asBool(); ++i) std::this_thread::sleep_for(1ms);
        EXPECT_FALSE(call(u"Alive").asBool());
        // The script's catch block would have stored "caught"; empty text shows that the stop
        // passed through it.
        EXPECT_EQ(got(), "");
        EXPECT_EQ(linesAt(2),
                  (std::vector<std::string>{"ThreadAbortException:Thread was being aborted.",
                                            "crack in thread.and reach max retry"}));
    }
}

TEST_F(MyThreadTest, AStopEndsTheThreadsSleepAndJoinAtOnce) {
    // With the recording function the 20 s sleep would return at once and the handler would run,
    // leaving nothing to interrupt.
    MyThread::setSleep(nullptr);  // the real sleeps
    const std::vector<std::string> stopped{"ThreadAbortException:Thread was being aborted.",
                                           "crack in thread.and reach max retry"};
    call(u"SleepLong");  // 20 s before its handler
    std::this_thread::sleep_for(20ms);
    call(u"AbortTh");
    // The 5 s limit is far below the 20 s sleep, so this succeeds only if the abort cuts the sleep
    // short.
    ASSERT_TRUE(waitFor(u"Done", 5s));
    EXPECT_EQ(got(), "");
    EXPECT_EQ(linesAt(2), stopped);

    log.clear();
    call(u"JoinSpinner");  // joins a thread that never ends by itself
    std::this_thread::sleep_for(20ms);
    // By now th is the joining thread and other is the spinner, so only the joiner is aborted; the
    // spinner must still be alive below.
    call(u"AbortTh");
    ASSERT_TRUE(waitFor(u"Done", 5s));
    EXPECT_TRUE(call(u"OtherAlive").asBool());
    EXPECT_EQ(got(), "");
    EXPECT_EQ(linesAt(2), stopped);
}

TEST_F(MyThreadTest, ClearWaitsInStepsOf200MsWhileAThreadIsAlive) {
    call(u"Unstarted");  // registered, never alive
    MyThread::Clear(1000);
    EXPECT_TRUE(pausesSoFar().empty());
    // With nothing alive, Clear returns without a pause and leaves the unstarted thread
    // registered.
    EXPECT_EQ(MyThread::registeredCount(), 1u);
    call(u"Spin");
    std::this_thread::sleep_for(20ms);
    MyThread::Clear(399);
    // After one step of 200 ms only 199 of the 399 remain, too little for another. The spinner is
    // then stopped, and the registry is emptied of the unstarted thread as well.
    EXPECT_EQ(pausesSoFar(), std::vector<int>{200});
    EXPECT_EQ(MyThread::registeredCount(), 0u);
    ASSERT_TRUE(waitFor(u"Done", 5s));
}

TEST_F(MyThreadTest, AThreadFinishingDuringAPauseOfClearLeavesTheRegistry) {
    call(u"SlowString");
    std::this_thread::sleep_for(20ms);
    bool ended = false;
    // Stands in for the pause inside Clear and makes the worker finish during it, so that Clear
    // finds no live thread when it looks again.
    MyThread::setSleep([&](std::chrono::milliseconds ms) {
        {
            const std::lock_guard lock(mutex);
            pauses.push_back(static_cast<int>(ms.count()));
        }
        call(u"SetGo");  // the handler ends; the thread leaves the registry and ends
        for (int i = 0; i < 5000 && call(u"Alive").asBool(); ++i) std::this_thread::sleep_for(1ms);
        ended = !call(u"Alive").asBool();
    });
    call(u"ClearNow", 1000);  // from a script, under the script lock
    // The worker needs the script lock to leave its loop, so its end here shows that Clear gives
    // the lock up while it pauses.
    EXPECT_TRUE(ended);
    // One step out of a possible five: Clear stops waiting once the thread has ended, and the
    // empty log below shows it was not aborted.
    EXPECT_EQ(pausesSoFar(), std::vector<int>{200});
    EXPECT_TRUE(call(u"Done").asBool());
    EXPECT_EQ(got(), "hi");
    EXPECT_TRUE(lines().empty());
}

TEST_F(MyThreadTest, ResettingTheEnvironmentsStopsARunningThread) {
    call(u"Spin");
    std::this_thread::sleep_for(20ms);
    ForTestScript::ResetEnvs();
    EXPECT_EQ(MyThread::registeredCount(), 0u);
    // Because this waits for the thread to end, Alive can be checked directly without polling.
    MyThread::StopAll();  // joins
    EXPECT_FALSE(call(u"Alive").asBool());
}

TEST_F(MyThreadTest, QuitLeavesNoThreadBehind) {
    call(u"Spin");
    // Held outside the script because the second Spin overwrites the instance's th field, and both
    // threads are checked after the stop.
    const Var th = call(u"Th");
    call(u"Spin");
    const Var th2 = call(u"Th");
    // Adds an endless call on the background worker, so the stop has to end that thread besides
    // the two script threads.
    const auto op = BgTheadManager::RunAsync(u"Forever", b, {});
    std::this_thread::sleep_for(50ms);
    stopScriptThreads();
    EXPECT_FALSE(BgTheadManager::workerAlive());
    EXPECT_FALSE(static_cast<ScriptThread*>(th.object())->IsAlive());
    EXPECT_FALSE(static_cast<ScriptThread*>(th2.object())->IsAlive());
}

}  // namespace
}  // namespace zoka::test
