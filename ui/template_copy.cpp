/*
 * Finds a built-in template by its path and instantiates it in the running engine's world, passing
 * the position and parent straight through.
 */
#include "ui/template_copy.h"

#include "engine/engine.h"
#include "engine/world.h"

namespace zoka::ui {

engine::Node* copyTemplate(std::string_view path, const engine::Float3& worldPosition,
                           engine::Node* parent) {
    engine::Engine& e = engine::Engine::running();
    engine::Node* tmpl = e.templates().get(path);
    if (!tmpl) return nullptr;
    return &e.world().instantiate(*tmpl, worldPosition, parent);
}

}  // namespace zoka::ui
