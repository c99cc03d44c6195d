// Background script calls: the worker, its retries on a fake clock, the
// hand-back one per frame in submit order through Main, dropped calls, and
// a call of a name accepted before the previous one was handed back.

#include "host/bg_thead_manager.h"

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/collections.h"
#include "shell/script_host_links.h"
#include "tests/host/script_host_fixture.h"

namespace zoka::test {
namespace {

using namespace std::chrono_literals;

// Runs methods of one small script class on the background worker and checks, frame by frame, when
// and where their completions arrive. The fixture compiles this text and puts its own clocks under
// the worker. A test submits a call, waits in real time until the worker marks it finished, then
// runs engine frames, because the completion method is called from a frame and not from the
// worker. The script's Note appends to a "log" text on the behaviour, so the order and number of
// completions can be read back as one string. Calls of one name share one state object, which
// several tests rely on.
constexpr std::u16string_view kBg =
    uR"cs(
class Bg {
    public object gameObject;
    public DynScirptBehaviour dsb;
    public int n;
    public int go;
    void Note(string s) { dsb.SetString("log", dsb.GetString("log", "") + s + ";"); }
    void Fail(MyThreadParam p) { throw new Exception("no"); }
    void Put(MyThreadParam p, object v) { p.iValue = (int)v; }
    void Got(MyThreadParam p) { Note("" + p.iValue); }
    void Done(MyThreadParam p) { Note("done" + p.retryCount + p.running); }
    void Nine(MyThreadParam p, object a, object b, object c, object d, object e, object f,
              object g, object h, object i) {
        p.strValue = "" + a + b + c + d + e + f + g + h + i;
    }
    void Wait(MyThreadParam p) { while (go == 0) {} }
    void Go() { go = 1; }
    int Count() { return n; }
    void Bump(MyThreadParam p, object times) {
        int t = (int)times;
        for (int i = 0; i < t; i++) n = n + 1;
    }
    void ScriptUpdate(float dt) { for (int i = 0; i < 10; i++) n = n + 1; }
    void Start(string f) { var op = BgTheadManager.RunAsync(f, dsb); op.callWhenFinished = "Done"; }
}
)cs";

class BgCallTest : public ScriptHostTest {
protected:
    // The hooks are copied before they are changed, so the destructor can put them back as they
    // were. The class is compiled and marked loaded before the template that names it is made.
    BgCallTest() : saved(scriptHostHooks()) {
        useFakeClocks(std::chrono::hours(0));
        ScriptHostHooks hooks = saved;
        // Frames hand finished calls back through this hook. Without it the worker would still
        // finish calls, but no completion would reach the log.
        hooks.checkBackgroundFinish = &BgTheadManager::CheckFinish;
        installScriptHostHooks(hooks);
        EXPECT_TRUE(compile(std::u16string(kBg)));
        markLoaded(u"Bg");
        scriptTemplate("Bg", u"Bg");
    }
    // The platform functions capture this fixture, so the default ones go back in before its
    // members are destroyed.
    ~BgCallTest() override {
        BgTheadManager::setPlatform(BgTheadManager::defaultPlatform());
        installScriptHostHooks(saved);
    }

    using Clock = AsyncTheadOperation::Clock;

    // The fake monotonic clock moves by the worker's pauses; the local clock
    // follows it, set back by `localSetBack` after its first reading.
    void useFakeClocks(std::chrono::hours localSetBack) {
        BgTheadManager::setPlatform({[this] { return Clock::time_point(fakeNow.load()); },
                                     [this, localSetBack] {
                                         // The first reading returns the unshifted time and later
                                         // ones are earlier by localSetBack, so the worker sees
                                         // its local clock jump backward between two readings.
                                         auto t = fakeNow.load();
                                         if (localReads++ > 0) t -= localSetBack;
                                         // The count is in nanoseconds and the result in units of
                                         // 100 ns: the starting 1000 hours are 3.6e15 ns, which
                                         // gives 3.6e13.
                                         return std::int64_t{t.count() / 100};
                                     },
                                     [this](std::chrono::milliseconds ms) {
                                         // The load and the store are separate steps, so this
                                         // holds only while a single thread, the worker, pauses
                                         // here. A pause of 25 ms moves the fake time by 25 ms at
                                         // once.
                                         if (errors().size() < clockStopsAtErrors)
                                             fakeNow = fakeNow.load() + ms;
                                         // A short real sleep keeps the worker from spinning,
                                         // since its pauses otherwise take no real time.
                                         std::this_thread::sleep_for(100us);
                                     }});
    }

