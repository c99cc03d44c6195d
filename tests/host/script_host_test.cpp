// The script host on the engine stand-in: the environment pool, script
// behaviours with their instances, calls by name, update rates, delayed
// calls, panels and the "ProcessNetwork" behaviour.

#include <climits>

#include "core/collections.h"
#include "core/reflection.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui/stock_tweens.h"
#include "host/messages.h"
#include "script/runtime/script_lock.h"

#include <thread>
#include "tests/host/script_host_fixture.h"

namespace zoka::test {
namespace {

// Exercises the environment pool and script behaviours on an engine stepped frame by frame, and
// reads the outcome from the behaviour's value store, the static panel queries or the captured
// log. A typical test registers a template, copies it, and then sends events or calls to the copy.
// Waking happens during the copy but Start waits for the next frame, so many tests run one frame
// and blank the log before the part they check. Pool, panels and the delay key counter are reached
// through static members, so they are shared by all behaviours in a test.
class Recorded : public ScriptHostTest {
protected:
    Recorded() {
        EXPECT_TRUE(compile(std::u16string(kRecorder)));
        markLoaded(u"Rec");
    }
};

// ---- The pool ----------------------------------------------------------------------

struct PoolCase {
    // The processor count the pool is told it runs on, not that of the real machine.
    int processors;
    // Environments in the whole pool, lendable or not.
    std::size_t environments;
    // Environments in the free queue after setup, before the reserve is taken into account. With 8
    // processors these are 7 of 12: indexes 4 to 10, leaving the first four and the last one out.
    std::size_t free;
};

// The processor count has to go through the base constructor, because the pool is built there,
// before this class's own body runs.
class PoolSize : public ScriptHostTest, public testing::WithParamInterface<PoolCase> {
protected:
    PoolSize() : ScriptHostTest(GetParam().processors) {}
};

TEST_P(PoolSize, FollowsTheProcessorsAndLendsOnlyAboveTheReserve) {
    const auto envs = ForTestScript::envs();
    ASSERT_EQ(envs.size(), GetParam().environments);
    // The thread count is read before anything is lent, so it equals the number of free
    // environments.
    EXPECT_EQ(static_cast<std::size_t>(ForTestScript::GetThreadCount()), GetParam().free);
    // Lowering the reserve to 0 lends every free one, from index 4 on, once.
    for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(envs[0]);
    for (std::size_t i = 0; i < GetParam().free; ++i)
        EXPECT_EQ(ForTestScript::GetFreeEnv(), envs[4 + i]);
    // An exhausted queue yields null rather than a new environment.
    EXPECT_EQ(ForTestScript::GetFreeEnv(), nullptr);
}

// In every row the pool holds five more environments than it can lend.
INSTANTIATE_TEST_SUITE_P(Processors, PoolSize,
                         testing::Values(PoolCase{1, 6, 1}, PoolCase{2, 7, 2}, PoolCase{4, 8, 3},
                                         PoolCase{8, 12, 7}));

// Six processors leave five environments free, and the untouched reserve is 4, so 5 - 4 = 1 can be
// lent and the next request gets null.
TEST_F(ScriptHostTest, SixProcessorsLendOneEnvironmentAfterAReset) {
    EXPECT_EQ(ForTestScript::GetFreeEnv(), ForTestScript::envs()[4]);
    EXPECT_EQ(ForTestScript::GetFreeEnv(), nullptr);
}

TEST_F(ScriptHostTest, NewEnvTakesTheOldOneOutOfTheFreeQueue) {
    const auto before = ForTestScript::envs();
    const Ref<ZLS_Environment> fresh = ForTestScript::NewEnv(before[4]);
    const auto after = ForTestScript::envs();
    // The replacement goes to the end of the pool instead of taking the old one's index, so
    // indexes behind the removed one shift down.
    EXPECT_EQ(after.back(), fresh);
    EXPECT_EQ(std::find(after.begin(), after.end(), before[4]), after.end());
    for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(fresh);
    // Drains the queue until it yields null; the reserve was lowered to 0 first, since otherwise
    // some entries would stay unseen.
    for (Ref<ZLS_Environment> e; (e = ForTestScript::GetFreeEnv());) EXPECT_NE(e, before[4]);
}

TEST_F(ScriptHostTest, ASecondReleaseIsIgnoredWithAWarning) {
    const auto envs = ForTestScript::envs();
    ForTestScript::ReleaseEnv(envs[1]);
    ForTestScript::ReleaseEnv(envs[1]);
    // The true asks for a release along with the registration. The environment is already free, so
    // this gives the second of the two log entries expected below.
    ForTestScript::AddLoadedScript(u"X", envs[1], true);
    EXPECT_EQ(errors().size(), 2u);
    for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(envs[0]);
    int lent = 0;
    while (ForTestScript::GetFreeEnv()) ++lent;
    // Five were free from the start and the first release added one. Had the repeated releases
    // queued it again, the count would be higher than 6.
    EXPECT_EQ(lent, 6);  // indexes 4 to 8 and 1, each once
}

TEST_F(ScriptHostTest, ACompileThatFailsIsLoggedAndStillCounts) {
    // The helper's true means only that a compile was carried out, not that it succeeded; a broken
    // script is noticed through the log.
    EXPECT_TRUE(compile(u"class Broken { void F( { }"));
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().text.find(utf16ToUtf8(host::msg::kCompileCodeFailed)),
              std::string::npos);
}

TEST_F(ScriptHostTest, IsReadyNamesTheFirstMissingClass) {
    ForTestScript::mNeedLoadedScript = {u"TestBgMap", u"A", u"B"};
    markLoaded(u"A");
    EXPECT_FALSE(ForTestScript::IsReady());
    // The class name is joined to the message without a space. The count of 2 is "TestBgMap",
    // present from the start, and the "A" just marked.
    EXPECT_NE(log.entries().back().text.find("Bnot loaded yet.now loaded count=2"),
              std::string::npos);
    markLoaded(u"B");
    EXPECT_TRUE(ForTestScript::IsReady());
    EXPECT_NE(log.entries().back().text.find("Loaded count=3"), std::string::npos);
}

// The boot path: "TestBgMap" is loaded from the start; its LoadScript is
// asked for a missing class, and a thread compiles it into a free
// environment while the main thread's lookup sleeps without the script lock.
TEST_F(ScriptHostTest, TheLoaderPanelLoadsAMissingClassFromAThread) {
    ASSERT_TRUE(
        compile(uR"cs(
class TestBgMap {
    public object gameObject;
    public DynScirptBehaviour dsb;
    void LoadScript(string name) { dsb.SetString("asked", dsb.GetString("asked", "") + name + ";"); }
})cs"));
    scriptTemplate("TestBgMap", u"TestBgMap");
    // The loader has to exist before the copy below, because the lookup of a missing class asks
    // this panel's script for it.
    DynScirptBehaviour* loader = DynScirptBehaviour::ShowHotUpdatePanel(u"TestBgMap", nullptr);
    ASSERT_NE(loader, nullptr);
    // The first sleep lasts until a thread has compiled the class: it would
    // never end if the sleeping lookup kept the script lock.
    sleeper = [&] {
        // The fixture raises the counter before calling this, so the first poll sees 1; later
        // polls must not compile the class again.
        if (sleeps != 1) return;
        std::thread([] {
            // The thread takes the script lock itself, for the pool and the compiler alike, and
            // holds it until the class is registered.
            const ScriptLock lock;
            const Ref<ZLS_Environment> env = ForTestScript::GetFreeEnv();
            ProjectMap project;
            project.set(u"Late",
                        env->ParserToken(
                            u"class Late { public object gameObject; public DynScirptBehaviour "
                            u"dsb; void ScriptAwake() { dsb.SetInt(\"woke\", 1); } }"));
            env->Project_Compile(project, false);
            // Registers the class and hands the borrowed environment back in one step.
            ForTestScript::AddLoadedScript(u"Late", env, true);
        }).join();
    };
    scriptTemplate("Late", u"Late");
    // Waking happens inside the copy, so this line does not return until the lookup has found the
    // class or given up.
    Ref<DynScirptBehaviour> late = copy("Late");
    EXPECT_EQ(utf16ToUtf8(loader->GetString(u"asked", u"")), "Late;");
    // The thread is joined within the first sleep, so the next look finds the class and no second
    // sleep follows.
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(late->GetInt(u"woke", 0), 1);
    // The instance lives in the environment that compiled its class: index 4, the first one the
    // pool lends.
    EXPECT_EQ(&late->instanceHelper->content->environment(), ForTestScript::envs()[4].get());
}

TEST_F(ScriptHostTest, AClassNeverLoadedIsGivenUpAfterTwentyFourPolls) {
    scriptTemplate("Ghost", u"Ghost");
    Ref<DynScirptBehaviour> ghost = copy("Ghost");
    // No sleeper is set, so the polls are only counted and the test does not really wait.
    EXPECT_EQ(sleeps, 24);
    ASSERT_TRUE(ghost->instanceHelper);
    EXPECT_FALSE(ghost->instanceHelper->hasInstance());
    // After a failed lookup the behaviour has a helper without an instance, and a call quietly
    // returns none. A behaviour that never woke throws instead.
    EXPECT_TRUE(ghost->MemberCall(u"B", {}).isNone());
}

// ---- Behaviours and calls by name --------------------------------------------------

TEST_F(Recorded, EventsReachTheScriptInTheEnginesOrder) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    // Both are logged during the copy itself; Start needs the frame that follows.
    EXPECT_EQ(logOf(*b), "Awake;Enable;");
    engine.runFrames(1, kFrame);
    b->node()->send("OnClick");
    b->node()->send("OnPress", Var(true));
    // The recorder has no function for dragging, so this event leaves no trace in the log.
    b->node()->send("OnDrag", Var(1));
    // The message's text is the name of the function to call, which logs "B".
    b->node()->send("OnClickMessage", Var(String::make(u"B")));
    engine.world().destroy(*b->node());
    // Destruction takes effect in this frame, where Disable is logged before Destroy.
    engine.runFrames(1, kFrame);
    EXPECT_EQ(logOf(*b), "Awake;Enable;Start;Click;PressTrue;B;Disable;Destroy;");
    // The behaviour object outlives its node's destruction through the Ref, so its log is still
    // readable, but it has let go of the script instance.
    EXPECT_EQ(b->instanceHelper, nullptr);
}

TEST_F(Recorded, TheInstanceHoldsItsObjectAndBehaviour) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    EXPECT_EQ(b->instanceHelper->dsb(), b.get());
    EXPECT_EQ(b->instanceHelper->gameObject(), b->node());
}

