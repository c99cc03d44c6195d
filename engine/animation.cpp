/*
 * Plays timed clips on a node and calls the node's functions at the times of the clips' events. A
 * ClipPlayer holds one state per clip name; each frame it advances the playing states and hands
 * them to evaluate(), which applies the wrap mode and has fire() send the events that came due. A
 * state's cursor marks how far events have been called, and its generation number tells fire()
 * that a handler has changed the state meanwhile. The end of the code exposes the types to
 * scripts.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

// Times do not run backwards, and a time that is not a number is 0.
double validTime(double t) {
    // Written so that NaN, for which the comparison is false, falls to 0 along with the negatives.
    return t > 0 ? t : 0;
}

// Clip times are floats and the clock adds doubles: a time counts as
// reached within a microsecond of it.
constexpr double kReached = 1e-6;

}  // namespace

// ---- AnimClip ----------------------------------------------------------------------

void AnimClip::addEvent(ClipEvent event) {
    // upper_bound keeps the events sorted by time and puts equal times in the order they were
    // added: with events at 0.5 and 1.0, another at 0.5 goes between them. fire() calls them in
    // this order.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

// ---- AnimClipState -----------------------------------------------------------------

void AnimClipState::setTime(double t) {
    // Moving forward leaves the cursor, so the events skipped over come due at the next
    // evaluation. Moving back takes the cursor along and opens it: from cursor 1.0, setTime(0.4)
    // lets an event at exactly 0.4 be called again.
    time_ = validTime(t);
    if (time_ < cursor_) {
        cursor_ = time_;
        cursorOpen_ = true;
    }
    ++generation_;
}

double AnimClipState::normalizedTime() const {
    // A clip of no length reports 0 instead of dividing by it. The result may exceed 1: time 3 in
    // a clip of length 2 gives 1.5.
    return length() > 0 ? time_ / length() : 0.0;
}

void AnimClipState::setNormalizedTime(double t) {
    setTime(t * length());
}

void AnimClipState::start() {
    // Starting a state that already plays changes nothing, so it does not begin again.
    if (playing_) return;
    playing_ = true;
    // Events before the start time are dropped, even if the time was set forward while stopped;
    // one exactly at it is still called, as the cursor is open.
    cursor_ = time_;
    cursorOpen_ = true;
    ++generation_;
}

// Leaves playing_ alone, so a playing state goes on from 0, and an event at time 0 is called
// again.
void AnimClipState::rewind() {
    time_ = cursor_ = 0;
    cursorOpen_ = true;
    ++generation_;
}

void AnimClipState::stop() {
    playing_ = false;
    rewind();
}

// ---- ClipPlayer --------------------------------------------------------------------

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Behaviour(other),
      playAutomatically(other.playAutomatically),
      defaultName_(other.defaultName_) {
    // The copy gets states of its own but shares the clips. Time, cursor and playing are not
    // carried over, so copied states do not continue where the originals were.
    for (const Ref<AnimClipState>& s : other.states_) {
        AnimClipState& copy = *states_.emplace_back(make<AnimClipState>(s->name(), s->clip()));
        copy.setWrap(s->wrap());
        copy.setSpeed(s->speed());
    }
}

// With an empty name the clip's own name is used, so the clip must not be null then. The first
// name added becomes the default.
AnimClipState& ClipPlayer::addClip(Ref<AnimClip> clip, std::string name) {
    if (name.empty()) name = clip->name();
    if (defaultName_.empty()) defaultName_ = name;
    Ref<AnimClipState> s = make<AnimClipState>(name, std::move(clip));
    // A clip under a name already taken replaces that state in place. The new state does not
    // inherit the old one's time or settings.
    for (Ref<AnimClipState>& old : states_)
        if (old->name() == name) return *(old = std::move(s));
    return *states_.emplace_back(std::move(s));
}

AnimClipState* ClipPlayer::state(std::string_view name) const {
    for (const Ref<AnimClipState>& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimClip* ClipPlayer::defaultClip() const {
    AnimClipState* s = state(defaultName_);
    return s ? s->clip().get() : nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    AnimClipState* chosen = state(name.empty() ? std::string_view(defaultName_) : name);
    // An unknown name returns before the loop below, so whatever is playing goes on.
    if (!chosen) {
        writeLog(LogSeverity::Warning, subjectText(msg::kClipUnknown, name, node()));
        return false;
    }
    // The others are stopped and rewound, while the chosen state, if already playing, keeps its
    // time.
    for (const Ref<AnimClipState>& s : states_)
        if (s.get() != chosen) s->stop();
    chosen->start();
    return true;
}

void ClipPlayer::stop() {
    for (const Ref<AnimClipState>& s : states_) s->stop();
}

void ClipPlayer::stop(std::string_view name) {
    if (AnimClipState* s = state(name)) s->stop();
}

void ClipPlayer::rewind() {
    for (const Ref<AnimClipState>& s : states_) s->rewind();
}

void ClipPlayer::rewind(std::string_view name) {
    if (AnimClipState* s = state(name)) s->rewind();
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const Ref<AnimClipState>& s) { return s->playing(); });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const AnimClipState* s = state(name);
    return s && s->playing();
}

void ClipPlayer::sample() {
    const Ref<ClipPlayer> self(this);  // a handler may take the player off its node
    // Iterates over a copy, because a handler may add a clip and so change states_. Time is not
    // advanced here; states that are not playing are passed over by evaluate().
    for (Ref<AnimClipState> s : std::vector(states_)) evaluate(*s);
}

void ClipPlayer::onEnable() {
    // Testing for a default clip first keeps a player without clips from logging the unknown clip
    // warning.
    if (playAutomatically && defaultClip()) play();
}

void ClipPlayer::onFrame() {
    // Read before any event is sent, since node() may be null once a handler has run.
    const double dt = node()->world()->engine().clock().deltaTime();
    const Ref<ClipPlayer> self(this);
    for (Ref<AnimClipState> s : std::vector(states_)) {
        // Tested at each state's turn, as a handler called for an earlier one may have stopped it.
        if (!s->playing_) continue;
        // Set directly, not through setTime(), which would count as an outside change and bump the
        // generation.
        s->time_ = validTime(s->time_ + dt * s->speed_);
        evaluate(*s);
    }
}

// Calls the events after the cursor up to `to`. Returns false if a handler changed the state or
// took the player off its node, in which case the caller must leave the state as it is.
bool ClipPlayer::fire(AnimClipState& s, double to) {
    const std::uint32_t generation = s.generation_;
    // With the cursor at 1.0, an open one gives 0.999999, so an event at 1.0 is called; a closed
    // one gives 1.000001, so it is not called twice.
    const double after = s.cursorOpen_ ? s.cursor_ - kReached : s.cursor_ + kReached;
    // Copies, so that a handler adding events to the clip does not disturb the loop below.
    std::vector<ClipEvent> due;
    for (const ClipEvent& e : s.clip_->events())
        if (e.time > after && e.time <= to + kReached) due.push_back(e);
    // Moved before the calls: a handler that samples again finds nothing due twice, and one that
    // sets the time does not have its cursor overwritten.
    s.cursor_ = to;
    s.cursorOpen_ = false;
    for (const ClipEvent& e : due) {
        Node* n = node();
        if (!n) return false;
        if (n->send(e.function, e.argument) == 0 && n->activeInTree())
            writeLog(LogSeverity::Warning, subjectText(msg::kClipEventNoReceiver, e.function, n));
        if (s.generation_ != generation || !node()) return false;
    }
    return true;
}

// A frame that spans several turns of a loop calls the events of the turn it
// leaves and of the turn it ends in, not of those between.
void ClipPlayer::evaluate(AnimClipState& s) {
    if (!s.playing_) return;
    const double length = s.length();
    double t = s.time_;
    switch (s.wrap_) {
        case ClipWrap::Loop:
            // With length 2 and time 5.3, the events up to 2 are called first, then the time
            // becomes 1.3 and those from 0 to 1.3 follow. A time of exactly the length does not
            // wrap until a later frame passes it.
            if (length > 0 && t > length) {
                s.time_ = length;
                if (!fire(s, length)) return;
                t = std::fmod(t, length);
                s.cursor_ = 0;
                s.cursorOpen_ = true;
            }
            s.time_ = std::min(t, length);
            fire(s, s.time_);
            return;
        case ClipWrap::ClampForever:
            // The state stays playing at the end; the closed cursor keeps the last events from
            // repeating each frame.
            s.time_ = std::min(t, length);
            fire(s, s.time_);
            return;
        case ClipWrap::Default:
        case ClipWrap::Once:
            if (t + kReached < length) {
                fire(s, t);
                return;
            }
            s.time_ = length;
            // Handlers see the time at the clip's end, and stop() then resets it to 0. If one
            // rewound or restarted the state, fire() returns false and that change stands.
            if (fire(s, length)) s.stop();
            return;
    }
}

// ---- Script faces ------------------------------------------------------------------

namespace {

std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

void bindState(TypeBuilder<AnimClipState>& b) {
    b.guard(&requireMainThread)
        .property(u"name", [](const AnimClipState& s) { return utf8ToUtf16(s.name()); })
        .property(u"clip", &AnimClipState::clip)
        .property(u"length", &AnimClipState::length)
        .property(u"enabled", &AnimClipState::playing)
        .property(
            u"time", [](const AnimClipState& s) { return static_cast<float>(s.time()); },
            [](AnimClipState& s, float t) { s.setTime(t); })
        .property(
            u"normalizedTime",
            [](const AnimClipState& s) { return static_cast<float>(s.normalizedTime()); },
            [](AnimClipState& s, float t) { s.setNormalizedTime(t); })
        .property(u"speed", &AnimClipState::speed, &AnimClipState::setSpeed)
        .property(u"wrapMode", &AnimClipState::wrap, &AnimClipState::setWrap);
}

// An empty name given to Play means the default clip, while Stop, Rewind and IsPlaying look it up
// as it is.
void bindPlayer(TypeBuilder<ClipPlayer>& b) {
    b.guard(&requireMainThread)
        .base<Behaviour>()
        .ctor<>()
        .property(u"clip", [](const ClipPlayer& p) { return Ref<AnimClip>(p.defaultClip()); })
        .property(u"isPlaying", [](const ClipPlayer& p) { return p.isPlaying(); })
        .field(u"playAutomatically", &ClipPlayer::playAutomatically)
        .method(u"Play", [](ClipPlayer& p) { return p.play(); })
        .method(u"Play", [](ClipPlayer& p, std::u16string name) { return p.play(utf8(name)); })
        .arg(u"animation")
        .method(u"Stop", [](ClipPlayer& p) { p.stop(); })
        .method(u"Stop", [](ClipPlayer& p, std::u16string name) { p.stop(utf8(name)); })
        .arg(u"name")
        .method(u"Rewind", [](ClipPlayer& p) { p.rewind(); })
        .method(u"Rewind", [](ClipPlayer& p, std::u16string name) { p.rewind(utf8(name)); })
        .arg(u"name")
        .method(u"IsPlaying",
                [](const ClipPlayer& p, std::u16string name) { return p.isPlaying(utf8(name)); })
        .arg(u"name")
        .method(u"Sample", &ClipPlayer::sample)
        .method(u"GetClip",
                [](const ClipPlayer& p, std::u16string name) {
                    AnimClipState* s = p.state(utf8(name));
                    // An unknown name gives a null reference, without a warning.
                    return s ? s->clip() : Ref<AnimClip>();
                })
        .arg(u"name")
        .method(u"GetClipCount",
                [](const ClipPlayer& p) { return static_cast<std::int32_t>(p.states().size()); })
        .indexer([](const ClipPlayer& p, std::u16string name) {
            return Ref<AnimClipState>(p.state(utf8(name)));
        })
        .arg(u"name");
}

}  // namespace

// The parameter is unnamed because its type alone picks the overload. The description is built on
// the first call and kept.
const HostType& hostEnumType(ClipWrap) {
    static const HostType type =
        describe<ClipWrap>(u"Engine", u"ClipWrap", [](TypeBuilder<ClipWrap>& b) {
            b.value(u"Default", ClipWrap::Default)
                .value(u"Once", ClipWrap::Once)
                .value(u"Loop", ClipWrap::Loop)
                .value(u"ClampForever", ClipWrap::ClampForever);
        });
    return type;
}

const HostType& AnimClip::staticType() {
    static const HostType type =
        describe<AnimClip>(u"Engine", u"AnimClip", [](TypeBuilder<AnimClip>& b) {
            b.guard(&requireMainThread)
                .base(engineObjectType())
                .property(u"name", [](const AnimClip& c) { return utf8ToUtf16(c.name()); })
                .property(u"length", &AnimClip::length)
                .property(u"wrapMode", &AnimClip::wrap, &AnimClip::setWrap);
        });
    return type;
}

const HostType& AnimClipState::staticType() {
    static const HostType type = describe<AnimClipState>(u"Engine", u"AnimClipState", &bindState);
    return type;
}

const HostType& ClipPlayer::staticType() {
    static const HostType type = describe<ClipPlayer>(u"Engine", u"ClipPlayer", &bindPlayer);
    return type;
}

ZOKA_DESCRIBE_AT_START(AnimClip::staticType())
ZOKA_DESCRIBE_AT_START(AnimClipState::staticType())
ZOKA_DESCRIBE_AT_START(ClipPlayer::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ClipWrap{}))

}  // namespace zoka::engine
