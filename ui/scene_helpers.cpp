/*
 * Small scene behaviours that pass contacts, triggers and clicks on to scripts, and a grid that
 * places its children in cells. `CollisionEvents` stores one script call and its arguments for
 * later; the relic classes turn floor data into flags, and their contact handlers report to the
 * network script by those flags. `GOButton` turns a click message into a delegate call. `GOGrid`
 * puts layouts off until it has started. The last part describes the types to scripts.
 */
#include "ui/scene_helpers.h"

#include <algorithm>

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "shell/logger.h"
#include "shell/void_delegate.h"

namespace zoka {
namespace {

// The "ProcessNetwork" script's function with int arguments, through the
// script host's hook; skipped without that behaviour.
template <class... Ints>
void reportToNetwork(std::u16string_view funName, Ints... values) {
    // The hook is asked for at each report, so no script behaviour is held between calls. A
    // missing hook and a hook that returns none both drop the report.
    const auto processNetwork = scriptHostHooks().processNetwork;
    ScriptBehaviourLink* dsb = processNetwork ? processNetwork() : nullptr;
    if (!dsb) return;
    // The values reach the script in the order they are passed. At least one is needed, since an
    // array cannot be empty.
    const Var args[] = {Var(static_cast<std::int32_t>(values))...};
    dsb->MemberCall(funName, args);
}

// A missing key reads as 0, so the rules below treat it like a stored 0.
std::int32_t intOf(const DynNetObject& dno, std::u16string_view key) {
    return dno.GetInt(key, 0);
}

}  // namespace

// ---- CollisionEvents ----------------------------------------------------------------------------

CollisionEvents::CollisionEvents() : mParameters(List::make(types::object())) {}

// The copy gets a list of its own; with a shared one, setting a callback on the copy would also
// change the arguments of its source. The script behaviour stays the same one.
CollisionEvents::CollisionEvents(const CollisionEvents& other)
    : engine::Behaviour(other),
      mDsb(other.mDsb),
      mStrFuncName(other.mStrFuncName),
      mParameterNum(other.mParameterNum),
      mParameters(List::make(types::object())) {
    for (const Var& v : other.mParameters->copyItems()) mParameters->add(v);
}

// Replaces the whole stored call, arguments included. `dsb` may be null: `CallBackFunc` then logs
// a warning and calls nothing.
void CollisionEvents::SetCallback(std::u16string_view strFuncName, ScriptBehaviourLink* dsb,
                                  std::vector<Var> args) {
    mDsb = Ref<ScriptBehaviourLink>(dsb);
    mStrFuncName = std::u16string(strFuncName);
    mParameters->clear();
    for (Var& v : args) mParameters->add(std::move(v));
}

void CollisionEvents::CallBackFunc() {
    if (!mDsb || !mDsb->alive()) {
        Logger::LogWarning(u"DynScirptBehaviour is null\u2026\u2026");
        return;
    }
    const std::vector<Var>& args = mParameters->copyItems();
    // Too many arguments cancel the call; they are not cut down. The list is also a field that
    // scripts can reach, so its length does not depend on `SetCallback` alone.
    if (args.size() > kMaxArguments) return;
    // A copy: the script may set new arguments during the call.
    const std::vector<Var> values = args;
    mDsb->MemberCall(mStrFuncName, values);
}

// ---- OneRelicScale ------------------------------------------------------------------------------

void OneRelicScale::SetRelicFloorData(const DynNetObject* floorDno) {
    // Cleared before the null test, so a call without data switches the relic reports off. The two
    // pet flags are not touched.
    bHaveCollision = false;
    bHaveTrigger = false;
    if (!floorDno) return;
    mFloorPos = intOf(*floorDno, u"pos");
    const std::int32_t e = intOf(*floorDno, u"eventType");
    const std::int32_t s = intOf(*floorDno, u"eventState");
    const std::int32_t f = intOf(*floorDno, u"floorType");
    // Other floor types keep both flags off, though the position has already been updated.
    if (f != RelicFloorType_Move) return;
    // An event type above 0 reports contacts while its state is 0, and triggers once the state is
    // above 0: type 3 with state 1 sets `bHaveTrigger` alone. `RelicEventType_None` sets
    // `bHaveTrigger` in any state.
    bHaveCollision = s == 0 && e > 0;
    bHaveTrigger = e == RelicEventType_None || (s > 0 && e > 0);
}

// One of the two pet flags is set after each call: the contact flag for state 0, the trigger flag
// for any other state. The relic flags stay as they were.
void OneRelicScale::SetPetLandData(std::int32_t pos, std::int32_t type, std::int32_t state) {
    mFloorPos = pos;
    mType = type;
    mState = state;
    bHaveCollision_Pet = state == 0;
    bHaveTrigger_Pet = state != 0;
}

// The relic flag goes first, so with both flags set only the relic report is sent. The pet report
// carries the type as a second argument.
void OneRelicScale::onContact2D(engine::Contact2&) {
    if (bHaveCollision) {
        Logger::LogWarning("-- -- -- -- Do CollisionEnter Pos is:" + std::to_string(mFloorPos));
        reportToNetwork(u"BlackMenuCalledMethod_30", mFloorPos);
    } else if (bHaveCollision_Pet) {
        reportToNetwork(u"BlackMenuCalledMethod_34", mFloorPos, mType);
    }
}

// Has the same precedence as the contact handler: the pet report is sent only while `bHaveTrigger`
// is off.
void OneRelicScale::onTrigger2D(engine::Contact2&) {
    if (bHaveTrigger)
        reportToNetwork(u"BlackMenuCalledMethod_31", mFloorPos);
    else if (bHaveTrigger_Pet)
        reportToNetwork(u"BlackMenuCalledMethod_32", mFloorPos);
}

// ---- OneRelicRiftScale --------------------------------------------------------------------------

void OneRelicRiftScale::SetRelicRiftFloorData(const DynNetObject* floorDno) {
    // Off until the data below proves otherwise; null data leaves it off and keeps the old
    // position.
    bHaveTrigger = false;
    if (!floorDno) return;
    mFloorPos = intOf(*floorDno, u"pos");
    // All three conditions must hold. A missing "state" reads as 0 and passes, while a missing
    // "itemId" also reads as 0 and fails.
    bHaveTrigger = intOf(*floorDno, u"state") == 0 &&
                   intOf(*floorDno, u"floorType") == RelicFloorType_Move &&
                   intOf(*floorDno, u"itemId") > 0;
}

void OneRelicRiftScale::onTrigger2D(engine::Contact2&) {
    if (bHaveTrigger) reportToNetwork(u"BlackMenuCalledMethod_32", mFloorPos);
}

// ---- GOButton -----------------------------------------------------------------------------------

bool GOButton::isEnable() const {
    // The button keeps no state of its own: it is enabled exactly when its object has an enabled
    // collider.
    const auto* collider = node() ? node()->attachment<engine::Collider3>() : nullptr;
    return collider && collider->enabled();
}

// Does nothing on an object without a collider, and `isEnable` then stays false.
void GOButton::setIsEnable(bool enable) {
    if (auto* collider = node() ? node()->attachment<engine::Collider3>() : nullptr)
        collider->setEnabled(enable);
}

// Without a delegate the click has no effect.
void GOButton::OnClick() {
    if (onButtonClick) onButtonClick->invoke({});
}

// Connects the message name "OnClick" to the handler, once for all instances.
const engine::BehaviourTable& GOButton::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<GOButton>().message("OnClick", &GOButton::OnClick).build();
    return t;
}

