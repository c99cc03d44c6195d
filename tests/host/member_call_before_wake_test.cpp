// A call by name on a script behaviour that has never woken fails, so that
// Main's unscaled delayed calls retry it until its object is activated (or
// give it up after 30 tries), rather than spending the call on nothing.

#include "core/exception.h"
#include "host/messages.h"
#include "tests/host/script_host_fixture.h"

namespace zoka::test {
namespace {

// Keeps a recorder behaviour asleep under a switched-off parent, then aims one direct call and
// some queued ones at it. The tests step the engine by frames and read the queue entry's try count
// and the text the script logged, so a call that ran, waits or was dropped can be told apart.
class BeforeWake : public ScriptHostTest {
protected:
    BeforeWake() {
        EXPECT_TRUE(compile(std::u16string(kRecorder)));
        markLoaded(u"Rec");
        scriptTemplate("Rec", u"Rec");
        hidden = node("hidden");
        // Must come before the instantiation: a copy made under an active parent wakes at once.
        hidden->setActive(false);
        engine::Node* t = engine.templates().get("Interface/Prefab/Rec");
        b = Ref<DynScirptBehaviour>(
            engine.world().instantiate(*t, hidden.get()).attachment<DynScirptBehaviour>());
    }
    void later(std::u16string name) {
        const Var value(String::make(u"x"));
        Main::DelayMemberCallIgnoreTimeScale(b.get(), std::move(name), {&value, 1}, 0.0f);
    }

    Ref<engine::Node> hidden;
    Ref<DynScirptBehaviour> b;
};

TEST_F(BeforeWake, ACallFailsAsAnInvalidOperation) {
    try {
        b->MemberCall(u"B", {});
        FAIL() << "a never-woken behaviour took the call";
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(ErrorKind::InvalidOperation));
        EXPECT_NE(std::string(e.what()).find(utf16ToUtf8(host::msg::kNoInstanceYet)),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(BeforeWake, TheUnscaledQueueRetriesUntilTheObjectIsActivated) {
    later(u"Note");
    // With a delay of 0 the call is due on the first frame and is tried once a frame, so 10 frames
    // give a count of 10.
    engine.runFrames(10, 0.1);
    EXPECT_EQ(Main::mIgnoreTimeScaleDelayMemberCallInfos.size(), 1u);
    EXPECT_EQ(Main::mIgnoreTimeScaleDelayMemberCallInfos[0]->_tryCount, 10);
    hidden->setActive(true);
    EXPECT_EQ(logOf(*b), "Awake;Enable;");
    engine.runFrames(2, 0.1);
    EXPECT_EQ(logOf(*b), "Awake;Enable;Start;x;");
    EXPECT_TRUE(Main::mIgnoreTimeScaleDelayMemberCallInfos.empty());
}

TEST_F(BeforeWake, ACallThatNeverFindsAnInstanceIsDroppedAfterThirtyTries) {
    later(u"Note");
    engine.runFrames(29, 0.1);
    ASSERT_EQ(Main::mIgnoreTimeScaleDelayMemberCallInfos.size(), 1u);
    // The 29 failed tries above leave the entry queued; this frame makes the thirtieth and removes
    // it, so waking the object afterwards logs no "x;".
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(Main::mIgnoreTimeScaleDelayMemberCallInfos.empty());
    hidden->setActive(true);
    engine.runFrames(2, 0.1);
    EXPECT_EQ(logOf(*b), "Awake;Enable;Start;");
}

}  // namespace
}  // namespace zoka::test
