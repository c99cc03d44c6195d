// The native side: messages addressed by object and method name, delivered
// in the next frame; the headless phone bridge; permissions whose scripted
// answers come back as handler calls.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_inbox.h"
#include "engine/native_messages.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;

// The text of the host error `f` raises, or "(none)".
std::string errorOf(const std::function<void()>& f) {
    // Only HostError becomes text. An exception of another type leaves the helper and fails the
    // calling test, so "(none)" means that `f` returned normally.
    try {
        f();
    } catch (const HostError& e) {
        return utf16ToUtf8(e.exception()->message()->text());
    }
    return "(none)";
}

// Two recorders sit on one node and share one journal, so a message that reaches the node shows up
// as two lines, "A:..." before "B:...", in the order the recorders were added.
class NativeTest : public ::testing::Test {
protected:
    NativeTest() {
        Node& sdk = engine.world().create("SDKBridge");
        sdk.add<Recorder>(journal, "A");
        sdk.add<Recorder>(journal, "B");
        // This frame lets the recorders get through their start-up hooks, and take() throws those
        // lines away. Without it a test could not expect an empty journal right after posting.
        engine.runFrames(1, 0.1);
        journal.take();
    }
    // The handler calls of one frame.
    Lines handled() {
        // Runs exactly one frame, which is when posted messages are delivered, and empties the
        // whole journal. A second call therefore shows only what was handled since the first.
        engine.runFrames(1, 0.1);
        Lines calls;
        for (std::string& line : journal.take()) {
            // The recorders also write "A:frame", "A:late" and the like on each frame. The filter
            // goes by substring, so a handler with another name would need its own word here.
            if (line.find("echo") != std::string::npos || line.find("ping") != std::string::npos)
                calls.push_back(std::move(line));
        }
        return calls;
    }

    // The order of these four members matters, since they are destroyed in reverse: the engine
    // goes first, while the journal its recorders write to and the sink that catches its warnings
    // still exist.
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
};

TEST_F(NativeTest, AMessageReachesEveryHandlerOfTheNamedObjectInTheNextFrame) {
    postNativeMessage("SDKBridge", "Echo", "{\"code\":0}");
    postNativeMessage("SDKBridge", "Ping", "");
    // Posting only queues the message; no handler has run until handled() runs the frame.
    EXPECT_TRUE(journal.lines.empty());
    // Messages are delivered in posting order, and each goes to all handlers before the next one
    // starts: both echoes, then both pings. The ping handler takes no argument, so its empty text
    // leaves no trace.
    EXPECT_EQ(handled(), (Lines{"A:echo {\"code\":0}", "B:echo {\"code\":0}", "A:ping", "B:ping"}));
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(NativeTest, AMessageWithoutAnActiveObjectOrAHandlerIsDroppedWithAWarning) {
    // The node exists but is inactive, and the expected warning is the same as for a name that no
    // node has.
    engine.world().create("Hidden").setActive(false);
    postNativeMessage("Nobody", "Echo", "x");
    postNativeMessage("Hidden", "Echo", "x");
    // Recorder's table lists only Ping and Echo as messages. Two recorders lack the handler, yet
    // one warning is expected: it is given per message, not per behaviour.
    postNativeMessage("SDKBridge", "OnLoginSuccess", "x");
    EXPECT_EQ(handled(), Lines{});
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Warning, "native message to no active object: Nobody.Echo"},
        {LogSeverity::Warning, "native message to no active object: Hidden.Echo"},
        {LogSeverity::Warning, "native message without a handler: SDKBridge.OnLoginSuccess"}};
    EXPECT_EQ(log.entries(), expected);
}

// A plain TEST without the fixture, because the fixture would bring a running engine with it.
TEST(NativeMessages, AMessageArrivingWithoutARunningEngineIsDropped) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    postNativeMessage("SDKBridge", "Echo", "late");
    // No frame runs here to deliver the message, so the test drains the inbox itself. The warning
    // appears at this point, and no error is raised.
    mainInbox().drain();
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Warning, "native message dropped, no engine is running: SDKBridge.Echo"}};
    EXPECT_EQ(log.entries(), expected);
}

TEST_F(NativeTest, TheHeadlessPhoneHasNoNotchAndRefusesUnknownMembers) {
    PhoneBridge& phone = engine.phone();
    // Reading the field counts as a call too: it is the first entry in the list checked at the
    // end, and is there once because the object is fetched once.
    NativeObject activity = phone.staticField(PhoneBridge::kPlayerClass, "currentActivity");
    EXPECT_FALSE(activity.callBool("IsLiuHai"));
    // The object already in hand answers by the bridge's present state, so it need not be fetched
    // again after a change.
    phone.setNotched(true);
    EXPECT_TRUE(activity.callBool("IsLiuHai"));
    phone.setNotched(false);
    activity.call("finishAffinity");
    // The error names the member with its owner in front: the object's name for an instance call,
    // the full class name for a static one.
    EXPECT_EQ(errorOf([&] { activity.callBool("HasCutout"); }),
              "no such native member: activity.HasCutout");
    EXPECT_EQ(errorOf([&] { phone.staticField("com.example.Other", "currentActivity"); }),
              "no such native member: com.example.Other.currentActivity");
    EXPECT_EQ(errorOf([&] { phone.callStatic(PhoneBridge::kSystemClass, "gc"); }),
              "no such native member: java.lang.System.gc");
    // Here the member is known and the argument is at fault. A missing argument and a String
    // holding "0" give the same error, so text is not converted to a number.
    EXPECT_EQ(errorOf([&] { phone.callStatic(PhoneBridge::kSystemClass, "exit"); }),
              "native call needs an integer argument: exit");
    const Var text[] = {Var(String::make(u"0"))};
    EXPECT_EQ(errorOf([&] { phone.callStatic(PhoneBridge::kSystemClass, "exit", text); }),
              "native call needs an integer argument: exit");
    // The two refused exits must not have stopped the engine on their way to the error.
    EXPECT_FALSE(engine.hasQuit());
    // Only the calls that were made are recorded.
    EXPECT_EQ(phone.calls(), (Lines{"zoka.engine.Player.currentActivity", "activity.IsLiuHai",
                                    "activity.IsLiuHai", "activity.finishAffinity"}));
}