TEST_F(Recorded, CallsByNameFromValuesAListOrAJoinedText) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    // Splits the text at each plus sign: the first part is the function's name, the others its
    // arguments. The empty part between the two plus signs is kept as an empty string, so A gets
    // its three arguments.
    b->MemberCallEx(u"A+b++c");
    auto list = List::makeArrayList();
    list->add(Var(String::make(u"B")));
    // The list's first element is the function's name; with nothing after it, B is called without
    // arguments.
    b->MemberCallByList(*list);
    // An unknown name gives none and no exception, unlike a function that throws.
    EXPECT_TRUE(b->MemberCall(u"Missing", {}).isNone());
    const Var three[] = {Var(std::int32_t{3})};
    EXPECT_EQ(b->MemberCall(u"Bump", three).asInt32(), 3);
    EXPECT_EQ(logOf(*b), "Awake;Enable;A(b,,c);B;");
}

TEST_F(Recorded, AFailedCallLeavesNothingOnTheHelpersStack) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    // Repeated so that anything a thrown call left behind would pile up; both stacks must be empty
    // again although the calls never returned normally.
    for (int i = 0; i < 3; ++i) EXPECT_THROW(b->MemberCall(u"Fail", {}), HostError);
    EXPECT_TRUE(b->instanceHelper->content->stackContent().empty());
    EXPECT_TRUE(b->instanceHelper->content->stackExpr().empty());
}

