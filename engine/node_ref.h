#pragma once
// A generational reference to a scene object: the object's slot in the
// world's slot map and the slot's generation when the object was made. A
// destroyed object's slot moves on to a new generation, so every reference
// to it reads as none from then on, even after the slot holds another object.

#include <cstdint>

namespace zoka::engine {

struct NodeRef {
    std::uint32_t index = 0;
    // 0 is never a live generation: a default reference is none.
    std::uint32_t generation = 0;

    bool isNone() const noexcept { return generation == 0; }
    friend bool operator==(const NodeRef&, const NodeRef&) = default;
};

}  // namespace zoka::engine
