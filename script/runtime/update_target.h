#pragma once
// A place that a compound assignment (a.x += v, T.s -= v, a[i] *= v) reads
// and then writes back. The member, static member and indexer reads
// implement it, so that the assignment evaluates the object and the key once
// and stores the new value where it was read, instead of evaluating the
// object a second time or storing into a temporary record.

#include "script/runtime/interfaces.h"

namespace zoka {

// What a read for update found, kept for the write back.
struct UpdatePlace {
    ValueRef object;  // the object record (member and indexer reads)
    Var key;          // the key (indexer reads)
};

class ZLS_UpdateTarget {
public:
    // Evaluates the target's parts once, as ComputeValue does, keeps them in
    // `place` and returns the current record.
    virtual ValueRef ReadForUpdate(ZLS_Content& content, UpdatePlace& place) = 0;
    // Stores `value` where ReadForUpdate read it; the surface converts it to
    // the member's or element's type.
    virtual void WriteBack(ZLS_Content& content, const UpdatePlace& place, const Var& value) = 0;

protected:
    ~ZLS_UpdateTarget() = default;
};

}  // namespace zoka
