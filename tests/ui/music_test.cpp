// The music cross-fade frame by frame, the track guards, and the
// animation-event sounds.

#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/content.h"
#include "tests/ui/ui_fixture.h"
#include "ui/music.h"

namespace zoka {
namespace {

using engine::Node;
using engine::SoundClip;
using engine::SoundSource;

Ref<SoundClip> clip(const char* name) {
    return make<SoundClip>(name, 60.0);
}

// Calls the Play functions of a MusicControl, steps frames and reads the outcome from its sound
// source. A request the control accepts sets isFading; a refused one leaves it false, which is how
// the guards are tested. After a fade, track1 holds the clip that was left and track2 the one last
// asked for.
class Music : public test::UiFixture {
protected:
    Music() {
        Node& go = world().create("Bgm");
        source = Ref<SoundSource>(&go.add<SoundSource>());
        // Without this the source could start by itself on waking, and the first test expects the
        // login clip to be on but silent.
        source->setPlayOnWake(false);
        music = Ref<MusicControl>(&go.add<MusicControl>());
        // The source and clips have to be in place before the frame() below, in which the control
        // starts and puts the login clip on the source.
        music->musicSource = source;
        music->normalBGM = normal;
        music->battleBGM = battle;
        music->loginBGM = login;
        music->winBGM = win;
        music->loseBGM = lose;
        music->choubaobaoBGM = choubaobao;
        frame();
    }
    // Runs the fade to its end; the frames it took.
    int fadeOut() {
        int frames = 0;
        // The cap keeps a fade that does not end from hanging the run. A whole fade takes 10
        // frames, so a result of 100 means it got stuck.
        while (music->isFading && frames < 100) {
            frame();
            ++frames;
        }
        return frames;
    }
    // Default member initialisers run before the constructor's body, so the clips exist when the
    // body hands them to the control.
    Ref<SoundClip> normal = clip("normal"), battle = clip("battle"), login = clip("login"),
                   win = clip("win"), lose = clip("lose"), choubaobao = clip("choubaobao");
    Ref<SoundSource> source;
    Ref<MusicControl> music;
};

TEST_F(Music, StartingRegistersAndPutsTheLoginClipOnWithoutPlayingIt) {
    EXPECT_EQ(Main::gMusicControl.get(), music.get());
    EXPECT_EQ(source->clip(), login);
    EXPECT_FALSE(source->isPlaying());
    // Starting moves the login clip to the source and clears the field.
    EXPECT_EQ(music->loginBGM, nullptr);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(music->track0, normal);
    EXPECT_EQ(music->track2, nullptr);
}

TEST_F(Music, TheFadeFallsSwitchesAndRisesFrameByFrame) {
    music->PlayNormalBGM();
    const float falling[] = {0.8f, 0.6f, 0.4f, 0.2f};
    // Each frame takes 0.2 off the volume, and the old clip stays on for the whole fall.
    for (float v : falling) {
        frame();
        EXPECT_NEAR(source->volume(), v, 1e-5);
        EXPECT_EQ(source->clip(), login);
    }
    // The fall ends, the clip is switched and the rise begins within this one frame, so the volume
    // reads 0.2 as before, but on the new clip.
    frame();  // frame 5
    EXPECT_EQ(source->clip(), normal);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_NEAR(source->volume(), 0.2f, 1e-5);
    EXPECT_EQ(music->track0, normal);
    for (float v : {0.4f, 0.6f, 0.8f, 1.0f}) {
        frame();
        EXPECT_NEAR(source->volume(), v, 1e-5);
    }
    // Frame 9 reached full volume, yet the fade counts as running for one more frame: four
    // falling, one switching, four rising and one to finish make ten.
    EXPECT_TRUE(music->isFading);
    frame();  // frame 10
    EXPECT_FALSE(music->isFading);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(Music, ATrackThatPlaysIsNotStartedAgain) {
    music->PlayLoseBGM();
    fadeOut();
    EXPECT_EQ(source->clip(), lose);
    EXPECT_FALSE(source->loop());
    music->PlayLoseBGM();
    // Refused, because the clip on the source is already the one asked for. The next request, for
    // another clip, is accepted.
    EXPECT_FALSE(music->isFading);
    music->PlayChouBaoBaoBGM();
    EXPECT_TRUE(music->isFading);
    fadeOut();
    EXPECT_EQ(source->clip(), choubaobao);
    EXPECT_EQ(music->track1, lose);
    music->PlayChouBaoBaoBGM();
    EXPECT_FALSE(music->isFading);
    music->PlayLoseBGM();
    EXPECT_TRUE(music->isFading);
}

TEST_F(Music, TheBattleTrackIsGuardedByItsOwnClipWhateverIsGiven) {
    const Ref<SoundClip> boss = clip("boss");
    music->PlayBattleBGM(nullptr);
    fadeOut();
    EXPECT_EQ(source->clip(), battle);
    // The guard compares the playing clip with battleBGM, not with the argument, so while the
    // control's own battle clip plays a request for the boss clip is ignored. After the win track
    // the same request goes through.
    music->PlayBattleBGM(boss);
    EXPECT_FALSE(music->isFading);
    music->PlayWinBGM();
    fadeOut();
    music->PlayBattleBGM(boss);
    fadeOut();
    EXPECT_EQ(source->clip(), boss);
    // While the own clip plays, asking for it again fades to it from the start.
    music->PlayBattleBGM(boss);
    EXPECT_TRUE(music->isFading);
    EXPECT_GT(fadeOut(), 5);
    EXPECT_EQ(source->clip(), boss);
    // The clip starts over at the switch in frame 5; the five frames after it, of 0.1 each, bring
    // its position to 0.5.
    EXPECT_EQ(source->time(), 0.5);
}

TEST_F(Music, StoppedTimeHoldsTheFade) {
    music->PlayNormalBGM();
    engine.runFrames(2, 0.1);
    engine.clock().setTimeScale(0.0);
    engine.runFrames(20, 0.1);
    // Two frames bring the volume from 1.0 to 0.6, and the twenty frames at time scale 0 add
    // nothing. The fade then needs the remaining 8 of its 10 frames.
    EXPECT_NEAR(source->volume(), 0.6f, 1e-5);
    EXPECT_TRUE(music->isFading);
    engine.clock().setTimeScale(1.0);
    EXPECT_EQ(fadeOut(), 8);
}

TEST_F(Music, AskingDuringAFadeRestartsItTowardsTheLastTrack) {
    music->PlayWinBGM();
    // Six frames take the fade past its switch: win has been on since frame 5 and is still rising,
    // at 0.4.
    engine.runFrames(6, 0.1);
    EXPECT_EQ(source->clip(), win);
    music->PlayLoseBGM();
    frame();
    // The playing clip goes back to full volume and falls again.
    EXPECT_NEAR(source->volume(), 0.8f, 1e-5);
    fadeOut();
    EXPECT_EQ(source->clip(), lose);
    EXPECT_EQ(music->track1, win);
    // Started directly, with no new track: the fade begins again from full volume and keeps lose
    // as its target.
    music->startFade();
    EXPECT_TRUE(music->isFading);
    EXPECT_EQ(music->track1Volumn, 1.0f);
    EXPECT_EQ(music->track2, lose);
}

TEST_F(Music, AMissingTrackSwitchesToSilence) {
    music->fuBenBGM = nullptr;
    music->PlayFuBenBGM();
    fadeOut();
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    // Silence is what a missing track guards against.
    music->PlayFuBenBGM();
    // With no clip on the source and no clip to play, the two compare equal, so the request is
    // refused like that for a track already playing.
    EXPECT_FALSE(music->isFading);
    music->PauseBGM();
}

// ---- Animation-event sounds ---------------------------------------------------------------------

class AnimSounds : public test::UiFixture {
protected:
    AnimSounds() {
        // The same name in two folders with different lengths, so that a test can tell by the
        // length which one was taken: 1.0 means audio/.
        engine.content().addClip("audio/Hit", 1.0);
        engine.content().addClip("Sound/Hit", 2.0);
        Node& go = world().create("Actor");
        player = Ref<playAnimSE>(&go.add<playAnimSE>());
        frame();
    }
    SoundSource& sourceOf(const char16_t* name) { return *player->audios.at(name); }
    Ref<playAnimSE> player;
};

TEST_F(AnimSounds, EachNameHasOneSourceAndPlaysOnTopOfItself) {
    player->play(u"Hit");
    player->play(u"Hit");
    // Both calls share one source, and the second does not cut off the first: they show as two
    // one-shots on it.
    ASSERT_EQ(player->audios.size(), 1u);
    SoundSource& hit = sourceOf(u"Hit");
    EXPECT_EQ(hit.node(), player->node());
    ASSERT_NE(hit.clip(), nullptr);
    EXPECT_EQ(hit.clip()->length(), 1.0);
    EXPECT_FALSE(hit.playOnWake());
    EXPECT_EQ(hit.oneShotCount(), 2u);
    // A name without a clip gets a source that plays nothing.
    player->play(u"Missing");
    EXPECT_EQ(sourceOf(u"Missing").clip(), nullptr);
    EXPECT_EQ(sourceOf(u"Missing").oneShotCount(), 0u);
}

TEST_F(AnimSounds, WithoutTheShellsSourceASourceKeepsItsOwnSettings) {
    player->play(u"Hit");
    SoundSource& hit = sourceOf(u"Hit");
    hit.setVolume(0.3f);
    hit.setMute(true);
    player->play(u"Hit");
    EXPECT_EQ(hit.volume(), 0.3f);
    EXPECT_TRUE(hit.mute());

    Node& effects = world().create("Effects");
    Ref<SoundSource> shell(&effects.add<SoundSource>());
    shell->setVolume(0.5f);
    Main::soundSources = {shell};
    player->play(u"Hit");
    // When Main has a sound source, each play copies its volume and mute onto the name's source,
    // so the 0.3 and the mute set above are overwritten.
    EXPECT_EQ(hit.volume(), 0.5f);
    EXPECT_FALSE(hit.mute());
    shell->setMute(true);
    player->play(u"Hit");
    EXPECT_TRUE(hit.mute());

    // A shell source destroyed elsewhere counts as none.
    world().destroy(effects);
    // Destruction takes effect at the end of the frame. Main::soundSources still holds the ref
    // afterwards, so a ref that is not null does not prove that the source is alive.
    frame();
    hit.setMute(false);
    hit.setVolume(0.7f);
    player->play(u"Hit");
    EXPECT_EQ(hit.volume(), 0.7f);
    EXPECT_FALSE(hit.mute());
}

TEST_F(AnimSounds, AClipEventPlaysItsSoundAndDisablingDropsTheSources) {
    auto& clips = player->node()->add<engine::ClipPlayer>();
    clips.playAutomatically = false;
    auto attack = make<engine::AnimClip>("Attack", 0.5f);
    // The event lies at 0.2 in a clip of 0.5. The three frames of 0.1 below pass it once and stop
    // before the end of the clip, hence a single one-shot.
    attack->addEvent({0.2f, "play", Var(String::make(u"Hit"))});
    clips.addClip(attack);
    clips.play("Attack");
    engine.runFrames(3, 0.1);
    ASSERT_EQ(player->audios.size(), 1u);
    // Deactivating the node empties the map at once, so a ref is kept here to see the source
    // itself die one frame later.
    Ref<SoundSource> hit = player->audios.begin()->second;
    EXPECT_EQ(hit->oneShotCount(), 1u);
    player->node()->setActive(false);
    EXPECT_TRUE(player->audios.empty());
    frame();
    EXPECT_FALSE(hit->alive());
}

}  // namespace
}  // namespace zoka
