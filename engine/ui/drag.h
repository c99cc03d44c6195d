#pragma once
// Dragging nodes with the pointer (the "OnDrag" and "OnPress" events,
// engine/ui/pointer.h):
//
//   DragObject         a drag moves its target (its own node when none) by
//                      the pointer's movement times `scale`
//   DragDropRoot       the node dragged items are put under while dragged;
//                      the last one enabled is the root
//   DragDropItem       a press lifts the item under the drag root (keeping
//                      where it is on screen), a drag moves it, and the
//                      release drops it into the container under the pointer
//                      (the hovered node or an ancestor of it): under the
//                      container's reparent target (its own node when none),
//                      which is sent "OnDrop" with the item. Without a
//                      container the item goes back where it was.
//   DragDropContainer  where items can be dropped

#include "engine/node.h"
#include "engine/ui/pointer.h"

namespace zoka::engine::ui {

class DragObject : public PointerBehaviour {
    ZOKA_HOST_CLASS(DragObject)

public:
    Ref<Node> target;
    Float3 scale{1, 1, 1};

    Ref<Attachment> clone() const override { return make<DragObject>(*this); }
    void remapRefs(const CloneMap& map) override;

protected:
    void onDrag(const Vector2& delta) override;
};

class DragDropRoot : public Behaviour {
    ZOKA_HOST_CLASS(DragDropRoot)

public:
    Ref<Attachment> clone() const override { return make<DragDropRoot>(*this); }
    // The root's node, or none.
    static Node* root();

protected:
    void onEnable() override;
    void onDisable() override;
};

class DragDropContainer : public Attachment {
    ZOKA_HOST_CLASS(DragDropContainer)

public:
    Ref<Node> reparentTarget;

    Ref<Attachment> clone() const override { return make<DragDropContainer>(*this); }
    void remapRefs(const CloneMap& map) override;
    // The node dropped items go under.
    Node* dropTarget() const;
};

class DragDropItem : public PointerBehaviour {
    ZOKA_HOST_CLASS(DragDropItem)

public:
    Ref<Attachment> clone() const override { return make<DragDropItem>(*this); }
    bool isDragging() const noexcept { return dragging_; }

protected:
    void onPress(bool down) override;
    void onDrag(const Vector2& delta) override;

private:
    void drop();

    bool dragging_ = false;
    Ref<Node> home_;
    Float3 homePosition_;
};

}  // namespace zoka::engine::ui
