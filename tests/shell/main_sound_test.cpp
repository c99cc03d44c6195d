// Music and sound: the mute switches in stored settings, the one-shot pool,
// the loops by name, stepped frame by frame on the engine's sound sources.

#include <gtest/gtest.h>

#include "engine/sound_source.h"
#include "tests/shell/client_fakes.h"

namespace zoka {
namespace {

using engine::Node;
using engine::SoundSource;

// Fixture for the sound tests. Main keeps its sources, pools and mute switches in static members,
// so the constructor fills them from a small node tree and the destructor empties them; without
// that a test would start with the sources and switches of the one before it.
class MainSound : public ::testing::Test, public test::ClientInFrame {
protected:
    MainSound() {
        // Starts from the hooks already installed and replaces loadSound alone, so the other
        // dialog hooks stay in force.
        DialogHooks hooks = dialogHooks();
        // Every name but "missing" loads as a clip of one second.
        hooks.loadSound = [](std::u16string_view name) {
            if (name == u"missing") return Ref<engine::SoundClip>();
            return make<engine::SoundClip>(utf16ToUtf8(name), 1.0);
        };
        installDialogHooks(hooks);
        // SoundRoot holds parentSource and is the parent of Effects, where both effect sources
        // sit. Muting has to reach both levels, and new pool sources are expected directly under
        // SoundRoot.
        soundRoot = node("SoundRoot", main->node());
        parentSource = Ref<SoundSource>(&soundRoot->add<SoundSource>());
        Ref<Node> effects = node("Effects", soundRoot.get());
        Main::soundSources = {Ref<SoundSource>(&effects->add<SoundSource>()),
                              Ref<SoundSource>(&effects->add<SoundSource>())};
        Main::musicSource = Ref<SoundSource>(&node("bgm", main->node())->add<SoundSource>());
    }
    // A derived destructor's body runs before its base classes are torn down, so Main lets go of
    // the sources while the base's members still exist.
    ~MainSound() override {
        Main::soundSources.clear();
        Main::musicSource = nullptr;
        Main::mAudioSources.clear();
        Main::mAudioLoopSources.clear();
        Main::isSoundMute = false;
        Main::isMusicMute = false;
    }
    // "-" stands for a source without a clip, so tests can compare text without a null check.
    static std::string clipOf(const SoundSource& s) { return s.clip() ? s.clip()->name() : "-"; }
    // The name must be filed already: the result of find is dereferenced unchecked.
    static SoundSource& loop(std::u16string_view name) {
        return *Main::mAudioLoopSources.find(name)->second;
    }
    // Opens the settings file a second time, which shows that the value was written out and not
    // just held in memory. The default -1 tells a missing key from a stored 0.
    static std::int32_t stored(std::u16string_view key) {
        engine::StoredSettings reread(engine::storedSettings().file());
        return reread.getInt(key, -1);
    }

