// Main's push callbacks, memory warning, asset unload, delayed mark and the
// store's delayed writes, frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "core/string.h"
#include "tests/shell/main_in_frame.h"

namespace zoka::test {
namespace {

class MainServices : public ::testing::Test, protected MainInFrame {
protected:
    // resetMainState() does not cover these two statics, so they are cleared here, or a bound
    // device or a pending unload would carry over to the next test.
    ~MainServices() override {
        Main::isMiPushSuccess = false;
        Main::unloadOperation = nullptr;
    }
    // Counts log entries of any severity that contain the text, each entry once.
    int lines(std::string_view text) const {
        int n = 0;
        for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }
    static constexpr double kFrame = 0.1;
};

struct PushCase {
    const char* name;
    bool success;
    const char16_t* text;
    bool before;
    bool after;
    const char* warning;
};

class MainPush : public MainServices, public testing::WithParamInterface<PushCase> {};

// A success with another selector leaves the flag as it was, which takes a row starting from true
// and one from false to show. A failure clears it.
TEST_P(MainPush, MarksTheDeviceBoundOnlyForItsSelector) {
    const PushCase& c = GetParam();
    Main::isMiPushSuccess = c.before;
    main->node()->send(c.success ? "OnMiPushRequestSucc" : "OnMiPushRequestErr",
                       Var(String::make(c.text)));
    EXPECT_EQ(Main::isMiPushSuccess, c.after);
    EXPECT_EQ(lines(c.warning), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MainPush,
    testing::Values(
        PushCase{"Bound", true, u"{\"selector\":\"bindDeviceToken:\"}", false, true,
                 "selector:bindDeviceToken:"},
        PushCase{"OtherSelectorKeepsTrue", true, u"{\"selector\":\"tag:\"}", true, true,
                 "selector:tag:"},
        PushCase{"OtherSelectorKeepsFalse", true, u"{\"selector\":\"tag:\"}", false, false,
                 "selector:tag:"},
        PushCase{"NotATable", true, u"[1,2]", false, false, "Unable to parse Json string:[1,2]"},
        PushCase{"Failed", false, u"{\"code\":3}", true, false, "MiPushRequestErr:{\"code\":3}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainServices, TheMemoryWarningIsWritten) {
    main->node()->send("OnMemoryWarning");
    EXPECT_EQ(lines("OnMemoryWarning"), 1);
}

// Two calls in one frame, with no delay: one unload, and the placeholder
// makes the client busy at once.
TEST_F(MainServices, ASecondUnloadInTheSameFrameIsRefused) {
    Main::UnloadUnusedAssets();
    EXPECT_FALSE(Main::IsUnloadIdle());
    Main::UnloadUnusedAssets();
    // The frames let the first unload finish; the refused call leaves no start line, and the
    // client is idle again.
    engine.runFrames(5, kFrame);
    EXPECT_EQ(lines("CorUnloadUnusedAssets:start"), 1);
    EXPECT_EQ(lines("CorUnloadUnusedAssets:end"), 1);
    EXPECT_TRUE(Main::IsUnloadIdle());
}

TEST_F(MainServices, ADelayedUnloadIsBusyFromTheCallOn) {
    // The wait counts as busy too: the second call comes at 0.9 s, before the unload is due, and
    // is refused. By 1.4 s the first one has run, with a single start line.
    Main::UnloadUnusedAssets(1.0f);
    engine.runFrames(9, kFrame);
    Main::UnloadUnusedAssets();
    EXPECT_FALSE(Main::IsUnloadIdle());
    EXPECT_EQ(lines("CorUnloadUnusedAssets:end"), 0);
    engine.runFrames(5, kFrame);
    EXPECT_TRUE(Main::IsUnloadIdle());
    EXPECT_EQ(lines("CorUnloadUnusedAssets:start"), 1);
    EXPECT_EQ(lines("CorUnloadUnusedAssets:end"), 1);
}

TEST_F(MainServices, TheDelayedMarkFollowsTheLastStartByASecond) {
    Main::StartDelayedMark();
    engine.runFrames(5, kFrame);
    // The new start replaces the pending one. The first mark was due at 1.0 s, yet at 1.4 s there
    // is none; the second start, at 0.5 s, brings the only mark by 1.6 s.
    Main::StartDelayedMark();
    engine.runFrames(9, kFrame);
    EXPECT_EQ(lines("CorDelayedMark"), 0);
    engine.runFrames(2, kFrame);
    EXPECT_EQ(lines("CorDelayedMark"), 1);
}

TEST_F(MainServices, DelayedWritesLandAfterTheirDelayAndNoDelayWaitsAFrame) {
    main->DelaySetInt(u"i", 7, 0.5f);
    main->DelaySetString(u"s", u"x", 0.0f);
    main->DelaySetFloat(u"f", 1.5f, -1.0f);
    // Even with a zero or negative delay nothing is stored during the call itself; both values are
    // there after the next frame.
    EXPECT_EQ(Main::globalData()->GetString(u"s", u"none"), u"none");
    engine.runFrames(1, kFrame);
    EXPECT_EQ(Main::globalData()->GetString(u"s", u"none"), u"x");
    EXPECT_EQ(Main::globalData()->GetFloat(u"f", 0.0f), 1.5f);
    EXPECT_EQ(Main::globalData()->GetInt(u"i", 0), 0);
    // Six frames make 0.6 s, past the 0.5 s delay of the integer.
    engine.runFrames(5, kFrame);
    EXPECT_EQ(Main::globalData()->GetInt(u"i", 0), 7);
}

}  // namespace
}  // namespace zoka::test
