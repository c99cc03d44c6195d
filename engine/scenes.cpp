#include "engine/scenes.h"

#include <algorithm>
#include <utility>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {

void Scenes::add(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Scenes::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

Ref<AsyncOperation> Scenes::request(Kind kind, std::string_view name) {
    if (kind != Kind::Unload && !has(name)) {
        writeLog(LogSeverity::Error, std::string(msg::kSceneUnknown) + std::string(name));
        return {};
    }
    Ref<AsyncOperation> op = make<AsyncOperation>();
    requests_.push_back({kind, std::string(name), op});
    return op;
}

Ref<AsyncOperation> Scenes::load(std::string_view name) {
    return request(Kind::Load, name);
}

Ref<AsyncOperation> Scenes::loadAdditive(std::string_view name) {
    return request(Kind::Additive, name);
}

Ref<AsyncOperation> Scenes::unload(std::string_view name) {
    return request(Kind::Unload, name);
}

std::vector<std::string> Scenes::loadedNames() const {
    std::vector<std::string> names;
    for (const Loaded& s : loaded_) names.push_back(s.name);
    return names;
}

const std::string& Scenes::activeName() const {
    static const std::string none;
    for (const Loaded& s : loaded_) {
        if (s.id == active_) return s.name;
    }
    return none;
}

void Scenes::serveRequests() {
    // Requests made by the hooks that run here wait for the next frame.
    std::vector<Request> queued;
    queued.swap(requests_);
    for (Request& r : queued) {
        switch (r.kind) {
            case Kind::Load: {
                // The new scene exists before the old ones go, so that roots
                // made by their destroy hooks land in it, not in a scene gone.
                const SceneId id = nextId_++;
                const std::vector<Loaded> old = std::exchange(loaded_, {{id, r.name}});
                active_ = id;
                world_.setNewRootScene(id);
                for (const Loaded& s : old) world_.destroyScene(s.id);
                build(id, r.name);
                break;
            }
            case Kind::Additive: {
                const SceneId id = nextId_++;
                loaded_.push_back({id, r.name});
                build(id, r.name);
                break;
            }
            case Kind::Unload:
                serveUnload(r.name);
                break;
        }
        r.operation->complete();
    }
}

void Scenes::build(SceneId id, const std::string& name) {
    // The builder was found when the request was made; it is looked up again
    // in case it was replaced since.
    const auto it = builders_.find(name);
    world_.beginSceneBuild(id);
    runGuarded(msg::kSceneFailed, name, nullptr, [&] { it->second(world_); });
    world_.endSceneBuild();
}

void Scenes::serveUnload(const std::string& name) {
    const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                                 [&](const Loaded& s) { return s.name == name; });
    if (it == loaded_.end()) {
        writeLog(LogSeverity::Warning, std::string(msg::kSceneNotLoaded) + name);
        return;
    }
    const SceneId id = it->id;
    loaded_.erase(it);
    if (active_ == id) {
        // The first scene left becomes active; with none left, a new unnamed
        // one. It is chosen first, so that roots made by the destroy hooks
        // land in it.
        if (loaded_.empty()) loaded_.push_back({nextId_++, {}});
        active_ = loaded_.front().id;
        world_.setNewRootScene(active_);
    }
    world_.destroyScene(id);
}

namespace {

Scenes& runningScenes() {
    return Engine::running().scenes();
}

void bindScenes(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread)
        .staticMethod(u"load",
                      [](std::u16string name) { return runningScenes().load(utf16ToUtf8(name)); })
        .arg(u"name")
        .staticMethod(
            u"loadAdditive",
            [](std::u16string name) { return runningScenes().loadAdditive(utf16ToUtf8(name)); })
        .arg(u"name")
        .staticMethod(u"unload",
                      [](std::u16string name) { return runningScenes().unload(utf16ToUtf8(name)); })
        .arg(u"name")
        .staticProperty(u"activeName", [] { return utf8ToUtf16(runningScenes().activeName()); });
}

}  // namespace

const HostType& scenesType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Scenes", &bindScenes, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(scenesType())

}  // namespace zoka::engine
