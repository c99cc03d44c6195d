#pragma once
// The toolkit's pointer events and camera. Tests (and, later, the input
// layer) inject an event on the node it hit:
//
//   click(node)          "OnClick" to the node's behaviours, then its
//                        buttons, button messages with the click trigger,
//                        toggles and event listeners, in attachment order
//   press(node, down)    "OnPress" with the flag to the generic receiver
//                        (when it is another node), then to the node's
//                        behaviours, then its button messages with the
//                        press (down) or release (up) trigger
//   drag(node, delta)    "OnDrag" with the pointer's movement (a Vector2)
//                        to the node's behaviours
//   hover(node, over)    "OnHover" with the flag to the node's behaviours;
//                        the node becomes (or stops being) the hovered one
//
// The current touch records the pointer's story: a press sets the pressed
// node and clears the total movement, a drag adds to it, a release clears
// the pressed node; every event sets the current node.
//
// A node that is not active in the hierarchy gets nothing. The generic
// receiver is one node for the process, kept by reference (a destroyed one
// reads as none).
//
// The toolkit camera is orthographic and centred: a world unit is half the
// screen height, so the screen's centre is world (0, 0) and its top edge
// y = 1.

#include "engine/node.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

class ToolkitCamera final : public Object {
    ZOKA_HOST_CLASS(ToolkitCamera)

public:
    class Touch final : public Object {
        ZOKA_HOST_CLASS(Touch)

    public:
        Ref<Node> current;
        Ref<Node> pressed;
        Vector2 delta;
        Vector2 totalDelta;
        bool dragStarted = false;
    };

    static void click(Node& node);
    static void press(Node& node, bool pressed);
    static void drag(Node& node, const Vector2& delta);
    static void hover(Node& node, bool over);

    static Touch& currentTouch();
    // The node the pointer is over (none when it is gone).
    static Node* hoveredObject();

    static void setGenericReceiver(Node* node);
    static Node* genericReceiver();

    // A point in pixels (z kept) on the world plane of the toolkit camera.
    static Vector3 screenToWorldPoint(const Vector3& screen);
};

// The activation helper scripts and behaviours use.
class ToolkitTools final : public Object {
    ZOKA_HOST_CLASS(ToolkitTools)

public:
    static void setActive(Node& node, bool active) { node.setActive(active); }
};

}  // namespace zoka::engine::ui