TEST_F(NativeTest, ExitStopsTheRunnerAtTheEndOfTheFrameWithItsCode) {
    Node& quitter = engine.world().create("Quitter");
    testing::Scripted& s = quitter.add<testing::Scripted>();
    int frames = 0;
    s.frame = [&](testing::Scripted&) {
        if (++frames == 3) {
            // A 32-bit integer Var is the form that exit accepts, in contrast to the String
            // refused in the test above.
            const Var code[] = {Var(std::int32_t{0})};
            engine.phone().callStatic(PhoneBridge::kSystemClass, "exit", code);
        }
    };
    // Ten frames are allowed, but the hook calls exit in the third. That frame still counts as
    // run, so the result is 3 and not 2.
    EXPECT_EQ(engine.runFrames(10, 0.1), 3);
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_EQ(engine.exitCode(), 0);
    // The quit hooks ran on the way out.
    const Lines left = journal.take();
    // The line is searched for, not compared with a full list, because the journal also holds what
    // both recorders wrote during the three frames.
    EXPECT_NE(std::find(left.begin(), left.end(), "A:quit"), left.end());
}

TEST_F(NativeTest, PermissionAnswersArriveInTheNextFrameAsHandlerCalls) {
    // Writes one line per answer, made of a word for the handler that ran and the permission it
    // was given, so a single list proves handler, argument and order together.
    class Asker : public Behaviour {
    public:
        explicit Asker(Lines& heard) : heard_(&heard) {}
        Ref<Attachment> clone() const override { return make<Asker>(*this); }
        const BehaviourTable& table() const override {
            // Built on the first call and shared by all Askers; it ties message names to member
            // functions, and holds nothing of a single instance.
            static const BehaviourTable t =
                BehaviourTable::Builder<Asker>()
                    .message("OnPermissionGranted", &Asker::granted)
                    .message("OnPermissionDenied", &Asker::denied)
                    .message("OnPermissionDeniedAndDontAskAgain", &Asker::never)
                    .build();
            return t;
        }

    private:
        void hear(const char* how, const Var& v) {
            heard_->push_back(std::string(how) + " " + utf16ToUtf8(v.as<String>()->text()));
        }
        void granted(const Var& v) { hear("granted", v); }
        void denied(const Var& v) { hear("denied", v); }
        void never(const Var& v) { hear("never", v); }
        Lines* heard_;
    };
    Lines heard;
    engine.world().create("Login").add<Asker>(heard);
    Permissions& p = engine.permissions();
    p.setAnswer("android.permission.CAMERA", Permissions::Answer::Granted);
    p.setAnswer("android.permission.READ_PHONE_STATE", Permissions::Answer::Denied);
    p.setAnswer("android.permission.RECORD_AUDIO", Permissions::Answer::DeniedAndDontAskAgain);

    // The last name has no scripted answer and shows the default: it is expected as "denied", not
    // as "never" or as silence.
    for (const char* name : {"android.permission.CAMERA", "android.permission.READ_PHONE_STATE",
                             "android.permission.RECORD_AUDIO", "android.permission.UNSCRIPTED"})
        p.request(name, "Login");
    // CAMERA is scripted as granted, but a request alone changes nothing. Both the authorization
    // and the handler call wait for the next frame.
    EXPECT_FALSE(p.hasUserAuthorized("android.permission.CAMERA"));
    EXPECT_TRUE(heard.empty());
    engine.runFrames(1, 0.1);
    EXPECT_EQ(
        heard,
        (Lines{"granted android.permission.CAMERA", "denied android.permission.READ_PHONE_STATE",
               "never android.permission.RECORD_AUDIO", "denied android.permission.UNSCRIPTED"}));
    EXPECT_TRUE(p.hasUserAuthorized("android.permission.CAMERA"));
    // Only a grant authorizes; both kinds of denial and the default leave the permission off. The
    // last name differs from the granted one in case alone, so names are matched exactly.
    for (const char* name :
         {"android.permission.READ_PHONE_STATE", "android.permission.RECORD_AUDIO",
          "android.permission.UNSCRIPTED", "android.permission.camera"})
        EXPECT_FALSE(p.hasUserAuthorized(name)) << name;

    // A granted permission stays granted, whatever is scripted later.
    p.setAnswer("android.permission.CAMERA", Permissions::Answer::Denied);
    EXPECT_TRUE(p.hasUserAuthorized("android.permission.CAMERA"));
    // Asked again after the script has changed to Denied, a permission already held is still
    // answered with "granted".
    p.request("android.permission.CAMERA", "Login");
    // An answer to an object that is gone is a warning.
    p.request("android.permission.RECORD_AUDIO", "Gone");
    heard.clear();
    engine.runFrames(1, 0.1);
    EXPECT_EQ(heard, Lines{"granted android.permission.CAMERA"});
    // The log is compared as a whole, so this single entry also shows that the four answers to
    // "Login" gave no warning.
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Warning,
         "native message to no active object: Gone.OnPermissionDeniedAndDontAskAgain"}};
    EXPECT_EQ(log.entries(), expected);
}

}  // namespace
}  // namespace zoka::engine