// ---- GOGrid -------------------------------------------------------------------------------------

void GOGrid::remapRefs(const engine::CloneMap& map) {
    // An entry that comes out empty here is dropped by the next layout.
    for (Ref<engine::Node>& child : children) child = Ref<engine::Node>(map.node(child.get()));
}

// Null and children already listed are ignored, so no child takes two cells. Adding does not move
// anything: the caller has to ask for a layout by `Reposition` or `repositionNow`.
void GOGrid::AddChild(engine::Node* child) {
    if (!child) return;
    const auto listed = [child](const Ref<engine::Node>& c) { return c.get() == child; };
    if (std::none_of(children.begin(), children.end(), listed)) children.emplace_back(child);
}

// The other children keep their places until the next layout closes the gap.
void GOGrid::removeChild(engine::Node* child) {
    std::erase_if(children, [child](const Ref<engine::Node>& c) { return c.get() == child; });
}

void GOGrid::Reposition() {
    // Before the start a request is only noted. `onStart` then does the layout, and the flag still
    // set makes the first `onFrame` do it once more.
    if (!mStarted) {
        repositionNow = true;
        return;
    }
    // Destroyed children read as none and hold no place.
    std::erase_if(children, [](const Ref<engine::Node>& c) { return !c || !c->alive(); });
    // Runs after the removal above because the comparer gets plain references and needs live
    // objects. The sort is stable, so children that compare equal keep their order in the list.
    if (comparer)
        std::stable_sort(children.begin(), children.end(),
                         [this](const Ref<engine::Node>& a, const Ref<engine::Node>& b) {
                             return comparer(*a, *b);
                         });
    // A limit of 0 or less means one endless line, and testing `perLine` below also avoids a
    // division by zero.
    const std::size_t perLine = maxPerLine > 0 ? static_cast<std::size_t>(maxPerLine) : 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // `n` is the place within a line and `m` the line. With 3 per line and cells of 100 by 50,
        // child 5 has n = 2 and m = 1: Horizontal puts it at (200, -50), Vertical at (100, -100).
        const std::size_t n = perLine ? i % perLine : i;
        const std::size_t m = perLine ? i / perLine : 0;
        const float along = static_cast<float>(n);
        const float across = static_cast<float>(m);
        // Starts from the present position, so z survives the layout.
        engine::Float3 p = children[i]->localPosition();
        if (arrangement == Arrangement::Horizontal) {
            p.x = along * cellWidth;
            // Negative, so that later lines lie at lower y values.
            p.y = -across * cellHeight;
        } else {
            p.x = across * cellWidth;
            p.y = -along * cellHeight;
        }
        children[i]->setLocalPosition(p);
    }
}

