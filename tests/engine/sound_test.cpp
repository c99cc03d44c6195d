// Sound sources frame by frame: clips that end after their length (scaled
// by the pitch), loops, one-shots on top, stop, pause, play-on-wake, and
// unscaled time.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sound_source.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Scripted;

// Steps an Engine in frames of 0.1 s and checks when sound sources start, stop and report their
// time. The fixture wakes one source without a clip, gives it a one-second clip and runs a frame,
// so tests begin with a started but silent source. Playing state moves on only when frames run,
// and lengths are therefore measured by counting frames until silence. The captured log shows
// refused calls, and engine.sound() is the shared listener whose size counts the active sources.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        source.setClip(second);
        engine.runFrames(1, 0.1);  // the source starts, as it would in a scene
    }
    // Runs a frame before each look, so the smallest answer is 1; -1 means the source was still
    // playing after limit frames.
    int framesUntilSilentOf(const SoundSource& s, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.runFrames(1, 0.1);
            if (!s.isPlaying()) return i;
        }
        return -1;
    }
    int framesUntilSilent(int limit) { return framesUntilSilentOf(source, limit); }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    Engine engine;
    Ref<SoundClip> second = make<SoundClip>("second", 1.0);
    Ref<SoundClip> blip = make<SoundClip>("blip", 0.3);
    // Depends on engine above, as source below depends on speaker: the order of these members is
    // the order in which they are made.
    Node& speaker = engine.world().create("Speaker");
    SoundSource& source = speaker.add<SoundSource>();
};

TEST_F(SoundTest, AClipPlaysUntilItsLengthHasPassed) {
    EXPECT_FALSE(source.isPlaying());  // it had no clip when it woke
    source.play();
    EXPECT_TRUE(source.isPlaying());
    engine.runFrames(4, 0.1);
    EXPECT_NEAR(source.time(), 0.4, 1e-9);
    // Adding 0.1 ten times in double gives slightly less than 1, so a plain comparison of such a
    // sum with the length would need one more frame and make this 7.
    EXPECT_EQ(framesUntilSilent(20), 6);  // ten frames of 0.1 s in all
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(SoundTest, PitchScalesTheClipAndABadPitchIsRefused) {
    struct Case {
        float pitch;
        int frames;
    };
    // Playing time is length divided by pitch: 1 / 2 = 0.5 s or 5 frames, and 1 / 0.5 = 2 s or 20
    // frames.
    for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}}) {
        source.setPitch(c.pitch);
        source.play();
        EXPECT_EQ(framesUntilSilent(40), c.frames) << c.pitch;
    }
    source.setPitch(-1.0f);
    source.setPitch(NAN);
    // Both refused values leave the 0.5 of the last case in place, and each writes one log entry.
    EXPECT_EQ(source.pitch(), 0.5f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "pitch refused (negative or not a number): -1.000000");
}

TEST_F(SoundTest, ALoopStartsOverAndStopEndsIt) {
    source.setLoop(true);
    source.play();
    engine.runFrames(25, 0.1);
    EXPECT_TRUE(source.isPlaying());
    // 25 frames are 2.5 s, which is two full passes and half of the third.
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(SoundTest, OneShotsPlayOnTopOfTheClipAndOfEachOther) {
    source.playOneShot(blip);
    source.playOneShot(blip);  // twice in one frame: both sound
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 2u);
    EXPECT_EQ(source.clip(), second);  // a one-shot leaves the clip alone
    engine.runFrames(1, 0.1);
    source.play();
    engine.runFrames(2, 0.1);
    // The one-shots last 0.3 s and have had one frame before play() and two after. The clip,
    // started one frame later, stands at 0.2, so play() neither ended nor restarted them.
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-9);
    // Without its clip the source plays while a one-shot does.
    source.stop();
    source.playOneShot(blip);
    EXPECT_EQ(framesUntilSilent(10), 3);
    // Stop ends one-shots too.
    source.playOneShot(blip);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(SoundTest, PauseHoldsEverythingUntilPlayStartsOver) {
    source.play();
    source.playOneShot(blip);
    engine.runFrames(2, 0.1);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    engine.runFrames(10, 0.1);
    // Ten more frames would have finished both sounds; paused, the clip stays at 0.2 and the
    // one-shot keeps its last 0.1 s.
    EXPECT_NEAR(source.time(), 0.2, 1e-9);
    EXPECT_EQ(source.oneShotCount(), 1u);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(source.oneShotCount(), 0u);  // the one-shot went on where it was
}

TEST_F(SoundTest, SoundGoesOnWhileTheTimeScaleIsZero) {
    engine.clock().setTimeScale(0.0);
    source.play();
    EXPECT_EQ(framesUntilSilent(20), 10);
    // The scaled frame time is zero, so the ten frames above can only have been counted in
    // unscaled time.
    EXPECT_EQ(engine.clock().deltaTime(), 0.0);
}