TEST_F(ScriptHostTest, ABehaviourThatNeverWokeRefusesCalls) {
    engine::Node& n = engine.world().create("Off");
    // Switched off before the behaviour is added, so that adding it does not wake it.
    n.setActive(false);
    auto& b = n.add<DynScirptBehaviour>();
    EXPECT_THROW(b.MemberCall(u"B", {}), HostError);
}

struct RateCase {
    // The rate in force when the behaviour starts, which fixes the interval between updates.
    float atStart;
    // The rate written to the field once the behaviour has started.
    float later;
    const char* expected;  // after four frames of 0.02 s
};

class UpdateRate : public Recorded, public testing::WithParamInterface<RateCase> {};

TEST_P(UpdateRate, GathersScaledTimeToTheRateFixedAtStart) {
    scriptTemplate("Rec", u"Rec", GetParam().atStart);
    Ref<DynScirptBehaviour> b = copy("Rec");
    engine.runFrames(1, kFrame);  // starts, then its first frame
    // Set after the first frame, so the cases can tell what is fixed at the start from what is
    // still read later.
    b->scriptUpdateFPS = GetParam().later;
    b->SetString(u"log", u"");
    engine.runFrames(4, kFrame);
    EXPECT_EQ(logOf(*b), GetParam().expected);
}

