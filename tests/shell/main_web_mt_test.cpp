// Main's web requests for scripts and the real-name check against a local
// server: what reaches the script, what the server receives, what the log
// keeps (never the name or identity number).

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/shell/client_fakes.h"
#include "tests/support/local_server.h"

namespace zoka {
namespace {

using test::FakeScriptBehaviour;

// These two texts must arrive at the server unchanged in meaning, yet appear nowhere in the log.
// The tests search for them after the request.
constexpr char16_t kName[] = u"Zhang Wei";
constexpr char16_t kIdNumber[] = u"110101199003077777";

// Fixture with a local HTTP server. Its handlers run on the server's threads while the test steps
// frames on its own, so the bodies, the reply and the release flag are shared under mutex_. Tests
// set the reply first, send the request, step frames until it is done and then read the results.
class MainWeb : public ::testing::Test, public test::ClientInFrame {
protected:
    MainWeb() {
        server.http.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("body text", "text/plain");
        });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Holds the request open until release() is called. The predicate makes a release that
        // came earlier count too, and sends the thread back to waiting after a spurious wake-up.
        server.http.Get("/silent", [this](const httplib::Request&, httplib::Response&) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return released; });
        });
        server.http.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            remember(req.body);
            res.set_content(reply(), "application/json");
        });
    }

    // Runs frames of 20 ms until `done` holds, at most 20 s of wall clock.
    bool runUntil(const std::function<bool()>& done) {
        // Measured in real time, because the network does not follow the engine's 20 ms frames.
        // Giving up with false makes the test fail instead of hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.runFrames(1, 0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Main runs nothing else in these tests.
    bool routinesEnded() {
        return runUntil([&] { return main->routineCount() == 0; });
    }
    std::u16string url(std::string_view path) const { return utf8ToUtf16(server.url(path)); }
    // Joins entries of every level, so text that must stay out of the log is searched for beyond
    // the errors.
    std::string allLog() const {
        std::string all;
        for (const auto& e : log.entries()) all += e.text + "\n";
        return all;
    }
    // Without the time the logger adds to warnings and errors.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        // Cuts at the last " at ", so a message with those words inside keeps them: "look at x at
        // 12:00" becomes "look at x". A line without them stays whole, since substr accepts npos
        // as its length.
        for (const auto& e : errors()) out.push_back(e.text.substr(0, e.text.rfind(" at ")));
        return out;
    }

    void remember(const std::string& body) {
        std::lock_guard lock(mutex_);
        bodies_.push_back(body);
    }
    // Returns a copy made under the lock, so the caller can go through it while a handler adds
    // another body.
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    void setReply(std::string r) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(r);
    }
    std::string reply() {
        std::lock_guard lock(mutex_);
        return reply_;
    }

    // Lets a silent handler end (before the server stops).
    void release() {
        {
            // The flag changes under the mutex, so a handler between its check and its sleep
            // cannot miss it. The lock ends with the inner block, before the notification, so a
            // woken handler need not wait for it.
            std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }
    // Members are destroyed after this body, so a silent handler is let go before the server
    // stops. webTimeout is static and must be put back for later tests.
    ~MainWeb() override {
        release();
        Main::webTimeout = std::chrono::seconds(30);
    }

    test::LocalServer server;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
    std::vector<std::string> bodies_;
    std::string reply_ = "{}";
};

