#pragma once
// The skeletal stand-in's animations: a pose animation holds key frames of
// bone rotations and positions and timed events; a pose state plays
// animations on numbered tracks, advancing each track's time, firing the
// events passed, and poses a skeleton from its tracks in track order. A new
// animation set on a busy track fades in over the mix time the state's data
// gives for the pair, from the pose of the one it replaces.
//
// A track's fade-in source is set only here and drops its own source, so
// the tracks hold no cycle.
//
// Sampling: a bone's value is linear between the two keys around the time;
// before the first key it is the first key's, after the last the last's. A
// looping track wraps its time at the animation's duration (the last key or
// event time); a track that does not loop holds the end pose.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/object.h"
#include "engine/skeletal.h"

namespace zoka::engine::skeletal {

// An event's name and the values it carries by default.
class PoseEventData final : public Object {
    ZOKA_HOST_CLASS(PoseEventData)

public:
    explicit PoseEventData(std::u16string name) : name_(std::move(name)) {}
    const std::u16string& name() const noexcept { return name_; }
    std::int32_t intValue = 0;
    float floatValue = 0;
    std::u16string stringValue;

private:
    std::u16string name_;
};

// One firing of an event, with the values at its time.
class PoseEvent final : public Object {
    ZOKA_HOST_CLASS(PoseEvent)

public:
    PoseEvent(Ref<PoseEventData> data, float time);
    const Ref<PoseEventData>& data() const noexcept { return data_; }
    float time() const noexcept { return time_; }
    std::int32_t intValue;
    float floatValue;
    std::u16string stringValue;

private:
    Ref<PoseEventData> data_;
    float time_;
};

class PoseAnimation final : public Object {
    ZOKA_HOST_CLASS(PoseAnimation)

public:
    explicit PoseAnimation(std::u16string name) : name_(std::move(name)) {}
    const std::u16string& name() const noexcept { return name_; }
    float duration() const noexcept { return duration_; }

    // Keys of one bone, by bone name; a key at the time of an earlier one
    // replaces it. Times below 0 are an argument error.
    void AddRotateKey(const std::u16string& bone, float time, float angle);
    void AddTranslateKey(const std::u16string& bone, float time, float x, float y);
    void AddEvent(float time, const Ref<PoseEventData>& data);

    // Poses the skeleton's bones at `time`, moving each value the fraction
    // `alpha` of the way from where it is to the sampled one.
    void Apply(Skeleton& skeleton, float time, bool loop, float alpha) const;
    // The events with lastTime < time <= now, in time order, on a looping
    // track for each pass over the animation (the latest 100 passes when a
    // step covers more).
    void EventsBetween(float lastTime, float now, bool loop,
                       std::vector<Ref<PoseEvent>>& out) const;

private:
    struct Key {
        float time;
        float x, y;  // a rotation uses x
    };
    using Keys = std::vector<Key>;
    static void addKey(Keys& keys, Key key);
    static std::pair<float, float> sample(const Keys& keys, float time);
    float wrapped(float time, bool loop) const;
    void grow(float time) { duration_ = std::max(duration_, time); }

    std::u16string name_;
    float duration_ = 0;
    std::map<std::u16string, Keys> rotations_, translations_;
    std::vector<std::pair<float, Ref<PoseEventData>>> events_;  // by time
};

// The mix times between pairs of animations, by name.
class PoseStateData final : public Object {
    ZOKA_HOST_CLASS(PoseStateData)

public:
    float defaultMix = 0;
    void SetMix(const std::u16string& from, const std::u16string& to, float duration);
    float GetMix(const std::u16string& from, const std::u16string& to) const;

private:
    std::map<std::pair<std::u16string, std::u16string>, float> mixes_;
};

// An animation playing on a track.
class PoseTrack final : public Object {
    ZOKA_HOST_CLASS(PoseTrack)

public:
    PoseTrack(Ref<PoseAnimation> animation, bool looping)
        : loop(looping), animation_(std::move(animation)) {}
    const Ref<PoseAnimation>& animation() const noexcept { return animation_; }
    bool loop;
    float trackTime = 0;
    float timeScale = 1;
    float mixDuration = 0, mixTime = 0;
    Ref<PoseTrack> mixingFrom;  // the entry it fades in from
    // Whether a track that does not loop has reached its end.
    bool IsComplete() const noexcept { return !loop && trackTime >= animation_->duration(); }

private:
    Ref<PoseAnimation> animation_;
};

class PoseState final : public Object {
    ZOKA_HOST_CLASS(PoseState)

public:
    explicit PoseState(Ref<PoseStateData> data) : data_(std::move(data)) {}
    const Ref<PoseStateData>& data() const noexcept { return data_; }
    float timeScale = 1;

    // Plays `animation` on the track from its start (a negative track is an
    // argument error, a null animation an argument-null error).
    Ref<PoseTrack> SetAnimation(std::int32_t track, const Ref<PoseAnimation>& animation, bool loop);
    Ref<PoseTrack> GetCurrent(std::int32_t track) const;
    void ClearTrack(std::int32_t track);
    // Advances every track by `delta` seconds (scaled by the state's and
    // the track's time scales) and queues the events passed.
    void Update(float delta);
    void Apply(Skeleton& skeleton) const;
    // The events queued since the last call, in firing order (for scripts a
    // List<PoseEvent>).
    std::vector<Ref<PoseEvent>> TakeEvents();

private:
    Ref<PoseStateData> data_;
    std::map<std::int32_t, Ref<PoseTrack>> tracks_;
    std::vector<Ref<PoseEvent>> events_;
};

// The shared definition skeletons are made from: bones with their setup
// transforms (each after its parent), slots with the attachment they show
// at setup, skins and animations by name.
class SkeletonData final : public Object {
    ZOKA_HOST_CLASS(SkeletonData)

public:
    // Argument errors for a taken name or an unknown parent or bone.
    void AddBone(const std::u16string& name, const std::u16string& parent, float x, float y,
                 float rotation);
    void AddSlot(const std::u16string& name, const std::u16string& bone,
                 const std::u16string& attachment);
    // Adds or replaces by name; the skin named "default" is the default one.
    void AddSkin(const Ref<Skin>& skin);
    void AddAnimation(const Ref<PoseAnimation>& animation);
    Ref<Skin> FindSkin(const std::u16string& name) const;
    Ref<PoseAnimation> FindAnimation(const std::u16string& name) const;
    // A skeleton in the setup pose, with the default skin, its slots showing
    // their setup attachments (where the skin has them), world transforms
    // computed.
    Ref<Skeleton> NewSkeleton() const;

private:
    struct BoneSetup {
        std::u16string name, parent;
        float x, y, rotation;
    };
    struct SlotSetup {
        std::u16string name, bone, attachment;
    };
    bool hasBone(const std::u16string& name) const;

    std::vector<BoneSetup> bones_;
    std::vector<SlotSetup> slots_;
    std::map<std::u16string, Ref<Skin>> skins_;
    std::map<std::u16string, Ref<PoseAnimation>> animations_;
};

}  // namespace zoka::engine::skeletal