// At 30 the interval is 1 / 30 = 0.033 s, so two frames of 0.02 s are gathered and passed on as
// 0.04. At 100 the interval is shorter than a frame, yet there is one update a frame and no
// catching up. Starting at 0 stays silent even when raised to 30, starting at -1 updates every
// frame, and dropping from 30 to -1 stops the updates.
INSTANTIATE_TEST_SUITE_P(Rates, UpdateRate,
                         testing::Values(RateCase{30.0f, 30.0f, "U0.04;U0.04;"},
                                         RateCase{0.0f, 30.0f, ""},
                                         RateCase{-1.0f, 30.0f, "U0.02;U0.02;U0.02;U0.02;"},
                                         RateCase{100.0f, 100.0f, "U0.02;U0.02;U0.02;U0.02;"},
                                         RateCase{30.0f, -1.0f, ""}));

TEST_F(ScriptHostTest, TheValueStoreKeepsEachKindApart) {
    engine::Node& n = engine.world().create("Store");
    n.setActive(false);
    auto& b = n.add<DynScirptBehaviour>();
    b.SetString(u"k", u"text");
    // The key "k" exists as a string only, so asking for an int gives the default of 7 and leaves
    // the text untouched.
    EXPECT_EQ(b.GetInt(u"k", 7), 7);
    EXPECT_EQ(b.GetString(u"k", u""), u"text");
    b.SetBool(u"k", true);
    // Empties the string and bool stores together; both reads below fall back to their defaults.
    b.Clear();
    EXPECT_EQ(b.GetString(u"k", u"none"), u"none");
    EXPECT_FALSE(b.GetBool(u"k", false));
}

// ---- Delayed calls -----------------------------------------------------------------

TEST_F(Recorded, DelayedCallsRunWhenDueAndCancelByName) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    engine.runFrames(1, kFrame);
    b->SetString(u"log", u"");
    b->DelayMemberCall(u"B", {}, 0.05f);
    b->DelayMemberCall(u"B", {}, 0.05f);
    const Var abc[] = {Var(String::make(u"x")), Var(String::make(u"y")), Var(String::make(u"z"))};
    b->DelayMemberCall(u"A", abc, 0.05f);
    // Cancels by name and takes both pending calls of B, while A stays queued and runs within the
    // 0.1 s that follow.
    b->CancelDelayMemberCall(u"B");
    engine.runFrames(5, kFrame);
    EXPECT_EQ(logOf(*b), "A(x,y,z);");
    EXPECT_TRUE(b->mDelayInfos.empty());
}

TEST_F(Recorded, AReplacedCallRunsOnceAtItsNewTime) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    engine.runFrames(1, kFrame);
    b->SetString(u"log", u"");
    b->DelayMemberCall(u"B", {}, 0.05f);
    b->ReplaceDelayMemberCall(u"B", {}, 0.1f);
    // Four frames make 0.08 s: past the first call's 0.05 but short of the new 0.1. A surviving
    // first call would show here; two more frames reach 0.12 s and run the replacement.
    engine.runFrames(4, kFrame);
    EXPECT_EQ(logOf(*b), "");
    engine.runFrames(2, kFrame);
    EXPECT_EQ(logOf(*b), "B;");
}

TEST_F(Recorded, DisablingDropsPendingCalls) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    engine.runFrames(1, kFrame);
    b->DelayMemberCall(u"B", {}, 0.05f);
    // Dropping the calls belongs to disabling; enabling again does not bring them back. The log is
    // blanked only afterwards, since both steps write to it.
    b->setEnabled(false);
    b->setEnabled(true);
    b->SetString(u"log", u"");
    engine.runFrames(5, kFrame);
    EXPECT_EQ(logOf(*b), "");
}