    // A call failing every time: eleven attempts whose lines count the
    // retries, the pauses 150 ms to 600 ms between them, then one completion.
    void expectElevenAttemptsThenOneCompletion() {
        Ref<DynScirptBehaviour> b = behaviour();
        // Freezes the fake clock at the eleventh logged line, so the elapsed time measured below
        // ends with the last attempt, however long the test then waits.
        clockStopsAtErrors = 11;
        const auto start = fakeNow.load();
        const Var name[] = {Var(String::make(u"Fail"))};
        b->MemberCall(u"Start", name);  // through the script's own RunAsync
        engine.runFrames(1, kFrame);
        ASSERT_TRUE(waitFor([&] { return errors().size() >= 11; }));
        // The eleventh line can show up before the worker has marked the call finished, so frames
        // go on until the completion appears, 400 at most.
        for (int i = 0; i < 400 && logOf(*b).empty(); ++i) {
            engine.runFrames(1, kFrame);
            std::this_thread::sleep_for(1ms);
        }
        // Extra frames give a second, unwanted completion the chance to show up in the log.
        engine.runFrames(5, kFrame);
        // Done writes the retry count and the running flag as it sees them: both are already
        // reset, to 0 and False, when the completion runs.
        EXPECT_EQ(logOf(*b), "done0False;");
        const auto lines = errorTexts();
        ASSERT_EQ(lines.size(), 11u);
        // rfind with position 0 can match only at the start, so comparing with 0 is a prefix test.
        EXPECT_EQ(lines.front().rfind("doFailretryCount=0retryNextMs=0faild for", 0), 0u)
            << lines.front();
        for (std::size_t k = 1; k < 10; ++k)
            EXPECT_EQ(lines[k].rfind("doFailretryCount=" + std::to_string(k) + "retryNextMs=", 0),
                      0u)
                << lines[k];
        EXPECT_EQ(lines.back().rfind("doFailretryCount=10reach max retry.faild for", 0), 0u)
            << lines.back();
        EXPECT_NE(lines.back().find("no"), std::string::npos);
        // Each retry waits for the next 25 ms pass at most.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(fakeNow.load() - start);
        // Eleven attempts have ten pauses between them. Growing by 50 ms from 150 to 600, they add
        // up to 3750 ms.
        EXPECT_GE(elapsed.count(), 3750);
        // The upper bound is 5050 ms: the pauses, twelve passes of 25 ms and one second of slack.
        EXPECT_LE(elapsed.count(), 3750 + 12 * 25 + 1000);
        // Given up and handed back: the name is taken again at once.
        const auto again = BgTheadManager::RunAsync(u"Fail", b, {});
        EXPECT_TRUE(again->mtp->running());
        EXPECT_FALSE(again->held);
    }

    // Gives a copy whose script instance exists. The frame is needed before any MemberCall or
    // background call, and the check fails early if no instance was made.
    Ref<DynScirptBehaviour> behaviour() {
        Ref<DynScirptBehaviour> b = copy("Bg");
        engine.runFrames(1, kFrame);
        EXPECT_TRUE(b->instanceHelper && b->instanceHelper->hasInstance());
        return b;
    }
    // The completion name is set after the call is submitted. The worker may be done by then, but
    // the name is read at hand-back, in a frame the test has yet to run.
    static Ref<AsyncTheadOperation> run(std::u16string f, const Ref<DynScirptBehaviour>& b,
                                        std::initializer_list<Var> values = {},
                                        std::u16string whenFinished = u"Got") {
        const std::vector<Var> v(values);
        Ref<AsyncTheadOperation> op = BgTheadManager::RunAsync(std::move(f), b, v);
        op->callWhenFinished = std::move(whenFinished);
        return op;
    }
    // Waits, in real time, without running frames.
    static bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
        // Uses the real steady clock, not fakeNow, so a frozen fake clock cannot make this wait
        // forever. On timeout it returns false and the caller's assertion fails.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    static bool finished(const Ref<AsyncTheadOperation>& op) { return op->finished.load(); }
    std::vector<std::string> errorTexts() const {
        std::vector<std::string> out;
        for (const auto& e : errors()) out.push_back(e.text);
        return out;
    }