TEST_F(MainWeb, TheBodyOrTheErrorTextReachesTheScriptAsOneValue) {
    struct Case {
        const char* path;
        std::string call;
    };
    const Case cases[] = {
        {"/ok", "Answer(body text)"},
        {"/missing", "Answer(HTTP error 404)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<FakeScriptBehaviour> dsb = script("dsb");
        // The same method name serves for success and failure, and the script gets one text either
        // way: the body or the error.
        Main::HttpGet(url(c.path), dsb.get(), u"Answer");
        ASSERT_TRUE(runUntil([&] { return !dsb->calls.empty(); }));
        EXPECT_EQ(dsb->calls, std::vector<std::string>{c.call});
    }
}

TEST_F(MainWeb, AnAddressThatRefusesTheConnectionGivesTheTransportError) {
    std::string closed;
    {
        // The server lives in this block alone. It yields an address with a real port on which
        // nothing listens afterwards.
        test::LocalServer gone;
        closed = gone.url("/x");
    }
    Ref<FakeScriptBehaviour> dsb = script("dsb");
    Main::HttpGet(utf8ToUtf16(closed), dsb.get(), u"Answer");
    ASSERT_TRUE(runUntil([&] { return !dsb->calls.empty(); }));
    ASSERT_EQ(dsb->calls.size(), 1u);
    // Checks the beginning only, as the rest is the transport's own wording.
    EXPECT_TRUE(dsb->calls[0].starts_with("Answer(request failed: ")) << dsb->calls[0];
}

TEST_F(MainWeb, AServerThatNeverAnswersGivesTheTimeOutText) {
    // 200 ms keeps the test short, far below the 20 s after which runUntil gives up.
    Main::webTimeout = std::chrono::milliseconds(200);
    Ref<FakeScriptBehaviour> dsb = script("dsb");
    Main::HttpGet(url("/silent"), dsb.get(), u"Answer");
    ASSERT_TRUE(runUntil([&] { return !dsb->calls.empty(); }));
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"Answer(request timed out)"});
    release();
}

TEST_F(MainWeb, APostSendsTheFormInOrderAndAnswersTheScript) {
    setReply("posted");
    Ref<FakeScriptBehaviour> dsb = script("dsb");
    engine::WebForm form;
    form.addField("a", "1 2");
    form.addField("n", 7);
    Main::HttpPost(url("/form"), form, dsb.get(), u"Posted");
    ASSERT_TRUE(runUntil([&] { return !dsb->calls.empty(); }));
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"Posted(posted)"});
    // The raw body shows the order of the addField calls, a space sent as "+" and the number 7
    // sent as plain text.
    EXPECT_EQ(bodies(), std::vector<std::string>{"a=1+2&n=7"});
}

TEST_F(MainWeb, AGoneBehaviourOrAnEmptyNameDropsTheAnswer) {
    Ref<FakeScriptBehaviour> gone = script("gone");
    Ref<FakeScriptBehaviour> unnamed = script("unnamed");
    Main::HttpGet(url("/ok"), gone.get(), u"Answer");
    Main::HttpGet(url("/ok"), unnamed.get(), u"");
    // Destroyed after the request was issued and before any frame has run, so the answer comes
    // back to an object that is gone.
    engine.world().destroy(*gone->node());
    ASSERT_TRUE(routinesEnded());
    EXPECT_TRUE(gone->calls.empty());
    EXPECT_TRUE(unnamed->calls.empty());
    // A dropped answer is no error, so nothing may be logged for it.
    EXPECT_TRUE(errorLines().empty());
}

// One server reply with the error lines it must cause; an empty list means that nothing is logged
// as an error. The name becomes part of the test's name, so it has to be unique and made of
// letters and digits.
struct RealNameCase {
    const char* name;
    std::string reply;
    std::vector<std::string> errors;
};

class MainRealName : public MainWeb, public testing::WithParamInterface<RealNameCase> {};

