// The vendor channel SDK's stand-in: the record texts its answers carry,
// the calls it notes, and answers that arrive a frame later, by object and
// method name, as the native side sends them.

#include <gtest/gtest.h>

#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/vendor/channel_records.h"
#include "sdk/vendor/channel_sdk_stand_in.h"

namespace zoka::sdk {
namespace {

TEST(ChannelRecords, FieldsSurviveEveryCharacterThatFramesThem) {
    // Framing uses '=', newline and backslash, and each occurs here. The uid ends in a backslash
    // followed by the letter n, two characters that must not come back as one newline.
    const ChannelUser tricky{"u=1\\n", "line\nbreak", "t\\o=k\n\n", ""};
    const ChannelUser back = decodeUser(encodeUser(tricky));
    EXPECT_EQ(back.uid, tricky.uid);
    EXPECT_EQ(back.userName, tricky.userName);
    EXPECT_EQ(back.token, tricky.token);
    EXPECT_EQ(back.message, "");
    const PayResult pay = decodePayResult(encodePayResult({"o1", "cp=2", "x\\y"}));
    EXPECT_EQ(pay.orderId, "o1");
    EXPECT_EQ(pay.cpOrderId, "cp=2");
    EXPECT_EQ(pay.extraParam, "x\\y");
    EXPECT_EQ(decodeError(encodeError("no net")), "no net");
}

// Bad input never fails, it just reads as empty. A line counts only if it has an '=', and the
// first one splits it: "uid=1=2" gives the value "1=2", while a bare "uid" gives "".
TEST(ChannelRecords, ReadingIsLenient) {
    // Unknown and broken lines are ignored, a missing field reads as "".
    EXPECT_EQ(fieldOf("junk\nuid=7\nother=1", "uid"), "7");
    EXPECT_EQ(fieldOf("uid", "uid"), "");
    EXPECT_EQ(fieldOf("", "uid"), "");
    EXPECT_EQ(fieldOf("uid=1=2", "uid"), "1=2");
    EXPECT_EQ(decodeUser("token=abc").uid, "");
}

// Records every message it gets, with its text.
class Listener final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<Listener>(*this); }
    // Maps each answer name to a handler. A name missing here would not reach the listener, so a
    // new answer needs a row as well as a method. The table is built once and shared by all
    // instances.
    const engine::BehaviourTable& table() const override {
        using B = Listener;
        static const engine::BehaviourTable t =
            engine::BehaviourTable::Builder<B>()
                .message(std::string(answer::kInitSuccess), &B::initSuccess)
                .message(std::string(answer::kInitFailed), &B::initFailed)
                .message(std::string(answer::kLoginSuccess), &B::loginSuccess)
                .message(std::string(answer::kLoginFailed), &B::loginFailed)
                .message(std::string(answer::kPrivaceAgree), &B::agree)
                .message(std::string(answer::kPrivaceRefuse), &B::refuse)
                .message(std::string(answer::kPaySuccess), &B::paySuccess)
                .message(std::string(answer::kPayFailed), &B::payFailed)
                .message(std::string(answer::kPayCancel), &B::payCancel)
                .message(std::string(answer::kExitSuccess), &B::exitSuccess)
                .message(std::string(answer::kLogoutSuccess), &B::logoutSuccess)
                .message(std::string(answer::kSwitchAccountSuccess), &B::switched)
                .build();
        return t;
    }
    // Messages in order of arrival, which lets tests check the order of answers as well as their
    // text.
    std::vector<std::string> got;

private:
    // Writes "name text" when the message carries a string and the bare name otherwise. Tests that
    // decode a record cut off the name and the one space first.
    void note(const char* name, const Var& text = Var()) {
        const String* s = text.as<String>();
        got.push_back(std::string(name) + (s ? " " + utf16ToUtf8(s->view()) : ""));
    }
    void initSuccess() { note("initSuccess"); }
    void initFailed(const Var& t) { note("initFailed", t); }
    void loginSuccess(const Var& t) { note("loginSuccess", t); }
    void loginFailed(const Var& t) { note("loginFailed", t); }
    void agree() { note("agree"); }
    void refuse() { note("refuse"); }
    void paySuccess(const Var& t) { note("paySuccess", t); }
    void payFailed(const Var& t) { note("payFailed", t); }
    void payCancel(const Var& t) { note("payCancel", t); }
    void exitSuccess() { note("exitSuccess"); }
    void logoutSuccess() { note("logoutSuccess"); }
    void switched(const Var& t) { note("switched", t); }
};

class StandIn : public ::testing::Test {
protected:
    // The node must bear the same name that is given to setListener, because answers are sent by
    // object name. This call is also why "setListener(Channel)" heads the noted calls in the
    // tests.
    StandIn() : capture_(log) {
        sdk.setListener("Channel");
        listener = &engine.world().create("Channel").add<Listener>();
    }
    // Runs one frame and hands over what arrived in it. The exchange leaves the list empty, so a
    // later frame does not repeat old messages.
    std::vector<std::string> frame() {
        engine.runFrames(1, 0.0);
        return std::exchange(listener->got, {});
    }

