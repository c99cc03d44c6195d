#pragma once
// Input: keys, the pointer and its buttons, and touches, as a frame sees them.
//
// Headless, input is injected (by tests, or by whatever feeds the program):
// the injected state changes at once, but what a frame reads is latched by
// beginFrame(), which the frame runner calls at the start of every frame.
// Edges come from comparing one frame with the one before: a key pressed
// this frame is held now and was not held last frame (a pointer button
// released this frame was held last frame and is not now); a touch begins in the
// frame after it went down, moves or stands still while it stays down, and
// ends in the frame after it went up (a touch that went down and up between
// two frames begins in one frame and ends in the next). Touches are listed
// by finger id.
//
// Each pointer button also has a record of its latest event (PointerEvent),
// built from every change of the button in order, so a press and release
// between two frames still counts as a click even though no frame sees the
// button held. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/vectors.h"

namespace zoka::engine {

// The keys the client reads. A phone's back key arrives as Escape.
enum class Key : std::int32_t {
    Escape = 27,
};
const HostType& hostEnumType(Key);

enum class TouchPhase : std::int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
};
const HostType& hostEnumType(TouchPhase);

enum class PointerButton : std::int32_t {
    Left = 0,
    Right = 1,
    Middle = 2,
};
const HostType& hostEnumType(PointerButton);
inline constexpr std::size_t kPointerButtonCount = 3;

// One press of a pointer button, a host reference type that scripts only
// read. The input makes a new record when the button goes down, updates it
// in each frame while the button is held and finishes it when the button
// goes up; a finished record no longer changes. The click count and time are
// the button's own: a new record carries them over and its release updates
// them.
class PointerEvent final : public Object {
    ZOKA_HOST_CLASS(PointerEvent)

public:
    // A click at most this many unscaled seconds after the button's last
    // one...
    static constexpr double kMultiClickSeconds = 0.3;
    // ...and pressed at most this many pixels from where that one was
    // pressed counts up; any other click starts again at 1.
    static constexpr float kMultiClickPixels = 10.0f;

    PointerButton button = PointerButton::Left;
    Vector2 position;             // pixels; where the button went up once finished
    Vector2 delta;                // since the last frame, or since the press in its first frame
    Vector2 pressPosition;        // where the button went down
    std::int32_t clickCount = 0;  // consecutive clicks, 0 before the first
    double clickTime = 0.0;       // unscaled seconds of the last click
    bool held = true;
};

// One finger on the screen in one frame, a host value type.
class TouchPoint final : public Object {
    ZOKA_HOST_CLASS(TouchPoint)

public:
    std::int32_t fingerId = 0;
    Vector2 position;       // pixels
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- What this frame reads. ----
    bool keyHeld(Key key) const { return held_.contains(key); }
    bool keyPressed(Key key) const { return held_.contains(key) && !heldBefore_.contains(key); }
    bool buttonHeld(PointerButton b) const { return buttons_.contains(b); }
    bool buttonPressed(PointerButton b) const {
        return buttons_.contains(b) && !buttonsBefore_.contains(b);
    }
    bool buttonReleased(PointerButton b) const {
        return !buttons_.contains(b) && buttonsBefore_.contains(b);
    }
    // The pointer in pixels; z is 0.
    Vector3 pointerPosition() const { return pointer_; }
    const std::vector<TouchPoint>& touches() const noexcept { return touches_; }
    // The latest event of the button, or null before its first press (and
    // for a value that names no button).
    Ref<PointerEvent> pointerEvent(PointerButton b) const;

    // ---- Injected. ----
    void setKeyDown(Key key, bool down);
    void setPointerPosition(const Vector2& position) { rawPointer_ = position; }
    void setPointerButtonDown(PointerButton b, bool down);
    // A finger that is already down only moves.
    void touchDown(std::int32_t fingerId, const Vector2& position);
    void touchMove(std::int32_t fingerId, const Vector2& position);
    void touchUp(std::int32_t fingerId);

    // Latches the injected state as this frame's; `unscaledTime` is the
    // frame's, the time of the clicks it sees.
    void beginFrame(double unscaledTime);

private:
    struct ButtonChange {
        PointerButton button;
        bool down;
        Vector2 at;  // the pointer when it changed
    };
    struct ButtonEvents {
        Ref<PointerEvent> record;
        Vector2 from;         // where the last frame saw the held record
        Vector2 lastClickAt;  // the press position of the last click
    };

    static std::size_t slot(PointerButton b) {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(b));
    }
    void press(const ButtonChange& change);
    void release(const ButtonChange& change, double unscaledTime);
    void latchButtonEvents(double unscaledTime);

    struct Finger {
        Vector2 position;
        Vector2 lastPosition;   // as the last frame saw it
        bool reported = false;  // it has begun in some frame
        bool up = false;
    };

    std::set<Key> rawHeld_;
    std::set<Key> held_;
    std::set<Key> heldBefore_;
    std::set<PointerButton> rawButtons_;
    std::set<PointerButton> buttons_;
    std::set<PointerButton> buttonsBefore_;
    std::vector<ButtonChange> buttonChanges_;  // since the last frame, in order
    std::array<ButtonEvents, kPointerButtonCount> buttonEvents_;
    Vector2 rawPointer_;
    Vector3 pointer_;
    std::map<std::int32_t, Finger> fingers_;
    std::vector<TouchPoint> touches_;
};

// The process-wide input.
Input& input();

// The script face of the process-wide input, the static type Engine.Input:
// GetKey (held), GetKeyDown (pressed this frame), GetPointerButton,
// GetPointerButtonDown, GetPointerButtonUp (released this frame),
// GetPointerEvent (the button's latest event, or null), mousePosition,
// touchCount, GetTouch.
const HostType& inputType();

}  // namespace zoka::engine