TEST_P(MainRealName, PostsTheFieldsAndLogsOnlyTheOutcome) {
    const RealNameCase& c = GetParam();
    setReply(c.reply);
    // Set to a value other than 0, so that the 0 found on the mask below shows that the check
    // itself switched the time-out off.
    PanelWaitLink::fTimeout = 10.0f;
    Main::CheckAntiAddiction(url("/form"), u"u-1", kName, kIdNumber, u"dev-9");
    // The mask is up without a time-out while the POST runs.
    ASSERT_TRUE(Main::goWaitting);
    EXPECT_EQ(Main::goWaitting->attachment<test::FakePanelWait>()->timeout, 0.0f);
    ASSERT_TRUE(routinesEnded());
    EXPECT_EQ(Main::goWaitting, nullptr);
    ASSERT_EQ(bodies().size(), 1u);
    // iVarCount=4 goes with the fields v0 to v3: user id, name, identity number and device id, in
    // the order of the call's arguments.
    EXPECT_EQ(bodies()[0],
              "iType=1&iVarCount=4&v0=u-1&v1=Zhang+Wei&v2=110101199003077777&v3=dev-9");
    EXPECT_EQ(errorLines(), c.errors);
    // Some of the replies repeat the name or the number, so logging a raw reply would fail here as
    // well. Searching for one part of the name finds it whether its space was encoded or not.
    const std::string all = allLog();
    EXPECT_EQ(all.find("Zhang"), std::string::npos) << all;
    EXPECT_EQ(all.find("110101199003077777"), std::string::npos) << all;
}

// Codes 0 and 255 pass, and a missing code counts as 0. Code 3 is refused and logs just its msg. A
// reply that is not a table logs nothing. The text "0" is not the number 0, so it counts as a
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, MainRealName,
    testing::Values(
        RealNameCase{"Passed", R"({"code":0,"name":"Zhang Wei","id":"110101199003077777"})", {}},
        RealNameCase{"PassedAsAdult", R"({"code":255})", {}},
        RealNameCase{"NoCodeCountsAsZero", R"({"msg":"fine"})", {}},
        RealNameCase{"Refused",
                     R"({"code":3,"msg":"under age","id":"110101199003077777"})",
                     {"msg=under age"}},
        RealNameCase{"NotATable", R"([1,2])", {}},
        RealNameCase{"TextCode", R"({"code":"0","msg":"odd"})", {"msg=odd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWeb, TheRealNameCheckTakesTheStoredDeviceIdWhenNoneIsGiven) {
    // An empty device id in the call makes the check ask this hook, and the answer is sent as v3.
    installChannelHooks({.getUUID = [] { return std::u16string(u"stored-id"); }});
    Main::CheckAntiAddiction(url("/form"), u"u", u"n", u"i", u"");
    ASSERT_TRUE(routinesEnded());
    ASSERT_EQ(bodies().size(), 1u);
    EXPECT_TRUE(bodies()[0].ends_with("&v3=stored-id")) << bodies()[0];
}

TEST_F(MainWeb, TheRealNameCheckGoesOnlyToTlsOrTheLoopbackHost) {
    // Plain http to another host, a different scheme on the loopback host, no scheme at all, a
    // loopback address used as the user part before "@", and a host name that merely begins with
    // localhost. The decision must therefore rest on the parsed scheme and host, not on how the
    // text begins.
    const char16_t* refused[] = {u"http://example.org/check", u"ftp://127.0.0.1/check", u"check",
                                 u"http://127.0.0.1@example.org/check",
                                 u"http://localhost.example.org/check"};
    for (const char16_t* address : refused) {
        SCOPED_TRACE(utf16ToUtf8(address));
        log.clear();
        Main::CheckAntiAddiction(address, u"u", kName, kIdNumber, u"d");
        // No frame has run yet, so the refusal happens in the call itself, before a routine or a
        // mask exists.
        EXPECT_EQ(main->routineCount(), 0);
        EXPECT_EQ(Main::goWaitting, nullptr);
        EXPECT_EQ(errorLines(),
                  std::vector<std::string>{"real-name check not sent: its address is not https"});
        EXPECT_EQ(allLog().find("Zhang"), std::string::npos);
    }
    EXPECT_TRUE(bodies().empty());
}

TEST_F(MainWeb, AFailedRealNameCheckLogsTheErrorAndHidesTheMask) {
    Main::CheckAntiAddiction(url("/no-such-page"), u"u", kName, kIdNumber, u"d");
    // The server has no handler for this path and answers 404. The mask must go on this path too,
    // or it would stay over the screen.
    ASSERT_TRUE(routinesEnded());
    EXPECT_EQ(Main::goWaitting, nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"HTTP error 404"});
}

}  // namespace
}  // namespace zoka
