#pragma once
// Three floats: a position, a scale or Euler angles of a scene object. A
// stand-in of the node's own until the shared engine vector type exists; it
// carries only what the transforms need.

namespace zoka::engine {

struct Float3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Float3&, const Float3&) = default;
};

}  // namespace zoka::engine
