#pragma once
// World: every scene object of the engine, in a slot map, with the lifecycle
// of their behaviours.
//
// A node lives in a slot; its NodeRef is {slot, generation}. Destroying a
// node frees its slot and moves the slot to a new generation, so old
// references read as none. Roots belong to a scene (engine/scenes.h): the
// scene the world is building, else the active one. Templates live in the
// world too, under a scene that is never loaded: they are never active in
// the hierarchy, never found by name and never woken.
//
// Destruction is deferred: `destroy` queues the node or attachment, and the
// frame's destruction step removes it once its delay in scaled seconds has
// passed (a delay of 0: in the same frame), running the disable and destroy
// hooks first. Scene loads and the engine's end destroy at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/node.h"

namespace zoka::engine {

class CloneMap;
class Engine;

class World {
public:
    explicit World(Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& engine() noexcept { return engine_; }

    // ---- Nodes. ----
    // A new active node, the last child of `parent` or a new root. A
    // destroyed parent is an error (HostError, null reference).
    Node& create(std::string name, Node* parent = nullptr);
    Node* get(NodeRef ref) const noexcept;
    bool alive(NodeRef ref) const noexcept { return get(ref) != nullptr; }
    // Live nodes, templates included.
    std::size_t size() const noexcept { return live_; }
    // The first node of that name active in the hierarchy, depth first over
    // the roots in the order they became roots.
    Node* find(std::string_view name) const;
    // The live roots of a scene, in order.
    std::vector<Node*> rootsOf(SceneId scene) const;
    // Every live root (templates too), in the order they became roots.
    const std::vector<Node*>& roots() const noexcept { return roots_; }

    // Queues a destruction (see above). A negative delay counts as 0.
    void destroy(Node& node, double delaySeconds = 0.0);
    void destroy(Attachment& attachment, double delaySeconds = 0.0);
    // Moves the node's root out of its scene: scene loads leave it alone.
    void keepAcrossScenes(Node& node);

    // ---- Copies. ----
    // A copy of the node with everything under it and every attachment, the
    // last child of `parent` or a new root, with the original's local
    // transform. The copy's behaviours wake and enable before it returns
    // (when it is active in the hierarchy); they start next frame.
    Node& instantiate(const Node& original, Node* parent = nullptr);
    // The same, put at a world position with no rotation.
    Node& instantiate(const Node& original, const Float3& worldPosition, Node* parent = nullptr);

    // ---- Events from outside the frame. ----
    // A contact of `node` (a trigger when the contact says so), to the
    // enabled behaviours of `node` when it is active in the hierarchy.
    void fireContact(Node& node, Contact2& contact);
    void fireContact(Node& node, Contact3& contact);
    // To every behaviour that has woken, in the order they were added.
    void notifyPause(bool paused);
    void notifyQuit();

    // ---- The frame's steps (Engine::step runs them in its order). ----
    void runPendingWakes();
    void runPendingStarts();
    void runFrameHooks();
    void runLateFrameHooks();
    void runDueDestructions();

    // ---- Scenes (used by engine/scenes.h and templates.h). ----
    SceneId newRootScene() const noexcept { return newRootScene_; }
    void setNewRootScene(SceneId scene) noexcept { newRootScene_ = scene; }
    // While a scene is built, its roots go to it and its wakes wait for the
    // next frame's wake step.
    void beginSceneBuild(SceneId scene);
    void endSceneBuild();
    // A template root: never active in the hierarchy.
    Node& createTemplate(std::string name);
    // Destroys at once, with hooks: the roots of one scene, or everything.
    void destroyScene(SceneId scene);
    void destroyAll();
    // Destroys one tree at once, with hooks.
    void destroyNow(Node& node);

private:
    friend class Node;
    friend class Attachment;

    struct Slot {
        Ref<Node> node;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    struct PendingDestroy {
        NodeRef node;
        Ref<Attachment> attachment;
        double due = 0.0;
    };

    Node& createNode(std::string name, Node* parent, bool isTemplate);
    NodeRef allocate();
    void release(Node& node);
    void unlinkRoot(Node& node);

    // Lifecycle.
    void refreshActive(Node& node);
    void attached(Node& node, Attachment& attachment);
    void enabledChanged(Attachment& attachment);
    void activate(Behaviour& b);
    void deactivate(Behaviour& b);
    void finish(Behaviour& b);
    void removeNow(Attachment& attachment);
    void leaveFramed(Behaviour& b);
    void callHook(Behaviour& b, std::string_view hook, void (Behaviour::*fn)());
    template <class Contact>
    void callContactHooks(Node& node, Contact& contact, void (Behaviour::*fn)(Contact&),
                          std::string_view hook);
    void wakeQueuedFrom(std::size_t first);
    void compactFramed();

    Node& copyTree(const Node& original, Node* parent, CloneMap& map,
                   std::vector<Attachment*>& copies);

    Engine& engine_;
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = kNoSlot;
    std::size_t live_ = 0;
    std::vector<Node*> roots_;
    // Every behaviour of a live non-template node, in the order added; a
    // removed one leaves a gap until the next compaction.
    std::vector<Behaviour*> framed_;
    bool framedHasGaps_ = false;
    std::vector<Ref<Behaviour>> pendingWakes_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<PendingDestroy> destroys_;
    // Wakes wait while above 0 (a copy or a scene being built).
    int wakeHolds_ = 0;
    SceneId newRootScene_ = kStartScene;
    SceneId sceneBeforeBuild_ = kStartScene;

    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
};

}  // namespace zoka::engine
