/*
 * Poses a skeleton from keyed animations, fades from one animation to the next on each track, and
 * collects the events that playback passes. Control runs in a loop: PoseState's Update moves the
 * track times and gathers events, its Apply writes the bones' local values, and the skeleton's
 * UpdateWorldTransform must follow before world positions match the pose. Animations name bones
 * rather than hold them, so one animation can drive several skeletons. SkeletonData is the
 * template side: it records bones, slots, skins and animations, and NewSkeleton builds a fresh
 * skeleton from them. The staticType functions describe the types to scripts.
 */
#include "engine/skeletal_pose.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "core/collections.h"
#include "core/exception.h"

namespace zoka::engine::skeletal {
namespace {

// Bounds the work of one EventsBetween call when a large time step spans very many loops of a
// short animation.
constexpr std::int64_t kMaxPasses = 100;

// Written as a negated comparison so that NaN is refused too; a NaN time would break the sorted
// order the key searches depend on.
void checkTime(float time) {
    if (!(time >= 0))
        throwArgumentError(ErrorKind::ArgumentOutOfRange, u"a key time below 0", u"time");
}

}  // namespace

// Copies the data's values, so changing them on one event leaves the shared data alone. Members
// are initialised in the order the class declares them, so data_ must stay declared after the
// three values, which read data before it is moved from.
PoseEvent::PoseEvent(Ref<PoseEventData> data, float time)
    : intValue(data->intValue),
      floatValue(data->floatValue),
      stringValue(data->stringValue),
      data_(std::move(data)),
      time_(time) {}

// ---- Animations ----------------------------------------------------------------------------

void PoseAnimation::addKey(Keys& keys, Key key) {
    // Keeps the keys sorted with strictly rising times. With keys at 0 and 1, adding 0.5 inserts
    // between them, while adding 1 again replaces the second key. Since no two times are equal,
    // sample never divides by zero.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        keys.insert(at, key);
}

// The angle travels in the key's x, and y stays 0, so rotations and translations share addKey and
// sample.
void PoseAnimation::AddRotateKey(const std::u16string& bone, float time, float angle) {
    // Must come before the map lookup below: operator[] creates an empty key list for a new bone,
    // and sample calls front() on every list it is given.
    checkTime(time);
    addKey(rotations_[bone], {time, angle, 0});
    grow(time);
}

void PoseAnimation::AddTranslateKey(const std::u16string& bone, float time, float x, float y) {
    checkTime(time);
    addKey(translations_[bone], {time, x, y});
    grow(time);
}

void PoseAnimation::AddEvent(float time, const Ref<PoseEventData>& data) {
    checkTime(time);
    if (!data) throwError(ErrorKind::ArgumentNull);
    // upper_bound places an event after those with the same time, so events that share a time fire
    // in the order they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const auto& e) { return t < e.first; });
    events_.insert(at, {time, data});
    grow(time);
}

// Needs at least one key. Before the first key or after the last it holds that key's value, and
// between two keys it interpolates linearly.
std::pair<float, float> PoseAnimation::sample(const Keys& keys, float time) {
    if (time <= keys.front().time) return {keys.front().x, keys.front().y};
    if (time >= keys.back().time) return {keys.back().x, keys.back().y};
    // The two returns above leave a time strictly inside the range, so `next` is neither the first
    // key nor the end and has a key before it. Keys of 10 at time 1 and 30 at time 3, sampled at
    // 1.5, give f = 0.25 and the value 15.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float f = (time - a.time) / (b.time - a.time);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Maps track time to animation time. With a duration of 2, time 5 becomes 1 when looping and 2
// when not; a looping time of exactly 2 becomes 0, the start pose. The zero-duration case returns
// first because fmod by 0 gives NaN.
float PoseAnimation::wrapped(float time, bool loop) const {
    if (duration_ <= 0) return 0;
    return loop ? std::fmod(time, duration_) : std::min(time, duration_);
}

// Moves each keyed bone from its present local value toward the sampled one by `alpha`: 1 sets the
// sample, 0 changes nothing, and a rotation of 10 with a sample of 30 and alpha 0.25 becomes 15.
// Keys hold absolute local values, not offsets from the setup pose. Names the skeleton lacks are
// skipped, and world transforms are not recomputed here.
void PoseAnimation::Apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    const float t = wrapped(time, loop);
    for (const auto& [name, keys] : rotations_) {
        if (const Ref<Bone> bone = skeleton.FindBone(name)) {
            bone->rotation += (sample(keys, t).first - bone->rotation) * alpha;
        }
    }
    for (const auto& [name, keys] : translations_) {
        if (const Ref<Bone> bone = skeleton.FindBone(name)) {
            const auto [x, y] = sample(keys, t);
            bone->x += (x - bone->x) * alpha;
            bone->y += (y - bone->y) * alpha;
        }
    }
}

// Appends the events in the half-open span after lastTime up to and including now. Consecutive
// calls that share a boundary therefore don't report an event on it twice. Time that stands still
// or runs backwards reports nothing.
void PoseAnimation::EventsBetween(float lastTime, float now, bool loop,
                                  std::vector<Ref<PoseEvent>>& out) const {
    if (events_.empty() || !(now > lastTime)) return;
    if (!loop || duration_ <= 0) {
        for (const auto& [time, data] : events_)
            if (time > lastTime && time <= now) out.push_back(make<PoseEvent>(data, time));
        return;
    }
    const auto last = static_cast<std::int64_t>(std::floor(lastTime / duration_));
    const auto end = static_cast<std::int64_t>(std::floor(now / duration_));
    // Walks the loops the span touches, at most the last kMaxPasses of them: from pass 0 to pass
    // 250 it starts at 151. With duration 2 and an event at 0.5, a span from 1.8 to 4.6 covers
    // passes 0 to 2, placing the event at 0.5, 2.5 and 4.5; the last two fire.
    for (std::int64_t pass = std::max(last, end - kMaxPasses + 1); pass <= end; ++pass) {
        for (const auto& [time, data] : events_) {
            const double at = static_cast<double>(pass) * duration_ + time;
            // The event carries its time within the animation, not the looped track time it was
            // matched at.
            if (at > lastTime && at <= now) out.push_back(make<PoseEvent>(data, time));
        }
    }
}

// ---- Mixes, tracks and the state -----------------------------------------------------------

void PoseStateData::SetMix(const std::u16string& from, const std::u16string& to, float duration) {
    if (!(duration >= 0))
        throwArgumentError(ErrorKind::ArgumentOutOfRange, u"a mix time below 0", u"duration");
    mixes_[{from, to}] = duration;
}

// A pair set to 0 still wins over defaultMix, which makes that one change immediate.
float PoseStateData::GetMix(const std::u16string& from, const std::u16string& to) const {
    const auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix : it->second;
}

// Makes the animation the track's current one and returns its new entry. Both checks run before
// tracks_ is touched, because the lookup below adds a null entry for a new index, and Update and
// Apply dereference every entry.
Ref<PoseTrack> PoseState::SetAnimation(std::int32_t track, const Ref<PoseAnimation>& animation,
                                       bool loop) {
    if (track < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, u"a track below 0", u"trackIndex");
    if (!animation) throwError(ErrorKind::ArgumentNull);
    auto entry = make<PoseTrack>(animation, loop);
    Ref<PoseTrack>& slot = tracks_[track];
    if (slot) {
        entry->mixDuration =
            data_ ? data_->GetMix(slot->animation()->name(), animation->name()) : 0;
        if (entry->mixDuration > 0) {
            // Cuts the outgoing track's own mix so that chains can't grow. If C interrupts a mix
            // from A to B, A is dropped and C mixes from B alone.
            slot->mixingFrom = nullptr;
            entry->mixingFrom = slot;
        }
    }
    // Has to come last: `slot` refers to the map's own entry, and the code above still reads the
    // outgoing track through it.
    slot = entry;
    return entry;
}

Ref<PoseTrack> PoseState::GetCurrent(std::int32_t track) const {
    const auto it = tracks_.find(track);
    return it == tracks_.end() ? Ref<PoseTrack>() : it->second;
}

// Drops the current track and any track it was mixing from. The bones keep their last pose, and
// events already gathered wait for TakeEvents.
void PoseState::ClearTrack(std::int32_t track) {
    tracks_.erase(track);
}

// Advances every track and gathers the events it passed. A delta of 0.1 with a state scale of 2
// and a track scale of 0.5 gives a step of 0.1.
void PoseState::Update(float delta) {
    for (const auto& [index, track] : tracks_) {
        const float step = delta * timeScale * track->timeScale;
        const float last = track->trackTime;
        track->trackTime += step;
        track->animation()->EventsBetween(last, track->trackTime, track->loop, events_);
        if (track->mixingFrom) {
            // The outgoing track and the mix clock both use the incoming track's step, so time
            // scales stretch or shorten the mix as well. The outgoing track no longer reports
            // events.
            track->mixingFrom->trackTime += step;
            track->mixTime += step;
            if (track->mixTime >= track->mixDuration) track->mixingFrom = nullptr;
        }
    }
}

// Changes no playback state, so one state can pose several skeletons between updates. Where tracks
// key the same bone, a later one in the loop is applied on top of the earlier result.
void PoseState::Apply(Skeleton& skeleton) const {
    for (const auto& [index, track] : tracks_) {
        float alpha = 1;
        if (const Ref<PoseTrack>& from = track->mixingFrom) {
            // The outgoing pose is laid down in full first, because the incoming one mixes from
            // whatever the bones hold. With 0.1 of a 0.4 mix done, alpha is 0.25, so rotations of
            // 40 and 80 give 50. SetAnimation sets mixingFrom only for a mixDuration above 0,
            // which keeps the division valid.
            from->animation()->Apply(skeleton, from->trackTime, from->loop, 1);
            alpha = std::clamp(track->mixTime / track->mixDuration, 0.0f, 1.0f);
        }
        track->animation()->Apply(skeleton, track->trackTime, track->loop, alpha);
    }
}

// Hands over the gathered events and leaves the list empty. Without this call they pile up across
// updates.
std::vector<Ref<PoseEvent>> PoseState::TakeEvents() {
    return std::exchange(events_, {});
}

// ---- Skeleton data --------------------------------------------------------------------------

bool SkeletonData::hasBone(const std::u16string& name) const {
    return std::any_of(bones_.begin(), bones_.end(),
                       [&](const BoneSetup& b) { return b.name == name; });
}

// An empty parent name marks a root. Any other parent must already be recorded, which keeps bones_
// in parent-first order for NewSkeleton.
void SkeletonData::AddBone(const std::u16string& name, const std::u16string& parent, float x,
                           float y, float rotation) {
    if (hasBone(name))
        throwArgumentError(ErrorKind::Argument, u"a bone of that name exists", u"name");
    if (!parent.empty() && !hasBone(parent))
        throwArgumentError(ErrorKind::Argument, u"no bone of that name", u"parent");
    bones_.push_back({name, parent, x, y, rotation});
}

// The bone must exist, but the attachment name is not checked, so skins may be added after the
// slots that use them.
void SkeletonData::AddSlot(const std::u16string& name, const std::u16string& bone,
                           const std::u16string& attachment) {
    if (std::any_of(slots_.begin(), slots_.end(),
                    [&](const SlotSetup& s) { return s.name == name; }))
        throwArgumentError(ErrorKind::Argument, u"a slot of that name exists", u"name");
    if (!hasBone(bone)) throwArgumentError(ErrorKind::Argument, u"no bone of that name", u"bone");
    slots_.push_back({name, bone, attachment});
}

// Skins are keyed by their own name, and one with a name already present replaces the earlier one.
void SkeletonData::AddSkin(const Ref<Skin>& skin) {
    if (!skin) throwError(ErrorKind::ArgumentNull);
    skins_[skin->name()] = skin;
}

void SkeletonData::AddAnimation(const Ref<PoseAnimation>& animation) {
    if (!animation) throwError(ErrorKind::ArgumentNull);
    animations_[animation->name()] = animation;
}

Ref<Skin> SkeletonData::FindSkin(const std::u16string& name) const {
    const auto it = skins_.find(name);
    return it == skins_.end() ? Ref<Skin>() : it->second;
}

Ref<PoseAnimation> SkeletonData::FindAnimation(const std::u16string& name) const {
    const auto it = animations_.find(name);
    return it == animations_.end() ? Ref<PoseAnimation>() : it->second;
}

// Builds new bones and slots on each call, while the skin is shared by every skeleton made from
// this data.
Ref<Skeleton> SkeletonData::NewSkeleton() const {
    auto skeleton = make<Skeleton>();
    for (const BoneSetup& b : bones_) {
        // Parents are looked up in the new skeleton, which works because bones_ lists each parent
        // before its children.
        const Ref<Bone> bone = skeleton->AddBone(b.name, skeleton->FindBone(b.parent));
        bone->x = b.x, bone->y = b.y, bone->rotation = b.rotation;
    }
    // Set before the slots, since SetAttachment looks names up in the skeleton's skin.
    skeleton->skin = FindSkin(u"default");
    for (const SlotSetup& s : slots_) {
        skeleton->AddSlot(s.name, skeleton->FindBone(s.bone));
        // The result is ignored: a name that isn't found leaves the slot showing nothing.
        if (!s.attachment.empty()) skeleton->SetAttachment(s.name, s.attachment);
    }
    // The locals were written directly to the bones, so world transforms are computed once here
    // for the setup pose.
    skeleton->UpdateWorldTransform();
    return skeleton;
}

// ---- Descriptors ---------------------------------------------------------------------------

namespace {

constexpr std::u16string_view kNamespace = u"Engine.Skeletal";

// Turns a null reference from a script into an argument error before the C++ methods take it as a
// plain reference.
Skeleton& present(const Ref<Skeleton>& skeleton) {
    if (!skeleton) throwError(ErrorKind::ArgumentNull);
    return *skeleton;
}

}  // namespace

const HostType& PoseEventData::staticType() {
    static const HostType type = describe<PoseEventData>(
        std::u16string(kNamespace), u"PoseEventData", [](TypeBuilder<PoseEventData>& b) {
            b.ctor<std::u16string>()
                .arg(u"name")
                .property(u"name", &PoseEventData::name)
                .field(u"intValue", &PoseEventData::intValue)
                .field(u"floatValue", &PoseEventData::floatValue)
                .field(u"stringValue", &PoseEventData::stringValue);
        });
    return type;
}

// No constructor is described, so scripts receive events through TakeEvents rather than making
// them.
const HostType& PoseEvent::staticType() {
    static const HostType type = describe<PoseEvent>(
        std::u16string(kNamespace), u"PoseEvent", [](TypeBuilder<PoseEvent>& b) {
            b.property(u"data", &PoseEvent::data)
                .property(u"time", &PoseEvent::time)
                .field(u"intValue", &PoseEvent::intValue)
                .field(u"floatValue", &PoseEvent::floatValue)
                .field(u"stringValue", &PoseEvent::stringValue);
        });
    return type;
}

const HostType& PoseAnimation::staticType() {
    static const HostType type = describe<PoseAnimation>(
        std::u16string(kNamespace), u"PoseAnimation", [](TypeBuilder<PoseAnimation>& b) {
            b.ctor<std::u16string>()
                .arg(u"name")
                .property(u"name", &PoseAnimation::name)
                .property(u"duration", &PoseAnimation::duration)
                .method(u"AddRotateKey", &PoseAnimation::AddRotateKey)
                .args(u"boneName", u"time", u"angle")
                .method(u"AddTranslateKey", &PoseAnimation::AddTranslateKey)
                .args(u"boneName", u"time", u"x", u"y")
                .method(u"AddEvent", &PoseAnimation::AddEvent)
                .args(u"time", u"data")
                .method(u"Apply",
                        [](const PoseAnimation& a, const Ref<Skeleton>& s, float time, bool loop,
                           float alpha) { a.Apply(present(s), time, loop, alpha); })
                .args(u"skeleton", u"time", u"loop", u"alpha");
        });
    return type;
}

const HostType& PoseStateData::staticType() {
    static const HostType type = describe<PoseStateData>(
        std::u16string(kNamespace), u"PoseStateData", [](TypeBuilder<PoseStateData>& b) {
            b.ctor<>()
                .field(u"defaultMix", &PoseStateData::defaultMix)
                .method(u"SetMix", &PoseStateData::SetMix)
                .args(u"fromName", u"toName", u"duration")
                .method(u"GetMix", &PoseStateData::GetMix)
                .args(u"fromName", u"toName");
        });
    return type;
}

// Scripts get tracks from SetAnimation and GetCurrent. The two mix fields are read-only to them
// because Update and Apply rely on those values to run and end a mix.
const HostType& PoseTrack::staticType() {
    static const HostType type = describe<PoseTrack>(
        std::u16string(kNamespace), u"PoseTrack", [](TypeBuilder<PoseTrack>& b) {
            b.property(u"animation", &PoseTrack::animation)
                .field(u"loop", &PoseTrack::loop)
                .field(u"trackTime", &PoseTrack::trackTime)
                .field(u"timeScale", &PoseTrack::timeScale)
                .field(u"mixDuration", &PoseTrack::mixDuration)
                .readOnly()
                .field(u"mixTime", &PoseTrack::mixTime)
                .readOnly()
                .method(u"IsComplete", &PoseTrack::IsComplete);
        });
    return type;
}

const HostType& PoseState::staticType() {
    static const HostType type = describe<PoseState>(
        std::u16string(kNamespace), u"PoseState", [](TypeBuilder<PoseState>& b) {
            b.ctor<Ref<PoseStateData>>()
                .arg(u"data")
                .property(u"data", &PoseState::data)
                .field(u"timeScale", &PoseState::timeScale)
                .method(u"SetAnimation", &PoseState::SetAnimation)
                .args(u"trackIndex", u"animation", u"loop")
                .method(u"GetCurrent", &PoseState::GetCurrent)
                .arg(u"trackIndex")
                .method(u"ClearTrack", &PoseState::ClearTrack)
                .arg(u"trackIndex")
                .method(u"Update", &PoseState::Update)
                .arg(u"delta")
                .method(u"Apply",
                        [](const PoseState& s, const Ref<Skeleton>& k) { s.Apply(present(k)); })
                .arg(u"skeleton")
                .method(u"TakeEvents",
                        [](PoseState& s) {
                            // Repacks the native vector as a script list. The element type is
                            // given here and again in returns(), since Ref<List> alone doesn't
                            // name it.
                            Ref<List> out = List::make(PoseEvent::staticType());
                            for (Ref<PoseEvent>& e : s.TakeEvents()) out->add(Var(std::move(e)));
                            return out;
                        })
                .returns(List::typeOf(PoseEvent::staticType()));
        });
    return type;
}

const HostType& SkeletonData::staticType() {
    static const HostType type = describe<SkeletonData>(
        std::u16string(kNamespace), u"SkeletonData", [](TypeBuilder<SkeletonData>& b) {
            b.ctor<>()
                .method(u"AddBone", &SkeletonData::AddBone)
                .args(u"name", u"parentName", u"x", u"y", u"rotation")
                .method(u"AddSlot", &SkeletonData::AddSlot)
                .args(u"name", u"boneName", u"attachmentName")
                .method(u"AddSkin", &SkeletonData::AddSkin)
                .arg(u"skin")
                .method(u"AddAnimation", &SkeletonData::AddAnimation)
                .arg(u"animation")
                .method(u"FindSkin", &SkeletonData::FindSkin)
                .arg(u"name")
                .method(u"FindAnimation", &SkeletonData::FindAnimation)
                .arg(u"name")
                .method(u"NewSkeleton", &SkeletonData::NewSkeleton);
        });
    return type;
}

}  // namespace zoka::engine::skeletal

// The order of these lines is free: each description is a function-local static built on first
// use, even when another one asks for it.
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::SkeletonData::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseEventData::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseEvent::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseAnimation::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseStateData::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseTrack::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::PoseState::staticType())