    ScriptHostHooks saved;
    // Atomic because the worker advances it while the test reads it. The start of 1000 hours
    // leaves room to set the local clock back an hour without going below zero.
    std::atomic<std::chrono::nanoseconds> fakeNow{std::chrono::hours(1000)};
    // The worker's pauses stop moving the clock once this many warnings and
    // errors are logged, so that waiting in real time adds nothing after.
    std::atomic<std::size_t> clockStopsAtErrors{SIZE_MAX};
    std::atomic<int> localReads{0};
};

TEST_F(BgCallTest, ACallFailingEveryTimeRunsElevenTimesThenCompletesOnce) {
    expectElevenAttemptsThenOneCompletion();
}

TEST_F(BgCallTest, RetriesKeepTheirPaceWhenTheLocalClockIsSetBack) {
    // Replaces the clocks from the constructor before any call is submitted. A pace taken from the
    // local clock would be off by 3600000 ms, far outside the 5050 ms allowed.
    useFakeClocks(std::chrono::hours(1));
    expectElevenAttemptsThenOneCompletion();
    // With a single reading the set-back would never have applied, and the test would prove
    // nothing.
    EXPECT_GT(localReads.load(), 1);
}

TEST_F(BgCallTest, CompletionsComeOnePerFrameInSubmitOrder) {
    Ref<DynScirptBehaviour> b = behaviour();
    const auto a = run(u"Put", b, {Var(std::int32_t{1})});
    const auto silent = run(u"Nine", b, {}, u"");  // the class lacks Nine of no values
    const auto c = BgTheadManager::RunAsync(u"Put", b, std::vector<Var>{});  // dropped
    const auto d = run(u"Bump", b, {Var(std::int32_t{3})});
    ASSERT_TRUE(waitFor([&] { return finished(a) && finished(silent) && finished(d); }));
    EXPECT_FALSE(finished(c));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(logOf(*b), "1;");
    engine.runFrames(1, kFrame);  // the call without completion leaves the list
    EXPECT_EQ(logOf(*b), "1;");
    engine.runFrames(1, kFrame);
    // Bump never writes iValue, so its completion notes the initial 0.
    EXPECT_EQ(logOf(*b), "1;0;");
    engine.runFrames(5, kFrame);
    EXPECT_EQ(logOf(*b), "1;0;");  // the dropped call never completes
}

TEST_F(BgCallTest, ACallOfARunningNameIsDroppedFromEveryBehaviour) {
    Ref<DynScirptBehaviour> b = behaviour();
    Ref<DynScirptBehaviour> other = behaviour();
    // Wait loops until the script's go is set, which keeps the name running for as long as the
    // test needs.
    const auto first = run(u"Wait", b, {}, u"Done");
    const auto again = run(u"Wait", other, {}, u"Done");
    EXPECT_TRUE(first->mtp->running());
    // The state belongs to the name and not to the behaviour: the dropped call gets the state
    // object of the running one.
    EXPECT_EQ(again->mtp, first->mtp);
    b->MemberCall(u"Go", {});
    ASSERT_TRUE(waitFor([&] { return finished(first); }));
    engine.runFrames(5, kFrame);
    EXPECT_EQ(logOf(*b), "done0False;");
    EXPECT_EQ(logOf(*other), "");
    EXPECT_FALSE(finished(again));
    // Handed back: the name is free again.
    other->MemberCall(u"Go", {});
    const auto third = run(u"Wait", other, {}, u"Done");
    ASSERT_TRUE(waitFor([&] { return finished(third); }));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(logOf(*other), "done0False;");
}

TEST_F(BgCallTest, ACallAcceptedBeforeThePreviousWasHandedBackWaitsForIt) {
    Ref<DynScirptBehaviour> b = behaviour();
    const auto first = run(u"Put", b, {Var(std::int32_t{1})});
    ASSERT_TRUE(waitFor([&] { return finished(first); }));
    const auto second = run(u"Put", b, {Var(std::int32_t{2})});  // accepted: running is false
    EXPECT_TRUE(second->mtp->running());
    std::this_thread::sleep_for(100ms);  // four passes of the worker
    EXPECT_FALSE(finished(second));
    // The second call would overwrite the shared iValue with 2, so it must not run before Got has
    // read the 1.
    EXPECT_EQ(second->mtp->iValue(), 1);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(logOf(*b), "1;");
    ASSERT_TRUE(waitFor([&] { return finished(second); }));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(logOf(*b), "1;2;");
}

TEST_F(BgCallTest, NineValuesFollowTheSharedStateAndTenAreRefused) {
    Ref<DynScirptBehaviour> b = behaviour();
    std::vector<Var> nine;
    for (int i = 1; i <= 9; ++i) nine.push_back(Var(std::int32_t{i}));
    const auto op = BgTheadManager::RunAsync(u"Nine", b, nine);
    ASSERT_TRUE(waitFor([&] { return finished(op); }));
    EXPECT_EQ(op->mtp->strValue()->text(), u"123456789");
    EXPECT_TRUE(errors().empty());

    nine.push_back(Var(std::int32_t{10}));
    // A marker in the shared state: had the refused call run, Nine would have replaced this text.
    op->mtp->setStrValue(String::make(u"kept"));
    engine.runFrames(1, kFrame);  // hands the first back
    const auto ten = BgTheadManager::RunAsync(u"Nine", b, nine);
    ASSERT_TRUE(waitFor([&] { return finished(ten); }));
    EXPECT_EQ(ten->mtp->strValue()->text(), u"kept");
    ASSERT_EQ(errorTexts().size(), 1u);
    EXPECT_EQ(errorTexts().front().rfind("too much params,should in 0~9", 0), 0u);
}

TEST_F(BgCallTest, ABehaviourUpdatesEveryFrameWhileItsOwnBackgroundCallRuns) {
    scriptTemplate("Busy", u"Bg", 100.0f);
    Ref<DynScirptBehaviour> b = copy("Busy");
    engine.runFrames(1, kFrame);
    constexpr int kLoop = 200000;
    const auto op = run(u"Bump", b, {Var(std::int32_t{kLoop})}, u"");
    int frames = 0;
    // Runs at least 20 frames and goes on until the loop ends. Both threads add to the same n, so
    // a lost increment would show: 20 frames give 10 * 21 + 200000 = 200210.
    for (; frames < 20 || !finished(op); ++frames) engine.runFrames(1, kFrame);
    // Every frame's update (the first frame's included) and the whole loop.
    EXPECT_EQ(b->MemberCall(u"Count", {}).asInt32(), 10 * (frames + 1) + kLoop);
    EXPECT_TRUE(errors().empty());
}

TEST_F(BgCallTest, ShutdownEndsTheWorkerInAnEndlessCallAndWithARetryDue) {
    Ref<DynScirptBehaviour> b = behaviour();
    const auto op = run(u"Fail", b);
    // The first logged error means that one attempt has failed and a retry is pending when
    // Shutdown is called.
    ASSERT_TRUE(waitFor([&] { return !errors().empty(); }));
    const auto endless = run(u"Wait", b);  // its loop never ends by itself
    // Real time for the worker to take up the endless call.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(BgTheadManager::workerAlive());
    BgTheadManager::Shutdown();
    EXPECT_FALSE(BgTheadManager::workerAlive());
    // A new call starts a new worker.
    const auto next = run(u"Put", b, {Var(std::int32_t{7})});
    ASSERT_TRUE(waitFor([&] { return finished(next); }));
    EXPECT_TRUE(BgTheadManager::workerAlive());
}

}  // namespace
}  // namespace zoka::test