TEST_F(Recorded, OnAnInactiveObjectMainRunsTheCallAndNothingCancelsIt) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    b->node()->setActive(false);
    b->SetString(u"log", u"");
    // With its object inactive the behaviour does not queue the call itself but leaves it to Main,
    // so the cancel on the next line finds nothing to remove.
    b->DelayMemberCall(u"B", {}, 0.05f);
    b->CancelAllDelayMemberCalls();
    b->node()->setActive(true);
    engine.runFrames(5, kFrame);
    // Searches for the entry instead of comparing the whole log, because reactivating the object
    // logs events of its own.
    EXPECT_NE(logOf(*b).find("B;"), std::string::npos);
}

TEST_F(Recorded, KeysCountAcrossBehavioursAndWrap) {
    scriptTemplate("Rec", u"Rec");
    Ref<DynScirptBehaviour> a = copy("Rec");
    Ref<DynScirptBehaviour> b = copy("Rec");
    // The counter is raised before it is used, so the three calls get INT_MAX, INT_MIN and INT_MIN
    // + 1. The first and last belong to a, and the ordered map puts the wrapped key in front of
    // the older one.
    DynScirptBehaviour::iKey = INT_MAX - 1;
    a->DelayMemberCall(u"B", {}, 1.0f);
    b->DelayMemberCall(u"B", {}, 1.0f);
    a->DelayMemberCall(u"B", {}, 1.0f);
    EXPECT_EQ(a->mDelayInfos.rbegin()->first, INT_MAX);
    EXPECT_EQ(b->mDelayInfos.begin()->first, INT_MIN);
    EXPECT_EQ(a->mDelayInfos.begin()->first, INT_MIN + 1);
    EXPECT_EQ(a->mDelayInfos.size(), 2u);
}

// ---- Panels and "ProcessNetwork" ---------------------------------------------------

TEST_F(Recorded, PanelsAreShownHiddenAndDestroyedByName) {
    scriptTemplate("Rec", u"Rec");
    // Without a parent argument this shows only a panel that already exists, so nothing is created
    // here.
    DynScirptBehaviour::ShowHotUpdatePanel(u"Rec");
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(u"Rec"));
    engine::Node& parent = engine.world().create("Parent");
    DynScirptBehaviour* panel = DynScirptBehaviour::ShowHotUpdatePanel(u"Rec", &parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->node()->parent(), &parent);
    EXPECT_TRUE(DynScirptBehaviour::isShown(u"Rec"));
    // A panel that exists is returned as it is: passing null does not move it away from its
    // parent.
    EXPECT_EQ(DynScirptBehaviour::ShowHotUpdatePanel(u"Rec", nullptr), panel);
    EXPECT_EQ(panel->node()->parent(), &parent);

    DynScirptBehaviour::HideHotUpdatePanel(u"Rec", false);
    // The panel has no closing tweens, so a single frame is enough for the hide to finish and the
    // entry to go.
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(u"Rec"));
    EXPECT_NE(DynScirptBehaviour::NewInstance(u"Rec", &parent), nullptr);
    // No template has this name, so the result is null.
    EXPECT_EQ(DynScirptBehaviour::NewInstance(u"Nothing", &parent), nullptr);
}

TEST_F(Recorded, AKeptPanelIsOnlyDeactivatedAndShownAgain) {
    // The last argument sets keepInMemory, which turns a hide into a deactivation.
    scriptTemplate("Kept", u"Rec", -1.0f, true);
    DynScirptBehaviour* panel = DynScirptBehaviour::ShowHotUpdatePanel(u"Kept", nullptr);
    ASSERT_NE(panel, nullptr);
    DynScirptBehaviour::HideHotUpdatePanel(u"Kept", false);
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isHidden(u"Kept"));
    EXPECT_TRUE(DynScirptBehaviour::isExist(u"Kept"));
    // The form without a parent is enough here, because the hidden panel still has its entry.
    DynScirptBehaviour::ShowHotUpdatePanel(u"Kept");
    EXPECT_TRUE(DynScirptBehaviour::isShown(u"Kept"));
}

