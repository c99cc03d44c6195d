#pragma once
// Scenes: named builders (such as "Login" and "MainMenu") registered in code,
// and the scenes loaded from them. Every root belongs to one scene; roots
// kept across scene loads belong to none of them.
//
// Requests are served in the frame's last step, in the order made:
//   load          destroys every loaded scene (not the kept roots), then
//                 builds the named one, which becomes the active scene;
//   loadAdditive  builds the named scene beside the loaded ones;
//   unload        destroys the first loaded scene of that name.
// Each gives an AsyncOperation: progress 0 until it is served, then done.
// A built scene's behaviours wake when the next frame begins, all of them
// after the whole scene exists. New roots made outside a build go to the
// active scene.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_type.h"
#include "engine/async_operation.h"
#include "engine/node.h"

namespace zoka::engine {

class World;

class Scenes {
public:
    using Builder = std::function<void(World& world)>;

    explicit Scenes(World& world) : world_(world) {}
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    void add(std::string name, Builder builder);
    bool has(std::string_view name) const;

    // None, with an error line, for a name that is not registered.
    Ref<AsyncOperation> load(std::string_view name);
    Ref<AsyncOperation> loadAdditive(std::string_view name);
    // Done without effect (and a warning) when no scene of that name is
    // loaded by the time the request is served.
    Ref<AsyncOperation> unload(std::string_view name);

    // The loaded scenes' names, in load order, and the active one's ("" for
    // the unnamed scene the world starts in).
    std::vector<std::string> loadedNames() const;
    const std::string& activeName() const;
    SceneId activeScene() const noexcept { return active_; }

    // The frame's scene step.
    void serveRequests();

private:
    enum class Kind { Load, Additive, Unload };
    struct Request {
        Kind kind;
        std::string name;
        Ref<AsyncOperation> operation;
    };
    struct Loaded {
        SceneId id;
        std::string name;
    };

    Ref<AsyncOperation> request(Kind kind, std::string_view name);
    void build(SceneId id, const std::string& name);
    void serveUnload(const std::string& name);

    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Loaded> loaded_{{kStartScene, {}}};
    SceneId active_ = kStartScene;
    SceneId nextId_ = kStartScene + 1;
    std::vector<Request> requests_;
};

// The script-facing scene loading ("Scenes"): static members on the running
// engine's scenes.
const HostType& scenesType();

}  // namespace zoka::engine
