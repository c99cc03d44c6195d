#pragma once
// Helpers of scroll views (engine/ui/layout.h). Positions are taken in the
// space of the panel's node: the panel's visible centre is the centre of its
// final clip region there.
//
//   DragScrollView  a drag of its node scrolls its scroll view (the nearest
//                   one up the tree when none is set)
//   WrapContent     endless lists: the children stand itemSize apart along
//                   the scroll view's axis (vertical for a vertical scroll
//                   view, else horizontal); a child further than half the
//                   row's length from the centre jumps to the other end,
//                   unless a range of real indices (minIndex < maxIndex)
//                   forbids it, and the moved child is handed to
//                   `onInitializeItem`
//   CenterOnChild   scrolls so that the child nearest the centre (or the
//                   one asked) comes to the centre along the scroll view's
//                   axes, by a panel spring (instantly with a strength of 0)
//   CenterOnClick   a click centres its node through the CenterOnChild of
//                   its parent

#include <cstdint>

#include "core/delegate.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"

namespace zoka::engine::ui {

class DragScrollView : public PointerBehaviour {
    ZOKA_HOST_CLASS(DragScrollView)

public:
    Ref<ScrollView> scrollView;

    Ref<Attachment> clone() const override { return make<DragScrollView>(*this); }
    void remapRefs(const CloneMap& map) override;

protected:
    void onDrag(const Vector2& delta) override;
};

class WrapContent : public WidgetContainer {
    ZOKA_HOST_CLASS(WrapContent)

public:
    std::int32_t itemSize = 100;
    std::int32_t minIndex = 0;
    std::int32_t maxIndex = 0;
    // void (Node): called with each child that moved.
    Ref<Delegate> onInitializeItem;

    Ref<Attachment> clone() const override { return make<WrapContent>(*this); }

    // The children itemSize apart from the origin, in child order.
    void reposition() override;
    // Moves the children that left the row; the number moved.
    std::int32_t wrapContent();
    // The index of a child by where it stands.
    std::int32_t realIndex(const Node& child) const;

private:
    bool vertical() const;
};

class CenterOnChild : public Attachment {
    ZOKA_HOST_CLASS(CenterOnChild)

public:
    float springStrength = 8.0f;

    Ref<Attachment> clone() const override { return make<CenterOnChild>(*this); }

    void recenter();
    void centerOn(Node& child);
    Node* centeredObject() const;

private:
    Ref<Node> centered_;
};

class CenterOnClick : public PointerBehaviour {
    ZOKA_HOST_CLASS(CenterOnClick)

public:
    Ref<Attachment> clone() const override { return make<CenterOnClick>(*this); }

protected:
    void onClick() override;
};

}  // namespace zoka::engine::ui