    Ref<Node> soundRoot;
    Ref<SoundSource> parentSource;
};

// No frame runs between the first three plays, so each finds the earlier sources busy and adds
// one.
TEST_F(MainSound, BusySourcesGrowThePoolAndIdleOnesAreReusedInOrder) {
    Main::PlaySound(u"a");
    Main::PlaySound(u"b");
    Main::PlaySound(u"c");
    ASSERT_EQ(Main::mAudioSources.size(), 3u);
    for (const auto& s : Main::mAudioSources) {
        EXPECT_EQ(s->node()->parent(), soundRoot.get());
        EXPECT_EQ(s->oneShotCount(), 1u);
    }
    // 11 frames of 0.1 s make 1.1 s, past the one-second clips, so all three sources fall idle.
    // Then "d" takes index 0 and "e" index 1.
    engine.runFrames(11, 0.1);
    for (const auto& s : Main::mAudioSources) EXPECT_FALSE(s->isPlaying());
    Main::PlaySound(u"d");
    Main::PlaySound(u"e");
    EXPECT_EQ(Main::mAudioSources.size(), 3u);
    EXPECT_EQ(clipOf(*Main::mAudioSources[0]), "d");
    EXPECT_EQ(clipOf(*Main::mAudioSources[1]), "e");
    EXPECT_FALSE(Main::mAudioSources[2]->isPlaying());
}

TEST_F(MainSound, ADestroyedPoolSourceIsSkipped) {
    Main::PlaySound(u"a");
    engine.runFrames(11, 0.1);
    engine.world().destroy(*Main::mAudioSources[0]->node());
    engine.runFrames(1, 0.1);
    Main::PlaySound(u"b");
    // The destroyed source keeps its place at index 0, so the new one is appended at index 1.
    ASSERT_EQ(Main::mAudioSources.size(), 2u);
    EXPECT_TRUE(Main::mAudioSources[1]->isPlaying());
}

TEST_F(MainSound, ADelayedSoundWaitsForGameTimeAndMuteIsCheckedThen) {
    Main::PlaySound(u"now", 0.0f);
    EXPECT_EQ(Main::mAudioSources.size(), 1u);
    engine.clock().setTimeScale(0.0);
    Main::PlaySound(u"later", 1.0f);
    Main::PlaySound(u"muted", 1.0f);
    // 30 frames of 0.1 s would outlast both one-second delays, but at time scale 0 no game time
    // passes and neither sound starts.
    engine.runFrames(30, 0.1);
    EXPECT_EQ(Main::mAudioSources.size(), 1u);
    engine.clock().setTimeScale(1.0);
    Main::isSoundMute = true;
    engine.runFrames(11, 0.1);
    EXPECT_EQ(Main::mAudioSources.size(), 1u);
    // A source new to the pool plays by one-shot, which leaves its clip unset, while a reused one
    // is given the clip. "-" therefore shows that no delayed sound took the idle source.
    EXPECT_EQ(clipOf(*Main::mAudioSources[0]), "-");
}

TEST_F(MainSound, PlaysWhileMutedOrWithoutAClipDoNothing) {
    Main::PlaySound(u"missing");
    Main::PlayLoopSound(u"missing");
    Main::PlaySoundOnMain(u"missing");
    Main::isSoundMute = true;
    Main::PlaySound(u"a");
    Main::PlayLoopSound(u"a");
    Main::PlaySoundOnMain(u"a");
    EXPECT_TRUE(Main::mAudioSources.empty());
    EXPECT_TRUE(Main::mAudioLoopSources.empty());
    EXPECT_EQ(clipOf(*Main::soundSources[0]), "-");
}

TEST_F(MainSound, TheMainSourcePlaysInPlaceOfWhatItPlayed) {
    Main::PlaySoundOnMain(u"a");
    Main::PlaySoundOnMain(u"b");
    EXPECT_EQ(clipOf(*Main::soundSources[0]), "b");
    EXPECT_TRUE(Main::soundSources[0]->isPlaying());
}

TEST_F(MainSound, ALoopPlayedTwiceKeepsOneSourceAndRestarts) {
    Main::PlayLoopSound(u"rain");
    SoundSource* first = &loop(u"rain");
    EXPECT_TRUE(first->loop());
    // Half a second into a one-second clip, so the loop has not wrapped and a time of 0 after the
    // second play can come from the restart alone.
    engine.runFrames(5, 0.1);
    EXPECT_GT(first->time(), 0.3);
    Main::PlayLoopSound(u"rain");
    EXPECT_EQ(&loop(u"rain"), first);
    EXPECT_EQ(first->time(), 0.0);
    EXPECT_EQ(Main::mAudioLoopSources.size(), 1u);
}

TEST_F(MainSound, AnIdleLoopSourceIsFiledUnderTheNewName) {
    Main::PlayLoopSound(u"rain");
    SoundSource* source = &loop(u"rain");
    // Stopping the source directly, not through StopLoopSound, leaves it filed under "rain" but
    // idle, which is the state the next play must reuse.
    source->stop();
    Main::PlayLoopSound(u"wind");
    ASSERT_EQ(Main::mAudioLoopSources.size(), 1u);
    EXPECT_EQ(&loop(u"wind"), source);
    EXPECT_EQ(clipOf(*source), "wind");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MainSound, ALoopWhoseObjectWasDestroyedElsewhereCanPlayAgain) {
    Main::PlayLoopSound(u"rain");
    // The map still has its entry for "rain" here, so the next play has to replace a dead source
    // instead of restarting it.
    engine.world().destroy(*loop(u"rain").node());
    engine.runFrames(1, 0.1);
    Main::PlayLoopSound(u"rain");
    ASSERT_EQ(Main::mAudioLoopSources.size(), 1u);
    EXPECT_TRUE(loop(u"rain").alive());
    EXPECT_TRUE(loop(u"rain").isPlaying());
}

// Muting touches the effect sources and their parents' only: a loop that
// plays goes on sounding, and stopping it works while muted.
TEST_F(MainSound, MutingLeavesPlayingLoopsAudibleAndIsStored) {
    Main::PlayLoopSound(u"rain");
    Main::PlaySound(u"hit");
    Main::SetSoundMute(true);
    EXPECT_TRUE(Main::IsSoundMute());
    EXPECT_TRUE(Main::soundSources[0]->mute());
    EXPECT_TRUE(Main::soundSources[1]->mute());
    EXPECT_TRUE(parentSource->mute());
    SoundSource& rain = loop(u"rain");
    EXPECT_FALSE(rain.mute());
    EXPECT_TRUE(rain.isPlaying());
    EXPECT_FALSE(Main::mAudioSources[0]->mute());
    EXPECT_EQ(stored(u"vqpSE"), 1);

    // StopLoopSound drops the map entry, so the test keeps its own reference to ask the node about
    // its end a frame later.
    Ref<Node> rainNode(rain.node());
    Main::StopLoopSound(u"rain");
    Main::StopLoopSound(u"never played");
    EXPECT_TRUE(Main::mAudioLoopSources.empty());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(rainNode->alive());

    Main::SetSoundMute(false);
    EXPECT_EQ(stored(u"vqpSE"), 0);
    EXPECT_FALSE(Main::soundSources[0]->mute());
}

TEST_F(MainSound, MusicMuteIsStored) {
    Main::SetMusicMute(true);
    EXPECT_TRUE(Main::musicSource->mute());
    EXPECT_EQ(stored(u"vqpBGM"), 1);
    Main::SetMusicMute(false);
    EXPECT_FALSE(Main::IsMusicMute());
    EXPECT_FALSE(Main::musicSource->mute());
    EXPECT_EQ(stored(u"vqpBGM"), 0);
}

TEST_F(MainSound, BackToLoginEmptiesThePoolsAndLeavesTheSources) {
    engine.scenes().add("Login", [](engine::World&) {});
    Main::PlaySound(u"hit");
    Main::PlayLoopSound(u"rain");
    // This reference outlives the emptied pool, so the source can still be asked whether
    // BackToLogin destroyed it or just let it go.
    Ref<SoundSource> pooled = Main::mAudioSources[0];
    Main::BackToLogin();
    EXPECT_TRUE(Main::mAudioSources.empty());
    EXPECT_TRUE(Main::mAudioLoopSources.empty());
    EXPECT_EQ(Main::musicSource, nullptr);
    EXPECT_EQ(Main::gMusicControl, nullptr);
    EXPECT_TRUE(pooled->alive());
}

}  // namespace
}  // namespace zoka
