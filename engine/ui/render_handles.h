#pragma once
// What the texture widget holds of the render data: its texture and its
// material, as host objects. The engine's texture and material classes are
// reached only through these two names, so that they can become references
// to those classes without the widgets changing shape.

#include "core/object.h"

namespace zoka::engine::ui {

using TextureHandle = Ref<Object>;
using MaterialHandle = Ref<Object>;

}  // namespace zoka::engine::ui
