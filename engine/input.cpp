/*
 * Collects raw key, button, pointer and touch changes and turns them into one steady picture per
 * frame for scripts. The setters change only raw state; beginFrame copies it into the state of the
 * frame, replays the queued button changes and rebuilds the touch list. Button events are shared
 * records that go on changing while a button is held, whereas touches are handed out as copies.
 * The bindings at the top expose this through the process-wide input().
 */
#include "engine/input.h"

#include "core/binder.h"
#include "core/exception.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"

namespace zoka::engine {
namespace {

void bindTouch(TypeBuilder<TouchPoint>& b) {
    b.ctor<>()
        .field(u"fingerId", &TouchPoint::fingerId)
        .field(u"phase", &TouchPoint::phase)
        .property(u"position", [](const TouchPoint& t) { return make<Vector2>(t.position); })
        .property(u"deltaPosition",
                  [](const TouchPoint& t) { return make<Vector2>(t.deltaPosition); });
}

void bindPointerEvent(TypeBuilder<PointerEvent>& b) {
    // The input updates held records as frames begin.
    b.guard(&requireMainThread);
    b.property(u"button", [](const PointerEvent& e) { return e.button; })
        .property(u"position", [](const PointerEvent& e) { return make<Vector2>(e.position); })
        .property(u"delta", [](const PointerEvent& e) { return make<Vector2>(e.delta); })
        .property(u"pressPosition",
                  [](const PointerEvent& e) { return make<Vector2>(e.pressPosition); })
        .property(u"clickCount", [](const PointerEvent& e) { return e.clickCount; })
        .property(u"clickTime",
                  [](const PointerEvent& e) { return static_cast<float>(e.clickTime); })
        .property(u"isHeld", [](const PointerEvent& e) { return e.held; });
}

void bindInput(TypeBuilder<Object>& b) {
    // The setters and beginFrame change the state without a lock, so scripts may read it only on
    // the main thread.
    b.guard(&requireMainThread);
    b.staticMethod(u"GetKey", [](Key key) { return input().keyHeld(key); })
        .arg(u"key")
        .staticMethod(u"GetKeyDown", [](Key key) { return input().keyPressed(key); })
        .arg(u"key")
        .staticMethod(u"GetPointerButton", [](PointerButton b) { return input().buttonHeld(b); })
        .arg(u"button")
        .staticMethod(u"GetPointerButtonDown",
                      [](PointerButton b) { return input().buttonPressed(b); })
        .arg(u"button")
        .staticMethod(u"GetPointerButtonUp",
                      [](PointerButton b) { return input().buttonReleased(b); })
        .arg(u"button")
        .staticMethod(u"GetPointerEvent", [](PointerButton b) { return input().pointerEvent(b); })
        .arg(u"button")
        .staticProperty(u"mousePosition", [] { return make<Vector3>(input().pointerPosition()); })
        .staticProperty(u"touchCount",
                        [] { return static_cast<std::int32_t>(input().touches().size()); })
        .staticMethod(u"GetTouch",
                      [](std::int32_t index) {
                          const auto& touches = input().touches();
                          // The negative test comes first, since the cast would turn -1 into a
                          // huge index. The list is rebuilt by each beginFrame, so an index holds
                          // for one frame only.
                          if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
                              throwError(ErrorKind::IndexOutOfRange);
                          return make<TouchPoint>(touches[static_cast<std::size_t>(index)]);
                      })
        .arg(u"index");
}

}  // namespace

void Input::setKeyDown(Key key, bool down) {
    if (down) {
        rawHeld_.insert(key);
    } else {
        rawHeld_.erase(key);
    }
}

void Input::setPointerButtonDown(PointerButton b, bool down) {
    // Repeated reports of the same state are dropped. This keeps the queued changes of a button
    // strictly alternating, which release() relies on.
    if (down == rawButtons_.contains(b)) return;
    if (down) {
        rawButtons_.insert(b);
    } else {
        rawButtons_.erase(b);
    }
    // The pointer's place is stored with the change, since it may move on before the frame begins.
    // A button beyond the slots is still tracked as held but gets no event record.
    if (slot(b) < kPointerButtonCount) buttonChanges_.push_back({b, down, rawPointer_});
}

Ref<PointerEvent> Input::pointerEvent(PointerButton b) const {
    // Null until a first press of the button has been taken in by beginFrame. After that it is the
    // live record, not a copy.
    return slot(b) < kPointerButtonCount ? buttonEvents_[slot(b)].record : nullptr;
}

void Input::press(const ButtonChange& change) {
    ButtonEvents& events = buttonEvents_[slot(change.button)];
    // Each press makes a new record, so a script that kept the previous one still sees the
    // finished click.
    auto record = make<PointerEvent>();
    record->button = change.button;
    record->position = change.at;
    record->pressPosition = change.at;
    if (events.record) {
        // The last click's count and time move to the new record, because release() needs them to
        // tell a repeated click from a first one.
        record->clickCount = events.record->clickCount;
        record->clickTime = events.record->clickTime;
    }
    events.record = std::move(record);
    events.from = change.at;
}

void Input::release(const ButtonChange& change, double unscaledTime) {
    // Changes of a button alternate and begin with a press, so a release
    // always finds the record its press made.
    ButtonEvents& events = buttonEvents_[slot(change.button)];
    PointerEvent& record = *events.record;
    record.position = change.at;
    // Movement since the last frame, or since the press when both fall before the same frame:
    // pressed at (10, 10) and let go at (13, 10) gives (3, 0).
    record.delta = change.at - events.from;
    record.held = false;
    // A clock that went back (the input outlives an engine) starts again.
    const double gap = unscaledTime - record.clickTime;
    // The time runs from release to release and the distance from press to press. A first click
    // gives 1, a second one soon after and close by gives 2, and a third that comes too late gives
    // 1 again. The count is tested first, as lastClickAt means nothing before a click.
    const bool again =
        record.clickCount > 0 && gap >= 0.0 && gap <= PointerEvent::kMultiClickSeconds &&
        (record.pressPosition - events.lastClickAt).magnitude() <= PointerEvent::kMultiClickPixels;
    record.clickCount = again ? record.clickCount + 1 : 1;
    record.clickTime = unscaledTime;
    events.lastClickAt = record.pressPosition;
}

void Input::latchButtonEvents(double unscaledTime) {
    // Replayed in order of arrival, so a press and release between two frames still make a full
    // click, though the button sets show neither. Changes taken in together share one time, so two
    // such clicks have a gap of 0.
    for (const ButtonChange& change : buttonChanges_) {
        if (change.down)
            press(change);
        else
            release(change, unscaledTime);
    }
    buttonChanges_.clear();
    for (ButtonEvents& events : buttonEvents_) {
        // A released record is left as release() set it. A held one gets the movement since the
        // last frame: from (10, 10) to (14, 10) gives (4, 0), and (0, 0) in the next frame if the
        // pointer rests.
        if (!events.record || !events.record->held) continue;
        events.record->position = rawPointer_;
        events.record->delta = rawPointer_ - events.from;
        events.from = rawPointer_;
    }
}

void Input::touchDown(std::int32_t fingerId, const Vector2& position) {
    auto [it, fresh] = fingers_.try_emplace(fingerId);
    Finger& f = it->second;
    // A finger id that comes back before its end was reported starts over as a new finger. A
    // repeated down of one still touching only moves it.
    if (fresh || f.up) f = Finger{position, position};
    f.position = position;
}

void Input::touchMove(std::int32_t fingerId, const Vector2& position) {
    // A move for an unknown finger is ignored, so only touchDown can start a touch.
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) it->second.position = position;
}