TEST_F(Recorded, AHideRemovesOnlyItsOwnEntry) {
    scriptTemplate("Rec", u"Rec");
    scriptTemplate("Other", u"Rec");
    DynScirptBehaviour* other = DynScirptBehaviour::ShowHotUpdatePanel(u"Other", nullptr);
    DynScirptBehaviour* rec = DynScirptBehaviour::ShowHotUpdatePanel(u"Rec", nullptr);
    ASSERT_TRUE(other && rec);
    // "Other" hides with the script file name "Rec", which another panel holds.
    DynScirptBehaviour::HideHotUpdatePanel(u"Other", false);
    // Lets the hide finish; only then can the two entries be compared.
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isExist(u"Rec"));
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(u"Other"));
}

// A panel whose root and child carry closing tweens of group 1 (0.3 s), and
// whose root also loops a tween of group 2, which a hide does not wait for.
class TweenedPanel : public Recorded {
protected:
    // The style applies to the root's tween of group 1 only; the child's closing tween runs once
    // in either case.
    void panelTemplate(bool keepInMemory,
                       engine::ui::Tween::Style style = engine::ui::Tween::Style::Once) {
        engine.templates().add("Interface/Prefab/Rec", [=](engine::Node& root) {
            auto& b = root.add<DynScirptBehaviour>();
            b.scriptFileName = u"Rec";
            b.keepInMemory = keepInMemory;
            auto tween = [](engine::Node& n, std::int32_t group, engine::ui::Tween::Style s) {
                auto& t = n.add<engine::ui::ScaleTween>();
                t.tweenGroup = group;
                t.duration = 0.3f;
                t.style = s;
            };
            tween(root, 1, style);
            tween(root.world()->create("Child", &root), 1, engine::ui::Tween::Style::Once);
            tween(root, 2, engine::ui::Tween::Style::Loop);
        });
    }
    // Shown, with its opening tweens played to their end.
    Ref<DynScirptBehaviour> shown() {
        Ref<DynScirptBehaviour> panel(DynScirptBehaviour::ShowHotUpdatePanel(u"Rec", nullptr));
        EXPECT_TRUE(panel);
        // 25 frames make 0.5 s, past the 0.3 s of the opening tweens, so a later hide starts from
        // finished ones.
        engine.runFrames(25, kFrame);
        return panel;
    }
};

TEST_F(TweenedPanel, AHideWaitsForTheClosingTweensThenDestroys) {
    panelTemplate(false);
    const Ref<DynScirptBehaviour> panel = shown();
    DynScirptBehaviour::HideHotUpdatePanel(u"Rec", false);
    const auto closing = engine::ui::Tween::inGroup(*panel->node(), 1, engine::Search::Descendants);
    // The root's and the child's tweens of group 1; the root's looping tween is in group 2 and is
    // left out.
    ASSERT_EQ(closing.size(), 2u);
    // Closing plays the same tweens backwards instead of using separate ones.
    for (const auto* t : closing) EXPECT_FALSE(t->forward());
    // Keeps the node object readable after its destruction, so that alive() can still be asked.
    const Ref<engine::Node> object(panel->node());
    // 0.2 s is less than the tweens' 0.3, so the panel still counts as shown; the next 15 frames
    // bring it to 0.5 s.
    engine.runFrames(10, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isShown(u"Rec"));
    EXPECT_TRUE(object->alive());
    engine.runFrames(15, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isNotExist(u"Rec"));
    EXPECT_FALSE(object->alive());
}

TEST_F(TweenedPanel, AKeptPanelIsDeactivatedOnlyAfterItsTweens) {
    panelTemplate(true);
    const Ref<DynScirptBehaviour> panel = shown();
    DynScirptBehaviour::HideHotUpdatePanel(u"Rec", false);
    engine.runFrames(10, kFrame);
    // A kept panel also stays active while it closes; switching it off earlier would cut the
    // tweens short.
    EXPECT_TRUE(panel->node()->activeOwn());
    engine.runFrames(15, kFrame);
    EXPECT_FALSE(panel->node()->activeOwn());
    EXPECT_TRUE(DynScirptBehaviour::isExist(u"Rec"));
    EXPECT_TRUE(panel->node()->alive());
}