    // Order matters: members are built from top to bottom and destroyed in reverse. The log must
    // exist before the capture that writes to it and must outlive it, and the capture must be in
    // place before the engine starts.
    engine::CaptureLogSink log;
    engine::ScopedLogSink capture_;
    engine::Engine engine;
    RecordingChannelSdk sdk;
    // Points at the behaviour inside the engine's world; the fixture does not own it.
    Listener* listener = nullptr;
};

using Lines = std::vector<std::string>;

// Three calls made without a frame between them are all answered in the next frame, in the order
// they were made.
TEST_F(StandIn, TheDefaultScriptAgreesInitialisesAndLogsTheTestUserInOnTheNextFrame) {
    sdk.showPrivacy();
    sdk.init();
    sdk.login();
    // Nothing arrives inside the calls.
    EXPECT_TRUE(listener->got.empty());
    const Lines got = frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "agree");
    EXPECT_EQ(got[1], "initSuccess");
    const ChannelUser user = decodeUser(got[2].substr(std::string("loginSuccess ").size()));
    EXPECT_EQ(user.uid, "test-user");
    EXPECT_EQ(user.token, "stand-in-token");
    EXPECT_EQ(sdk.calls(), (Lines{"setListener(Channel)", "showPrivacy", "init", "login"}));
}

// Each failure is scripted apart: a refusal has no text, the init error carries the scripted one,
// and a login without a user answers with the fixed "login cancelled".
TEST_F(StandIn, ScriptedFailuresAnswerWithTheirTexts) {
    sdk.script.privacyAgreed = false;
    sdk.script.initError = "no network";
    sdk.script.loginUser.reset();
    sdk.showPrivacy();
    sdk.init();
    sdk.login();
    EXPECT_EQ(frame(), (Lines{"refuse", "initFailed " + encodeError("no network"),
                              "loginFailed " + encodeError("login cancelled")}));
}

// Failed and cancelled orders use up a number too, so the ids run 1, 2, 3 across the rows. The
// order's own id and extra parameters must come back unchanged in the result.
TEST_F(StandIn, PayAnswersAsScriptedWithTheOrderIds) {
    PayOrder order;
    order.goodsId = "gem60";
    order.cpOrderId = "cp1";
    order.extraParams = "5:6:7";
    const struct {
        PayAnswer answer;
        const char* name;
    } cases[] = {{PayAnswer::Success, "paySuccess "},
                 {PayAnswer::Failure, "payFailed "},
                 {PayAnswer::Cancel, "payCancel "}};
    int n = 0;
    for (const auto& c : cases) {
        sdk.script.pay = c.answer;
        sdk.pay(order, GameRoleInfo{});
        const PayResult expected{"stand-in-order-" + std::to_string(++n), "cp1", "5:6:7"};
        EXPECT_EQ(frame(), (Lines{c.name + encodePayResult(expected)})) << c.name;
    }
    // The goods id is not part of the result record, so it is checked on the remembered order.
    EXPECT_EQ(sdk.lastOrder().goodsId, "gem60");
}

TEST_F(StandIn, ExitLogoutAndTheSdksOwnSwitchAnswer) {
    sdk.exit();
    sdk.logout();
    sdk.switchAccountInSdk({"u2", "Two", "tok2", ""});
    const Lines got = frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "exitSuccess");
    EXPECT_EQ(got[1], "logoutSuccess");
    EXPECT_EQ(decodeUser(got[2].substr(std::string("switched ").size())).uid, "u2");
}

// A second SDK is used because the fixture's own already has a listener. The call is still noted,
// the fixture's listener gets nothing, and the dropped answer is named in a single warning.
TEST_F(StandIn, WithoutAListenerAnswersAreDroppedWithAWarning) {
    RecordingChannelSdk lonely;
    lonely.init();
    engine.runFrames(1, 0.0);
    EXPECT_TRUE(listener->got.empty());
    EXPECT_EQ(lonely.calls(), (Lines{"init"}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text,
              "channel SDK stand-in: no listener, answer dropped: onInitSuccess");
}

// Queries return straight from the script, with no frame needed. Function 101 is supported because
// it is in the list, and 102 is not.
TEST_F(StandIn, QueriesAnswerFromTheScriptAndAreNoted) {
    sdk.script.channelType = 9;
    sdk.script.supported = {101};
    EXPECT_EQ(sdk.channelType(), 9);
    EXPECT_TRUE(sdk.isFunctionSupported(101));
    EXPECT_FALSE(sdk.isFunctionSupported(102));
    EXPECT_FALSE(sdk.hasExitDialog());
    // Drops setListener and the queries made above, so the last check can compare the whole list.
    sdk.takeCalls();
    sdk.callFunction(ChannelFunction::GamePaused);
    sdk.showToolbar();
    EXPECT_EQ(sdk.takeCalls(), (Lines{"callFunction(107)", "showToolbar(bottom-left)"}));
}

TEST(ChannelSdkInstall, TheStandInServesUntilAnotherIsInstalled) {
    EXPECT_EQ(&channelSdk(), &channelSdkStandIn());
    RecordingChannelSdk other;
    installChannelSdk(&other);
    EXPECT_EQ(&channelSdk(), &other);
    // Must happen before the test ends, as the installed SDK is a local object and its pointer
    // would dangle.
    installChannelSdk(nullptr);
    EXPECT_EQ(&channelSdk(), &channelSdkStandIn());
}

}  // namespace
}  // namespace zoka::sdk