void Input::touchUp(std::int32_t fingerId) {
    // Only marked here; beginFrame removes the finger once it has reported Ended.
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) it->second.up = true;
}

void Input::beginFrame(double unscaledTime) {
    // The old state has to be saved before the raw one replaces it, or the two would be equal and
    // no press or release would show.
    heldBefore_ = held_;
    held_ = rawHeld_;
    buttonsBefore_ = buttons_;
    buttons_ = rawButtons_;
    pointer_ = Vector3(rawPointer_);
    latchButtonEvents(unscaledTime);
    touches_.clear();
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        TouchPoint t;
        t.fingerId = it->first;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastPosition;
        // Tested before `up`, so a tap that starts and ends between two frames is reported as
        // Began in one frame and Ended in the next.
        if (!f.reported) {
            t.phase = TouchPhase::Began;
            // Movement between the touch and its first frame is not reported.
            t.deltaPosition = Vector2();
            f.reported = true;
        } else if (f.up) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = f.position == f.lastPosition ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // Updated only after the phase is chosen, since telling Moved from Stationary needs the
        // place of the last frame.
        f.lastPosition = f.position;
        touches_.push_back(t);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = t.phase == TouchPhase::Ended ? fingers_.erase(it) : std::next(it);
    }
}

Input& input() {
    static Input i;
    return i;
}

// The argument only selects the overload; its value is not read. Escape is the one key given a
// name here.
const HostType& hostEnumType(Key) {
    static const HostType type = describe<Key>(
        u"Engine", u"Key", [](TypeBuilder<Key>& b) { b.value(u"Escape", Key::Escape); });
    return type;
}

namespace {

// These tables hold names without values, so their order has to match the enums.
constexpr std::u16string_view kTouchPhaseNames[] = {u"Began", u"Moved", u"Stationary", u"Ended"};
constexpr std::u16string_view kPointerButtonNames[] = {u"Left", u"Right", u"Middle"};

}  // namespace

const HostType& hostEnumType(TouchPhase) {
    static const HostType type =
        describeEnum<TouchPhase, kTouchPhaseNames>(u"Engine", u"TouchPhase");
    return type;
}

const HostType& hostEnumType(PointerButton) {
    static const HostType type =
        describeEnum<PointerButton, kPointerButtonNames>(u"Engine", u"PointerButton");
    return type;
}

const HostType& TouchPoint::staticType() {
    static const HostType type =
        describe<TouchPoint>(u"Engine", u"TouchPoint", &bindTouch, TypeFlags::ValueType);
    return type;
}

// Not flagged as a value type, unlike TouchPoint: a script holds the very record that
// latchButtonEvents updates.
const HostType& PointerEvent::staticType() {
    static const HostType type =
        describe<PointerEvent>(u"Engine", u"PointerEvent", &bindPointerEvent);
    return type;
}

const HostType& inputType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Input", &bindInput, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(Key{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(TouchPhase{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(PointerButton{}))
ZOKA_DESCRIBE_AT_START(TouchPoint::staticType())
ZOKA_DESCRIBE_AT_START(PointerEvent::staticType())
ZOKA_DESCRIBE_AT_START(inputType())

}  // namespace zoka::engine
