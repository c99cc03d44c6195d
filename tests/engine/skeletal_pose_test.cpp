// Pose animations: sampling keys, posing bones, events over looping and
// ending tracks, fades between animations and the order of tracks.

#include "engine/skeletal_pose.h"

#include <gtest/gtest.h>

#include "core/exception.h"

namespace zoka::engine::skeletal {
namespace {

// Poses small skeletons from hand-made animations and compares the results with numbers worked out
// from the keys. In the PoseState tests, Update moves track time on, finishes fades and queues
// events, while Apply writes the current pose onto a skeleton, so a change in time shows on a bone
// only after the Apply that follows it. TakeEvents empties the queue, which is why each check sees
// just what fired since the last taking. The final test covers SkeletonData, the shared
// description from which separate skeletons are built.
constexpr float kEps = 1e-4f;

struct Rig {
    Rig() : bone(skeleton.AddBone(u"arm", nullptr)) {}
    // Must stay declared before bone: members are initialised in declaration order, and bone is
    // made by calling AddBone on this skeleton.
    Skeleton skeleton;
    Ref<Bone> bone;
};

TEST(PoseAnimation, KeysAreSampledLinearlyAndHeldOutsideTheirRange) {
    Rig r;
    PoseAnimation wave(u"wave");
    wave.AddRotateKey(u"arm", 0.5f, 10);
    wave.AddRotateKey(u"arm", 1.5f, 30);
    wave.AddRotateKey(u"hand", 1.0f, 99);  // no such bone: left out
    // The length is the latest key time, here 1.5 from the second arm key.
    EXPECT_FLOAT_EQ(wave.duration(), 1.5f);
    struct Case {
        float time;
        bool loop;
        float rotation;
    };
    // Between keys, time 1 is halfway from 0.5 to 1.5 and gives 10 + 0.5 * 20 = 20; 1.25 is three
    // quarters and gives 25. Times 0 and 9 lie outside the keys and hold 10 and 30. Looping wraps
    // by the duration of 1.5, so 2 samples at 0.5 and 2.5 at 1.0. With alpha 1 the sampled value
    // replaces what the previous case left.
    for (const Case c : {Case{0, false, 10}, Case{1, false, 20}, Case{1.25f, false, 25},
                         Case{9, false, 30}, Case{2, true, 10}, Case{2.5f, true, 20}}) {
        SCOPED_TRACE(testing::Message() << c.time << (c.loop ? " looping" : ""));
        wave.Apply(r.skeleton, c.time, c.loop, 1);
        EXPECT_NEAR(r.bone->rotation, c.rotation, kEps);
    }
    // Alpha moves the value part of the way.
    r.bone->rotation = 0;
    // From 0 towards the last key's 30, a quarter of the way is 7.5. The reset above matters:
    // starting from the 20 left by the last case, the result would be 22.5.
    wave.Apply(r.skeleton, 1.5f, false, 0.25f);
    EXPECT_NEAR(r.bone->rotation, 7.5f, kEps);
}

TEST(PoseAnimation, TranslationsMoveBothCoordinatesAndAKeyAtATakenTimeReplacesIt) {
    Rig r;
    PoseAnimation step(u"step");
    step.AddTranslateKey(u"arm", 0, 0, 0);
    step.AddTranslateKey(u"arm", 2, 4, -2);
    // Time 2 already has a key, and this one takes its place. Halfway to (8, -4) is (4, -2); had
    // the earlier key been kept, time 1 would give (2, -1).
    step.AddTranslateKey(u"arm", 2, 8, -4);
    step.Apply(r.skeleton, 1, false, 1);
    EXPECT_NEAR(r.bone->x, 4, kEps);
    EXPECT_NEAR(r.bone->y, -2, kEps);
    // Key times may not be negative, and an event needs its data; both are refused with an
    // exception.
    EXPECT_THROW(step.AddTranslateKey(u"arm", -1, 0, 0), HostError);
    EXPECT_THROW(step.AddEvent(0, nullptr), HostError);
}

// A looping walk of one second with events at a quarter and three quarters.
struct Walk {
    Walk() : walk(make<PoseAnimation>(u"walk")), state(make<PoseStateData>()) {
        // This key at time 1 makes the pass one second long; the events alone end at 0.75.
        walk->AddTranslateKey(u"arm", 1, 1, 0);
        // Added before the earlier step event on purpose, so the order the tests see follows event
        // time and not the order of these calls.
        walk->AddEvent(0.75f, land);
        walk->AddEvent(0.25f, step);
    }
    // Calling this has a side effect: it takes the events out of the state, so a second call
    // without an Update between finds nothing.
    static std::vector<std::pair<std::u16string, float>> names(PoseState& state) {
        std::vector<std::pair<std::u16string, float>> out;
        for (const Ref<PoseEvent>& e : state.TakeEvents())
            out.emplace_back(e->data()->name(), e->time());
        return out;
    }
    Ref<PoseEventData> step = make<PoseEventData>(u"step"), land = make<PoseEventData>(u"land");
    Ref<PoseAnimation> walk;
    PoseState state;
};

TEST(PoseState, EventsFireOncePerPassInTimeOrder) {
    using Fired = std::vector<std::pair<std::u16string, float>>;
    Walk w;
    w.state.SetAnimation(0, w.walk, true);
    w.state.Update(0.5f);
    EXPECT_EQ(Walk::names(w.state), (Fired{{u"step", 0.25f}}));
    w.state.Update(1.0f);  // past the end: the next pass starts
    // Track time went from 0.5 to 1.5, crossing the landing at 0.75 and then the step of the
    // second pass at 1.25. The event reports its time within the pass, 0.25, not the track time.
    EXPECT_EQ(Walk::names(w.state), (Fired{{u"land", 0.75f}, {u"step", 0.25f}}));
    EXPECT_TRUE(w.state.TakeEvents().empty());
    // An event keeps the values its data had when it fired.
    w.land->stringValue = u"left";
    w.state.Update(0.5f);  // up to 2: the landing of the second pass
    const std::vector<Ref<PoseEvent>> fired = w.state.TakeEvents();
    ASSERT_EQ(fired.size(), 1u);
    // Changing the shared data after the event fired must not reach the event, although data()
    // still leads to the same object.
    w.land->stringValue = u"right";
    EXPECT_EQ(fired[0]->stringValue, u"left");
    EXPECT_EQ(fired[0]->data().get(), w.land.get());
    // A step over very many passes fires the latest hundred.
    w.state.Update(1e6f);
    const std::size_t many = w.state.TakeEvents().size();
    EXPECT_GT(many, 0u);
    // Two events in each of a hundred passes make 200 at most; without the limit, a million
    // seconds would queue about two million.
    EXPECT_LE(many, 200u);
}

TEST(PoseState, AnEndingTrackFiresItsEventsOnceAndHoldsItsEnd) {
    Walk w;
    const Ref<PoseTrack> track = w.state.SetAnimation(0, w.walk, false);
    // Five seconds run far past the one-second end in a single step, yet both events still fire,
    // and only once each.
    w.state.Update(5);
    EXPECT_EQ(w.state.TakeEvents().size(), 2u);
    w.state.Update(5);
    EXPECT_TRUE(w.state.TakeEvents().empty());
    EXPECT_TRUE(track->IsComplete());
    Rig r;
    // The finished track is still applied and holds its last key, x = 1.
    w.state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->x, 1, kEps);
}

TEST(PoseState, ANewAnimationFadesInOverTheMixTimeOfThePair) {
    Rig r;
    auto data = make<PoseStateData>();
    // Mix times have a direction: this sets rest to raise only, and the way back keeps the default
    // of 0.
    data->SetMix(u"rest", u"raise", 1);
    EXPECT_FLOAT_EQ(data->GetMix(u"raise", u"rest"), 0);  // the default
    auto rest = make<PoseAnimation>(u"rest"), raise = make<PoseAnimation>(u"raise");
    rest->AddRotateKey(u"arm", 0, 0);
    raise->AddRotateKey(u"arm", 0, 90);
    PoseState state(data);
    state.SetAnimation(0, rest, true);
    state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->rotation, 0, kEps);
    const Ref<PoseTrack> track = state.SetAnimation(0, raise, true);
    // While the fade lasts, the new track holds on to the one it replaces, as both are needed to
    // blend.
    EXPECT_EQ(track->mixingFrom->animation().get(), rest.get());
    state.Update(0.25f);
    state.Apply(r.skeleton);
    // A quarter of the one-second mix has passed: 0 + 0.25 * 90 = 22.5.
    EXPECT_NEAR(r.bone->rotation, 22.5f, kEps);
    state.Update(1);
    // At 1.25 seconds the mix time is over, so the old track is let go and the new animation shows
    // in full.
    EXPECT_EQ(track->mixingFrom, nullptr);
    state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->rotation, 90, kEps);
    // No mix time for the pair: the new one shows at once.
    state.SetAnimation(0, rest, true);
    // No Update is needed here: raise to rest has mix time 0, so the first Apply already shows the
    // new pose.
    state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->rotation, 0, kEps);
}