TEST_F(TweenedPanel, AShowDuringTheClosingTweensKeepsThePanel) {
    panelTemplate(false);
    const Ref<DynScirptBehaviour> panel = shown();
    DynScirptBehaviour::HideHotUpdatePanel(u"Rec", false);
    engine.runFrames(5, kFrame);
    // Comes 0.1 s into the closing, turns both tweens forward again and calls off the pending
    // hide.
    DynScirptBehaviour::ShowHotUpdatePanel(u"Rec");
    for (const auto* t : engine::ui::Tween::inGroup(*panel->node(), 1, engine::Search::Descendants))
        EXPECT_TRUE(t->forward());
    // A whole second, far more than a leftover hide would need to destroy the panel.
    engine.runFrames(50, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isShown(u"Rec"));
    EXPECT_TRUE(panel->node()->alive());
}

TEST_F(TweenedPanel, ALoopingClosingTweenKeepsTheHideWaiting) {
    panelTemplate(false, engine::ui::Tween::Style::Loop);
    const Ref<DynScirptBehaviour> panel = shown();
    DynScirptBehaviour::HideHotUpdatePanel(u"Rec", false);
    engine.runFrames(100, kFrame);
    EXPECT_TRUE(DynScirptBehaviour::isShown(u"Rec"));
    // After 2 s the hide is still one running routine of the panel, because a looping tween never
    // reports an end.
    EXPECT_EQ(panel->routineCount(), 1);
}

TEST_F(ScriptHostTest, ColliderEnabledFollowsTheBoxColliderOnly) {
    engine::Node& withBox = engine.world().create("WithBox");
    auto& box = withBox.add<engine::BoxCollider3>();
    auto& a = withBox.add<DynScirptBehaviour>();
    engine::Node& bare = engine.world().create("Bare");
    bare.add<engine::CircleCollider2>();
    auto& b = bare.add<DynScirptBehaviour>();
    EXPECT_TRUE(a.ColliderEnabled());
    a.setColliderEnabled(false);
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(a.ColliderEnabled());
    EXPECT_FALSE(b.ColliderEnabled());
    // Without a box collider the setter does nothing, and the circle collider does not stand in
    // for it.
    b.setColliderEnabled(true);
    EXPECT_FALSE(b.ColliderEnabled());
    // Scripts reach it as a property.
    const MethodInfo* get =
        reflect::findMethod(DynScirptBehaviour::staticType(), u"get_ColliderEnabled");
    const MethodInfo* set =
        reflect::findMethod(DynScirptBehaviour::staticType(), u"set_ColliderEnabled");
    ASSERT_TRUE(get && set);
    const Var on[] = {Var(true)};
    // Invoked on the behaviour that has the box, which was switched off above, so the setter's
    // effect can be seen on the collider itself.
    reflect::invoke(*set, Var(Ref<DynScirptBehaviour>(&a)), on);
    EXPECT_TRUE(box.enabled());
    EXPECT_TRUE(reflect::invoke(*get, Var(Ref<DynScirptBehaviour>(&a)), {}).asBool());
}

TEST_F(ScriptHostTest, ProcessNetworkIsMadeOnceEvenWhenItsWakeAsksForIt) {
    ASSERT_TRUE(
        compile(uR"cs(
class Net {
    public object gameObject;
    public DynScirptBehaviour dsb;
    void ScriptAwake() { DynScirptBehaviour d = DynScirptBehaviour.DsbProcessNetwork; }
    void ProcessNetMessage(Hashtable t) { dsb.SetInt("ret", 1); }
})cs"));
    markLoaded(u"Net");
    // Without a template nothing can be made and the result is null; this does not keep the later
    // request from succeeding.
    EXPECT_EQ(DynScirptBehaviour::DsbProcessNetwork(), nullptr);
    scriptTemplate("ProcessNetwork", u"Net");
    // The script's wake function asks for the same behaviour while it is still being made. That
    // inner request must not start another one, or the making would never end.
    DynScirptBehaviour* net = DynScirptBehaviour::DsbProcessNetwork();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(DynScirptBehaviour::DsbProcessNetwork(), net);
    EXPECT_TRUE(DynScirptBehaviour::HasProcessNetwork());
    net->ProcessNetMessage(Var(Dictionary::makeHashtable()));
    EXPECT_EQ(net->GetInt(u"ret", 0), 1);
    DynScirptBehaviour::Init();
    // Init does not forget the behaviour, so a repeated setup goes on using the one already made.
    EXPECT_TRUE(DynScirptBehaviour::HasProcessNetwork());
}

}  // namespace
}  // namespace zoka::test