void GOGrid::onStart() {
    // Has to be set first, or `Reposition` would only note the request again.
    mStarted = true;
    Reposition();
}

void GOGrid::onFrame() {
    if (!repositionNow) return;
    // Cleared before the layout, so a request raised while it runs is kept for the next frame.
    repositionNow = false;
    Reposition();
}

// ---- What scripts see ---------------------------------------------------------------------------

namespace {
using Text = const Ref<String>&;
// A null script string reads as empty text. The view lasts only as long as the string, which is
// enough here because `SetCallback` copies it.
std::u16string_view t(Text s) {
    return s ? s->view() : std::u16string_view();
}
using Dsb = ScriptBehaviourLink*;
using Obj = const Var&;
}  // namespace

const HostType& CollisionEvents::staticType() {
    using C = CollisionEvents;
    // Scripts see `SetCallback` as six overloads, with no to five arguments; each passes its
    // arguments on as one list.
    static const HostType type = describe<C>(u"", u"CollisionEvents", [](TypeBuilder<C>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .ctor<>()
            .field(u"mDsb", &C::mDsb)
            .field(u"mStrFuncName", &C::mStrFuncName)
            .field(u"mParameterNum", &C::mParameterNum)
            .field(u"mParameters", &C::mParameters)
            .fieldType(List::typeOf(types::object()))
            .method(u"SetCallback", [](C& c, Text f, Dsb dsb) { c.SetCallback(t(f), dsb); })
            .method(u"SetCallback",
                    [](C& c, Text f, Dsb dsb, Obj a) { c.SetCallback(t(f), dsb, {a}); })
            .method(u"SetCallback",
                    [](C& c, Text f, Dsb dsb, Obj a, Obj b2) {
                        c.SetCallback(t(f), dsb, {a, b2});
                    })
            .method(u"SetCallback",
                    [](C& c, Text f, Dsb dsb, Obj a, Obj b2, Obj c3) {
                        c.SetCallback(t(f), dsb, {a, b2, c3});
                    })
            .method(u"SetCallback",
                    [](C& c, Text f, Dsb dsb, Obj a, Obj b2, Obj c3, Obj d) {
                        c.SetCallback(t(f), dsb, {a, b2, c3, d});
                    })
            .method(u"SetCallback",
                    [](C& c, Text f, Dsb dsb, Obj a, Obj b2, Obj c3, Obj d, Obj e) {
                        c.SetCallback(t(f), dsb, {a, b2, c3, d, e});
                    })
            .method(u"CallBackFunc", &C::CallBackFunc);
    });
    return type;
}

