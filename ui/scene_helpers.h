#pragma once
// Behaviours that tie scene objects to the scripts or lay them out.
//
// `CollisionEvents` calls its script function on every 2D contact and
// trigger of its object, with the arguments its last `SetCallback` gave.
// The relic tiles `OneRelicScale` and `OneRelicRiftScale` report the
// contacts their data arms to the "ProcessNetwork" script, each argument an
// int. `GOButton` runs a delegate on a click of its object, and `GOGrid`
// lays its listed children out in rows or columns of fixed cells.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/collections.h"
#include "core/delegate.h"
#include "engine/behaviour.h"
#include "host/dyn_net_object.h"
#include "shell/script_host_links.h"

namespace zoka {

class CollisionEvents final : public engine::Behaviour {
    ZOKA_HOST_CLASS(CollisionEvents)

public:
    static constexpr std::size_t kMaxArguments = 5;

    CollisionEvents();
    CollisionEvents(const CollisionEvents& other);
    Ref<engine::Attachment> clone() const override { return make<CollisionEvents>(*this); }

    Ref<ScriptBehaviourLink> mDsb;
    std::u16string mStrFuncName;
    // Kept for scripts.
    std::int32_t mParameterNum = 0;
    // The arguments, engine objects.
    Ref<List> mParameters;

    // Replaces the function, the behaviour and the arguments (0 to 5).
    void SetCallback(std::u16string_view strFuncName, ScriptBehaviourLink* dsb,
                     std::vector<Var> args = {});
    // Without a behaviour only a warning; with more than five arguments
    // nothing is called.
    void CallBackFunc();

    void onContact2D(engine::Contact2&) override { CallBackFunc(); }
    void onTrigger2D(engine::Contact2&) override { CallBackFunc(); }
};

class OneRelicScale final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneRelicScale)

public:
    static constexpr std::int32_t RelicEventType_None = 0;
    static constexpr std::int32_t RelicFloorType_Move = 0;
    static constexpr std::int32_t RelicFloorType_NoMoveWall = 1;

    Ref<engine::Attachment> clone() const override { return make<OneRelicScale>(*this); }

    std::int32_t mFloorPos = 0;
    std::int32_t mType = 0;
    std::int32_t mState = 0;
    bool isMapEndPos = false;
    bool bHaveCollision = false;
    bool bHaveTrigger = false;
    bool bHaveCollision_Pet = false;
    bool bHaveTrigger_Pet = false;

    // Clears both reports, then arms the collision for an event not yet
    // done on a walkable floor, the trigger for a walkable floor without an
    // event or with its event done. Without data both stay clear.
    void SetRelicFloorData(const DynNetObject* floorDno);
    void SetPetLandData(std::int32_t pos, std::int32_t type, std::int32_t state);

    void onContact2D(engine::Contact2&) override;
    void onTrigger2D(engine::Contact2&) override;
};

class OneRelicRiftScale final : public engine::Behaviour {
    ZOKA_HOST_CLASS(OneRelicRiftScale)

public:
    static constexpr std::int32_t RelicFloorType_Move = 0;
    static constexpr std::int32_t RelicFloorType_NoMoveWall = 1;

    Ref<engine::Attachment> clone() const override { return make<OneRelicRiftScale>(*this); }

    std::int32_t mFloorPos = 0;
    bool bHaveTrigger = false;

    // Arms the trigger for an item not yet taken on a walkable floor.
    void SetRelicRiftFloorData(const DynNetObject* floorDno);
    void onTrigger2D(engine::Contact2&) override;
};

class GOButton final : public engine::Behaviour {
    ZOKA_HOST_CLASS(GOButton)

public:
    // void (): the delegate type of `onButtonClick`.
    static const HostType& onButtonClickType();

    Ref<engine::Attachment> clone() const override { return make<GOButton>(*this); }

    Ref<Delegate> onButtonClick;

    // The enabled state of the 3D collider on the same object (false and
    // unchanged without one).
    bool isEnable() const;
    void setIsEnable(bool enable);

    void OnClick();
    const engine::BehaviourTable& table() const override;
};

class GOGrid final : public engine::Behaviour {
    ZOKA_HOST_CLASS(GOGrid)

public:
    enum class Arrangement : std::int32_t { Horizontal, Vertical };
    using Comparer = std::function<bool(const engine::Node& a, const engine::Node& b)>;

    Ref<engine::Attachment> clone() const override { return make<GOGrid>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Arrangement arrangement = Arrangement::Horizontal;
    // 0 or less: one line.
    std::int32_t maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool repositionNow = false;
    // Not consulted: inactive children are placed like the others.
    bool hideInactive = true;
    std::vector<Ref<engine::Node>> children;
    // Orders the children before each layout when set ("a before b").
    Comparer comparer;
    bool mStarted = false;

    // None of these lays out; the caller repositions.
    void AddChild(engine::Node* child);
    void removeChild(engine::Node* child);
    void removeAllChild() { children.clear(); }
    // Before the start only asks for a layout at the start.
    void Reposition();

    void onStart() override;
    void onFrame() override;
};

const HostType& hostEnumType(GOGrid::Arrangement);

}  // namespace zoka
