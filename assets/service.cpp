// The service object that hosts the asset routines.

#include "assets/service.h"
#include "assets/messages.h"
#include "assets/resource_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace zoka {
namespace {

// Kept as a reference that is looked up in the world on each use, not as a pointer to the node.
engine::NodeRef& serviceNode() {
    static engine::NodeRef node;
    return node;
}

}  // namespace

void ResourceManager::Init() {
    // A second call keeps the existing node and adds nothing.
    if (Service()) {
        engine::writeLog(engine::LogSeverity::Warning, assets::msg::kServiceExists);
        return;
    }
    engine::World& world = engine::Engine::running().world();
    engine::Node& node = world.create("ResourceManager");
    world.keepAcrossScenes(node);
    node.add<assets::ResourceService>();
    serviceNode() = node.ref();
}

engine::Behaviour* ResourceManager::Service() {
    // With no current engine the answer is null, before the stored reference is used.
    engine::Engine* e = engine::Engine::current();
    engine::Node* node = e ? e->world().get(serviceNode()) : nullptr;
    return node ? node->attachment<assets::ResourceService>() : nullptr;
}

}  // namespace zoka
