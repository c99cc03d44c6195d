#pragma once
// Scripts see 3D vectors as boxed engine vectors; the behaviours keep them
// as plain Float3 fields.

#include "engine/float3.h"
#include "engine/vectors.h"

namespace zoka::assets {

inline Ref<engine::Vector3> boxed(const engine::Float3& f) {
    return make<engine::Vector3>(f.x, f.y, f.z);
}

inline engine::Float3 unboxed(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace zoka::assets