const HostType& OneRelicScale::staticType() {
    using R = OneRelicScale;
    static const HostType type = describe<R>(u"", u"OneRelicScale", [](TypeBuilder<R>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .ctor<>()
            .field(u"mFloorPos", &R::mFloorPos)
            .field(u"mType", &R::mType)
            .field(u"mState", &R::mState)
            .field(u"isMapEndPos", &R::isMapEndPos)
            .field(u"bHaveCollision", &R::bHaveCollision)
            .field(u"bHaveTrigger", &R::bHaveTrigger)
            .field(u"bHaveCollision_Pet", &R::bHaveCollision_Pet)
            .field(u"bHaveTrigger_Pet", &R::bHaveTrigger_Pet)
            .method(u"SetRelicFloorData",
                    [](R& r, const DynNetObject* dno) { r.SetRelicFloorData(dno); })
            .method(u"SetPetLandData", &R::SetPetLandData);
    });
    return type;
}

const HostType& OneRelicRiftScale::staticType() {
    using R = OneRelicRiftScale;
    static const HostType type = describe<R>(u"", u"OneRelicRiftScale", [](TypeBuilder<R>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .ctor<>()
            .field(u"mFloorPos", &R::mFloorPos)
            .field(u"bHaveTrigger", &R::bHaveTrigger)
            .method(u"SetRelicRiftFloorData",
                    [](R& r, const DynNetObject* dno) { r.SetRelicRiftFloorData(dno); });
    });
    return type;
}

// Gives the click delegate a script type of its own name, built by the shared helper for delegates
// without arguments or result.
const HostType& GOButton::onButtonClickType() {
    return voidDelegateType(u"GOButton+OnButtonClick");
}

const HostType& GOButton::staticType() {
    static const HostType type = describe<GOButton>(u"", u"GOButton", [](TypeBuilder<GOButton>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .field(u"onButtonClick", &GOButton::onButtonClick)
            .fieldType(GOButton::onButtonClickType())
            .property(u"isEnable", &GOButton::isEnable, &GOButton::setIsEnable);
    });
    return type;
}

// The parameter is unnamed because only its type matters: it selects this overload.
const HostType& hostEnumType(GOGrid::Arrangement) {
    using A = GOGrid::Arrangement;
    static const HostType type = describe<A>(u"", u"GOGrid+Arrangement", [](TypeBuilder<A>& b) {
        b.value(u"Horizontal", A::Horizontal).value(u"Vertical", A::Vertical);
    });
    return type;
}

const HostType& GOGrid::staticType() {
    // `comparer` is not among the described members, so scripts cannot set the sort order through
    // this type. Setting `repositionNow` from a script asks for a layout at the grid's next frame.
    static const HostType type = describe<GOGrid>(u"", u"GOGrid", [](TypeBuilder<GOGrid>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .field(u"arrangement", &GOGrid::arrangement)
            .field(u"maxPerLine", &GOGrid::maxPerLine)
            .field(u"cellWidth", &GOGrid::cellWidth)
            .field(u"cellHeight", &GOGrid::cellHeight)
            .field(u"repositionNow", &GOGrid::repositionNow)
            .field(u"hideInactive", &GOGrid::hideInactive)
            .method(u"AddChild", &GOGrid::AddChild)
            .method(u"removeChild", &GOGrid::removeChild)
            .method(u"removeAllChild", &GOGrid::removeAllChild)
            .method(u"Reposition", &GOGrid::Reposition);
    });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::CollisionEvents::staticType())
ZOKA_DESCRIBE_AT_START(zoka::OneRelicScale::staticType())
ZOKA_DESCRIBE_AT_START(zoka::OneRelicRiftScale::staticType())