TEST_F(SoundTest, PlayOnWakeStartsTheClipWheneverTheSourceBecomesActive) {
    Node& later = engine.world().create("Later");
    // Switched off before the sources are added, so that they wake at setActive(true), when their
    // clips are already set. The fixture's source shows the opposite order.
    later.setActive(false);
    SoundSource& waking = later.add<SoundSource>();
    waking.setClip(second);
    SoundSource& quiet = later.add<SoundSource>();
    quiet.setClip(second);
    quiet.setPlayOnWake(false);
    later.setActive(true);
    EXPECT_TRUE(waking.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    // Leaving the hierarchy stops it; coming back starts it over.
    engine.runFrames(3, 0.1);
    later.setActive(false);
    EXPECT_FALSE(waking.isPlaying());
    later.setActive(true);
    EXPECT_TRUE(waking.isPlaying());
    // It had played 0.3 s before leaving; waking again begins at zero instead of going on from
    // there.
    EXPECT_EQ(waking.time(), 0.0);
}

TEST_F(SoundTest, AnInactiveOrDisabledSourceDoesNotPlay) {
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    // Neither this call nor the one-shot below starts anything while disabled; each leaves one log
    // entry, hence the two counted.
    source.play();
    source.playOneShot(blip);
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.entries()[0].text,
              "sound not played, its source is inactive or disabled: second of \"Speaker\"");
    // A disabled source leaves the listener's list and returns to it when enabled again.
    EXPECT_EQ(engine.sound().size(), 0u);
    source.setEnabled(true);
    EXPECT_EQ(engine.sound().size(), 1u);
}

TEST_F(SoundTest, SourcesAreAddedAtRunTimeAndCopiedWithTheirSettingsOnly) {
    Scripted& maker = speaker.add<Scripted>();
    SoundSource* added = nullptr;
    // Adds a source in the middle of a frame. The check on added keeps it to one, since this runs
    // again in later frames. The lambda refers to a local variable, so it must not be called after
    // the test has returned.
    maker.frame = [&](Scripted& self) {
        if (added) return;
        added = &self.node()->add<SoundSource>();
        added->setClip(blip);
    };
    engine.runFrames(1, 0.1);
    ASSERT_NE(added, nullptr);
    // It woke inside the add, before it had a clip: play-on-wake found none.
    EXPECT_FALSE(added->isPlaying());
    EXPECT_EQ(engine.sound().size(), 2u);
    added->play();
    EXPECT_EQ(framesUntilSilentOf(*added, 10), 3);

    // Settings differ from their earlier values so that the copy can be told from a fresh source.
    // With play-on-wake off, the twin stays silent although the original is playing when copied.
    source.setPlayOnWake(false);
    source.setVolume(0.5f);
    source.setMute(true);
    source.setLoop(true);
    source.setPitch(1.5f);
    source.play();
    engine.runFrames(2, 0.1);
    Node& copy = engine.world().instantiate(speaker);
    SoundSource* twin = copy.attachment<SoundSource>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->clip(), second);
    EXPECT_EQ(twin->volume(), 0.5f);
    EXPECT_TRUE(twin->mute());
    EXPECT_TRUE(twin->loop());
    EXPECT_EQ(twin->pitch(), 1.5f);
    EXPECT_FALSE(twin->isPlaying());
    EXPECT_TRUE(source.isPlaying());
    // The copy of the added source has its clip when it wakes, so it plays.
    const std::vector<SoundSource*> copied = copy.attachments<SoundSource>();
    // Attachments come in the order they were added: first the twin, then the copy of the source
    // added during the frame.
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_TRUE(copied[1]->isPlaying());
    EXPECT_EQ(engine.sound().size(), 4u);

    engine.world().destroy(copy);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(engine.sound().size(), 2u);  // the copy's two left with it
}

TEST_F(SoundTest, VolumeStaysBetweenZeroAndOne) {
    // Not-a-number needs care of its own: every ordered comparison with it is false, so a plain
    // clamp would pass it through. Here it becomes 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& [given, kept] : cases) {
        source.setVolume(given);
        EXPECT_EQ(source.volume(), kept) << given;
    }
}

}  // namespace
}  // namespace zoka::engine

namespace zoka::engine {
namespace {

TEST_F(SoundTest, TheListenersPauseHoldsEverySourceAndItsVolumeStaysInRange) {
    source.play();
    engine.runFrames(2, 0.1);
    engine.sound().setPaused(true);
    engine.runFrames(30, 0.1);
    // The listener's pause differs from the source's own pause(): isPlaying stays true. Three
    // seconds pass, enough to end the clip, yet its time stays at 0.2.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2, 1e-9);
    engine.sound().setPaused(false);
    engine.runFrames(1, 0.1);
    EXPECT_NEAR(source.time(), 0.3, 1e-9);
    // The last pair follows a volume of 0, which shows that the volume can rise again to its upper
    // limit.
    const std::pair<float, float> volumes[] = {
        {0.25f, 0.25f}, {2, 1}, {-1, 0}, {std::nanf(""), 0}, {1, 1}};
    for (const auto& [given, kept] : volumes) {
        engine.sound().setVolume(given);
        EXPECT_EQ(engine.sound().volume(), kept) << given;
    }
}

}  // namespace
}  // namespace zoka::engine
