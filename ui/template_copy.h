#pragma once
// A copy of a built-in template of the running engine at a world position,
// under `parent` when given; none when the template is missing or fails.

#include <string_view>

#include "engine/float3.h"
#include "engine/node.h"

namespace zoka::ui {

engine::Node* copyTemplate(std::string_view path, const engine::Float3& worldPosition,
                           engine::Node* parent);

}  // namespace zoka::ui
