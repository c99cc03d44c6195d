#pragma once
// Behaviour: an attachment with the lifecycle hooks the frame runner calls,
// in this order for a node that becomes active in the hierarchy:
//
//   onWake     once, the first time the node is active in the hierarchy
//              (inside instantiate for an active copy, so the caller can set
//              the copy up before it starts; a never-active node never wakes)
//   onEnable   each time it becomes enabled on a node active in the hierarchy
//   onStart    once, before its first frame (the next frame's start step)
//   onFrame, onLateFrame   every frame while enabled and active
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, when it or its node is destroyed, if it had woken
//
// and, outside that order, onQuit, onPause and the contact hooks. A
// failure escaping a hook is written to the engine log and ends that hook
// only. Wakes wait while a scene is being built and run when its frame
// begins (engine/engine.h has the frame order).
//
// A behaviour declares what it answers by name in its BehaviourTable and
// runs routines (engine/routine.h), which end with its node's deactivation
// or destruction.

#include <string>
#include <string_view>

#include "engine/attachment.h"
#include "engine/behaviour_table.h"
#include "engine/node_ref.h"
#include "engine/routine.h"

namespace zoka::engine {

class Contact2;
class Contact3;

class Behaviour : public Attachment {
    ZOKA_HOST_CLASS(Behaviour)

public:
    Behaviour* asBehaviour() noexcept final { return this; }

    virtual void onWake() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}
    virtual void onPause(bool /*paused*/) {}
    // Contacts and triggers of the node's collider (engine/contact.h).
    virtual void onContact2D(Contact2&) {}
    virtual void onTrigger2D(Contact2&) {}
    virtual void onContact3D(Contact3&) {}
    virtual void onTrigger3D(Contact3&) {}

    // Messages and routines by name; none by default.
    virtual const BehaviourTable& table() const;

    bool hasWoken() const noexcept { return woken_; }
    bool hasStarted() const noexcept { return started_; }
    // Enabled, on a node active in the hierarchy, and its enable hook ran.
    bool isActiveAndEnabled() const noexcept { return live_; }

    // Runs the routine's first step at once. A routine can only run on a
    // behaviour whose node is active in the hierarchy: otherwise it is
    // dropped with a warning and the result is false.
    bool startRoutine(Routine routine) { return startRoutine(std::string(), std::move(routine)); }
    bool startRoutine(std::string name, Routine routine);
    // The routine of the table under `name`, with none or one argument;
    // false (and an error line) when the table has none of that name.
    bool startRoutineByName(std::string_view name, const Var& arg = Var());
    // Ends every run started under `name`, or every routine of this behaviour.
    void stopRoutines(std::string_view name);
    void stopAllRoutines();
    // Routines of this behaviour that have not ended.
    int routineCount() const noexcept { return routineCount_; }

protected:
    Behaviour() = default;
    // A copy has not woken, started or run anything yet.
    Behaviour(const Behaviour& other) noexcept : Attachment(other) {}

private:
    friend class RoutineRunner;
    friend class World;

    bool woken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool wakeQueued_ = false;
    bool startQueued_ = false;
    // Index in the world's list of behaviours that get frame hooks.
    std::size_t frameSlot_ = 0;
    int routineCount_ = 0;
};

}  // namespace zoka::engine