TEST(PoseState, HigherTracksPoseLastAndTimeScalesMultiply) {
    Rig r;
    auto low = make<PoseAnimation>(u"low"), high = make<PoseAnimation>(u"high");
    low->AddRotateKey(u"arm", 0, 10);
    high->AddRotateKey(u"arm", 0, 20);
    PoseState state(make<PoseStateData>());
    // Track 1 is filled before track 0 to show that the index, not the order of calls, decides who
    // poses last. Both write the same bone in full, so the later one wins with 20.
    state.SetAnimation(1, high, true);
    state.SetAnimation(0, low, true);
    state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->rotation, 20, kEps);
    state.ClearTrack(1);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    state.Apply(r.skeleton);
    EXPECT_NEAR(r.bone->rotation, 10, kEps);
    state.timeScale = 2;
    state.GetCurrent(0)->timeScale = 0.25f;
    state.Update(2);
    // 2 seconds * 2 for the state * 0.25 for the track = 1.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 1, kEps);
    // A negative track index and a null animation are both refused.
    EXPECT_THROW(state.SetAnimation(-1, low, true), HostError);
    EXPECT_THROW(state.SetAnimation(0, nullptr, true), HostError);
}

TEST(SkeletonData, SkeletonsStartInTheSetupPoseWithTheDefaultSkin) {
    SkeletonData data;
    data.AddBone(u"root", u"", 10, 0, 90);
    data.AddBone(u"arm", u"root", 2, 0, 0);
    data.AddSlot(u"hand", u"arm", u"glove");
    data.AddSlot(u"empty", u"root", u"");
    auto skin = make<Skin>(u"default");
    const auto glove = make<ImageAttachment>(u"glove");
    // Skins are keyed by slot name and attachment name together; the slot's setup name "glove" is
    // looked up under "hand" when a skeleton is built.
    skin->SetAttachment(u"hand", glove);
    data.AddSkin(skin);
    auto wave = make<PoseAnimation>(u"wave");
    data.AddAnimation(wave);
    EXPECT_EQ(data.FindAnimation(u"wave").get(), wave.get());
    EXPECT_EQ(data.FindAnimation(u"run"), nullptr);

    const Ref<Skeleton> a = data.NewSkeleton();
    const Ref<Skeleton> b = data.NewSkeleton();
    const Ref<Bone> arm = a->FindBone(u"arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent().get(), a->FindBone(u"root").get());
    EXPECT_NEAR(arm->worldX, 10, kEps);  // already placed
    // The arm's offset (2, 0), turned by the root's 90 degrees, becomes (0, 2) and is added to the
    // root's (10, 0). NewSkeleton has worked this out without a call to UpdateWorldTransform here.
    EXPECT_NEAR(arm->worldY, 2, kEps);
    EXPECT_EQ(a->FindSlot(u"hand")->attachment.get(), glove.get());
    EXPECT_EQ(a->FindSlot(u"empty")->attachment, nullptr);
    // Each skeleton has bones of its own.
    arm->x = 5;
    // Still the setup value 2 after the other skeleton's arm was moved to 5.
    EXPECT_NEAR(b->FindBone(u"arm")->x, 2, kEps);

    // Names must be new within their kind, and a parent or bone must already exist. The refused
    // "leg" leaves nothing behind, so the slot that asks for it below fails as well.
    EXPECT_THROW(data.AddBone(u"arm", u"", 0, 0, 0), HostError);
    EXPECT_THROW(data.AddBone(u"leg", u"hip", 0, 0, 0), HostError);
    EXPECT_THROW(data.AddSlot(u"hand", u"arm", u""), HostError);
    EXPECT_THROW(data.AddSlot(u"foot", u"leg", u""), HostError);
    // Without a default skin the setup attachments stay empty.
    SkeletonData bare;
    bare.AddBone(u"root", u"", 0, 0, 0);
    bare.AddSlot(u"hand", u"root", u"glove");
    EXPECT_EQ(bare.NewSkeleton()->FindSlot(u"hand")->attachment, nullptr);
}

}  // namespace
}  // namespace zoka::engine::skeletal
