#pragma once
// Reclaims reference cycles: trial deletion over the objects whose count was
// lowered but not to zero (the candidates), as in synchronous cycle
// collection for counted heaps.
//
// Drops made on a tracking thread (one holding the script lock) make
// candidates, and so do drops on any thread of an object a tracking thread
// once dropped (a script object); a collection runs on a tracking thread.
// Objects other threads build for themselves stay out. The premise is the
// script lock's: an object that scripts can reach is changed only by the
// thread holding the lock, while other threads may hold, copy and drop the
// references they have. So the scan reads containers the lock keeps still,
// and compares counts it took against the edges it found; an object whose
// count moved during the scan is live, with all it reaches.
//
// A candidate dropped to zero while a collection owns the buffer is left to
// the collector, which frees it; otherwise it is freed at once, as before.
//
// Garbage is let go without running a destructor out of turn: the collector
// holds every garbage object once, has each drop the references it holds
// (clearRefs) while all are alive, then lets go of its holds, so each object
// dies by its ordinary last drop and no destructor meets a destroyed object.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/object.h"

namespace zoka {

struct CycleCollection {
    std::size_t candidates = 0;  // buffered objects taken by the collection
    std::size_t scanned = 0;     // objects reached from them
    // Garbage found and let go: all of it is freed but for a cycle made only
    // of types without clearRefs, which stays (Object::clearRefs).
    std::size_t freed = 0;
};

class CycleCollector {
public:
    // Runs one collection on the calling thread, which holds the lock the
    // tracking threads hold.
    static CycleCollection collect();
    // The objects waiting in the candidate buffer.
    static std::size_t candidates() noexcept;
    // Makes `o` a candidate, as a drop that left it owners would: a holder
    // that reaches it without a count of its own (a shared record) is about
    // to lose a reference. The caller still reaches `o` through a count.
    static void suspect(const Object& o) noexcept;

private:
    friend class Object;
    class Graph;

    static void add(const Object* o) noexcept;
    static std::uint64_t epoch() noexcept;
    static bool forget(const Object* o, std::uint64_t epoch) noexcept;
};

// Makes the calling thread a tracking one for its scope (the script lock
// does this for its holder).
class CycleTracking {
public:
    CycleTracking() noexcept : saved_(std::exchange(detail::cycleTracking, true)) {}
    ~CycleTracking() { detail::cycleTracking = saved_; }
    CycleTracking(const CycleTracking&) = delete;
    CycleTracking& operator=(const CycleTracking&) = delete;

private:
    bool saved_;
};

}  // namespace zoka
