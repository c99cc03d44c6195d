#include "engine/world.h"

#include <algorithm>

#include "core/exception.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/contact.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/messages.h"
#include "engine/rotation.h"

namespace zoka::engine {
namespace {

// Matches the wait margin of routines: a delay counts as over this close to its end.
constexpr double kTimeMargin = 1e-9;

}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    destroyAll();
}

// ---- Slots. ----

NodeRef World::allocate() {
    std::uint32_t index;
    if (freeHead_ != kNoSlot) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    return {index, slots_[index].generation};
}

void World::release(Node& node) {
    Slot& slot = slots_[node.ref_.index];
    Ref<Node> keep = std::move(slot.node);
    // Generation 0 means none, so the count skips it when it wraps.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeHead_;
    freeHead_ = node.ref_.index;
    --live_;
    node.world_ = nullptr;
}

Node* World::get(NodeRef ref) const noexcept {
    if (ref.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index];
    return slot.generation == ref.generation ? slot.node.get() : nullptr;
}

Node& World::create(std::string name, Node* parent) {
    if (parent && (!parent->alive() || parent->dying_))
        throwError(ErrorKind::NullReference, utf8ToUtf16(msg::kNodeDestroyed));
    return createNode(std::move(name), parent, parent && parent->template_);
}

Node& World::createTemplate(std::string name) {
    return createNode(std::move(name), nullptr, true);
}

Node& World::createNode(std::string name, Node* parent, bool isTemplate) {
    const NodeRef ref = allocate();
    Ref<Node> node(new Node(*this, ref, std::move(name)));
    Node& n = *node;
    slots_[ref.index].node = std::move(node);
    ++live_;
    n.template_ = isTemplate;
    if (parent) {
        n.parent_ = parent;
        parent->children_.push_back(&n);
    } else {
        n.scene_ = isTemplate ? kTemplateScene : newRootScene_;
        roots_.push_back(&n);
    }
    refreshActive(n);
    return n;
}

void World::unlinkRoot(Node& node) {
    std::erase(roots_, &node);
}

Node* World::find(std::string_view name) const {
    std::vector<Node*> pending;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) pending.push_back(*it);
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        if (!n->activeInTree_) continue;
        if (n->name_ == name) return n;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) {
            pending.push_back(*it);
        }
    }
    return nullptr;
}

std::vector<Node*> World::rootsOf(SceneId scene) const {
    std::vector<Node*> found;
    for (Node* n : roots_) {
        if (n->scene_ == scene) found.push_back(n);
    }
    return found;
}

void World::keepAcrossScenes(Node& node) {
    Node& root = node.root();
    if (root.alive() && !root.template_) root.scene_ = kKeptScene;
}

// ---- Lifecycle. ----

void World::callHook(Behaviour& b, std::string_view hook, void (Behaviour::*fn)()) {
    runGuarded(msg::kHookFailed, hook, b.node(), [&] { (b.*fn)(); });
}

void World::refreshActive(Node& node) {
    if (node.dying_) return;
    const bool parentActive = node.parent_ ? node.parent_->activeInTree_ : !node.template_;
    const bool active = node.activeOwn_ && parentActive;
    if (active == node.activeInTree_) return;
    node.activeInTree_ = active;
    // A hook may change the tree; every step checks the node's state again
    // and each call is idempotent, so nothing runs twice or on a stale state.
    Ref<Node> keep(&node);
    for (std::size_t i = 0; i < node.attachments_.size(); ++i) {
        if (node.activeInTree_ != active) return;
        Ref<Attachment> a = node.attachments_[i];
        if (Behaviour* b = a->asBehaviour()) active ? activate(*b) : deactivate(*b);
    }
    const std::vector<Ref<Node>> children(node.children_.begin(), node.children_.end());
    for (const Ref<Node>& child : children) {
        if (node.activeInTree_ != active) return;
        if (child->alive() && child->parent_ == &node) refreshActive(*child);
    }
}

void World::attached(Node& node, Attachment& attachment) {
    Behaviour* b = attachment.asBehaviour();
    if (!b || node.template_) return;
    b->frameSlot_ = framed_.size();
    framed_.push_back(b);
    if (node.activeInTree_) activate(*b);
}

void World::enabledChanged(Attachment& attachment) {
    Behaviour* b = attachment.asBehaviour();
    Node* node = attachment.node();
    if (!b || !node || !node->activeInTree_ || node->dying_) return;
    attachment.enabled() ? activate(*b) : deactivate(*b);
}

void World::activate(Behaviour& b) {
    if (!b.woken_) {
        if (wakeHolds_ > 0) {
            if (!b.wakeQueued_) {
                b.wakeQueued_ = true;
                pendingWakes_.emplace_back(&b);
            }
            return;
        }
        b.woken_ = true;
        callHook(b, msg::kHookWake, &Behaviour::onWake);
    }
    Node* node = b.node();
    if (b.live_ || !b.enabled() || !node || !node->activeInTree_ || node->dying_) return;
    b.live_ = true;
    callHook(b, msg::kHookEnable, &Behaviour::onEnable);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.emplace_back(&b);
    }
}

void World::deactivate(Behaviour& b) {
    if (b.live_) {
        b.live_ = false;
        callHook(b, msg::kHookDisable, &Behaviour::onDisable);
    }
    // A disabled behaviour keeps its routines; a deactivated node does not.
    const Node* node = b.node();
    if (!node || !node->activeInTree_) engine_.routines().stopAll(b);
}

void World::finish(Behaviour& b) {
    if (b.live_) {
        b.live_ = false;
        callHook(b, msg::kHookDisable, &Behaviour::onDisable);
    }
    engine_.routines().stopAll(b);
    // Runs once: the node is dying or the attachment is leaving it, so
    // nothing calls this again for the same behaviour.
    if (b.woken_) callHook(b, msg::kHookDestroy, &Behaviour::onDestroy);
    // What the destroy hook started ends too.
    engine_.routines().stopAll(b);
}

void World::wakeQueuedFrom(std::size_t first) {
    if (first >= pendingWakes_.size()) return;
    // Taken out first: a wake may queue (and wake) further copies.
    std::vector<Ref<Behaviour>> queued(pendingWakes_.begin() + first, pendingWakes_.end());
    pendingWakes_.resize(first);
    for (const Ref<Behaviour>& b : queued) {
        b->wakeQueued_ = false;
        const Node* node = b->node();
        if (node && node->activeInTree_ && !node->dying_) activate(*b);
    }
}

void World::runPendingWakes() {
    wakeQueuedFrom(0);
}

void World::runPendingStarts() {
    std::vector<Ref<Behaviour>> queued;
    queued.swap(pendingStarts_);
    for (const Ref<Behaviour>& b : queued) {
        b->startQueued_ = false;
        // Disabled again since: it is queued again by its next enable.
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        callHook(*b, msg::kHookStart, &Behaviour::onStart);
    }
}

void World::runFrameHooks() {
    // New behaviours join at the end and have not started, so growth is safe.
    for (std::size_t i = 0; i < framed_.size(); ++i) {
        Behaviour* b = framed_[i];
        if (b && b->started_ && b->live_) callHook(*b, msg::kHookFrame, &Behaviour::onFrame);
    }
}

void World::runLateFrameHooks() {
    for (std::size_t i = 0; i < framed_.size(); ++i) {
        Behaviour* b = framed_[i];
        if (b && b->started_ && b->live_) {
            callHook(*b, msg::kHookLateFrame, &Behaviour::onLateFrame);
        }
    }
}

void World::notifyPause(bool paused) {
    for (std::size_t i = 0; i < framed_.size(); ++i) {
        Behaviour* b = framed_[i];
        if (!b || !b->woken_) continue;
        runGuarded(msg::kHookFailed, msg::kHookPause, b->node(), [&] { b->onPause(paused); });
    }
}

void World::notifyQuit() {
    for (std::size_t i = 0; i < framed_.size(); ++i) {
        Behaviour* b = framed_[i];
        if (b && b->woken_) callHook(*b, msg::kHookQuit, &Behaviour::onQuit);
    }
}

template <class Contact>
void World::callContactHooks(Node& node, Contact& contact, void (Behaviour::*fn)(Contact&),
                             std::string_view hook) {
    if (!node.activeInTree_) return;
    Ref<Node> keep(&node);
    for (std::size_t i = 0; i < node.attachments_.size(); ++i) {
        Behaviour* b = node.attachments_[i]->asBehaviour();
        if (!b || !b->live_) continue;
        runGuarded(msg::kHookFailed, hook, &node, [&] { (b->*fn)(contact); });
    }
}

void World::fireContact(Node& node, Contact2& contact) {
    if (contact.isTrigger())
        callContactHooks(node, contact, &Behaviour::onTrigger2D, msg::kHookTrigger);
    else
        callContactHooks(node, contact, &Behaviour::onContact2D, msg::kHookContact);
}

void World::fireContact(Node& node, Contact3& contact) {
    if (contact.isTrigger())
        callContactHooks(node, contact, &Behaviour::onTrigger3D, msg::kHookTrigger3);
    else
        callContactHooks(node, contact, &Behaviour::onContact3D, msg::kHookContact3);
}

// ---- Destruction. ----

void World::destroy(Node& node, double delaySeconds) {
    if (!node.alive()) return;
    destroys_.push_back({node.ref(), {}, engine_.clock().time() + std::max(delaySeconds, 0.0)});
}

void World::destroy(Attachment& attachment, double delaySeconds) {
    if (!attachment.alive()) return;
    destroys_.push_back(
        {{}, Ref<Attachment>(&attachment), engine_.clock().time() + std::max(delaySeconds, 0.0)});
}

void World::runDueDestructions() {
    std::vector<PendingDestroy> queued;
    queued.swap(destroys_);
    std::vector<PendingDestroy> later;
    const double now = engine_.clock().time();
    for (PendingDestroy& d : queued) {
        if (d.due > now + kTimeMargin) {
            later.push_back(std::move(d));
        } else if (d.attachment) {
            removeNow(*d.attachment);
        } else if (Node* n = get(d.node)) {
            destroyNow(*n);
        }
    }
    // Destructions queued by destroy hooks wait for the next frame, behind
    // the ones still waiting for their delay.
    later.insert(later.end(), std::make_move_iterator(destroys_.begin()),
                 std::make_move_iterator(destroys_.end()));
    destroys_ = std::move(later);
    compactFramed();
}

void World::removeNow(Attachment& attachment) {
    Node* node = attachment.node();
    if (!node) return;
    Ref<Attachment> keep(&attachment);
    attachment.removalQueued_ = true;
    if (Behaviour* b = attachment.asBehaviour()) {
        finish(*b);
        leaveFramed(*b);
    }
    std::erase_if(node->attachments_,
                  [&](const Ref<Attachment>& a) { return a.get() == &attachment; });
    attachment.node_ = nullptr;
}

void World::destroyNow(Node& node) {
    if (!node.alive() || node.dying_) return;
    Ref<Node> keep(&node);
    // 1. Mark the whole tree first: from here on it takes no new children,
    //    parents or attachments, so the hooks cannot add to it.
    std::vector<Ref<Node>> doomed;
    std::vector<Node*> pending{&node};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        n->dying_ = true;
        doomed.emplace_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) {
            pending.push_back(*it);
        }
    }
    // 2. Disable and destroy hooks, parents before children.
    for (const Ref<Node>& n : doomed) {
        const std::vector<Ref<Attachment>> attachments = n->attachments_;
        for (const Ref<Attachment>& a : attachments) {
            if (Behaviour* b = a->asBehaviour()) finish(*b);
        }
    }
    // 3. Unlink the tree and free every slot.
    if (node.parent_) {
        std::erase(node.parent_->children_, &node);
        node.parent_ = nullptr;
    } else {
        unlinkRoot(node);
    }
    for (const Ref<Node>& n : doomed) {
        for (const Ref<Attachment>& a : n->attachments_) {
            if (Behaviour* b = a->asBehaviour()) leaveFramed(*b);
            a->node_ = nullptr;
        }
        n->attachments_.clear();
        n->children_.clear();
        n->parent_ = nullptr;
        n->activeInTree_ = false;
        release(*n);
    }
}

void World::leaveFramed(Behaviour& b) {
    if (b.frameSlot_ < framed_.size() && framed_[b.frameSlot_] == &b) {
        framed_[b.frameSlot_] = nullptr;
        framedHasGaps_ = true;
    }
}

void World::destroyScene(SceneId scene) {
    for (Node* root : rootsOf(scene)) {
        if (root->alive()) destroyNow(*root);
    }
    compactFramed();
}

void World::destroyAll() {
    // In rounds: a destroy hook may make new roots, which the next round takes.
    for (;;) {
        std::vector<Ref<Node>> roots;
        for (Node* r : roots_) {
            if (!r->dying_) roots.emplace_back(r);
        }
        if (roots.empty()) break;
        for (const Ref<Node>& r : roots) destroyNow(*r);
    }
    pendingWakes_.clear();
    pendingStarts_.clear();
    destroys_.clear();
    compactFramed();
}

void World::compactFramed() {
    if (!framedHasGaps_) return;
    std::erase(framed_, nullptr);
    for (std::size_t i = 0; i < framed_.size(); ++i) framed_[i]->frameSlot_ = i;
    framedHasGaps_ = false;
}

// ---- Scenes. ----

void World::beginSceneBuild(SceneId scene) {
    ++wakeHolds_;
    sceneBeforeBuild_ = newRootScene_;
    newRootScene_ = scene;
}

void World::endSceneBuild() {
    --wakeHolds_;
    newRootScene_ = sceneBeforeBuild_;
}

// ---- Copies. ----

Node& World::copyTree(const Node& original, Node* parent, CloneMap& map,
                      std::vector<Attachment*>& copies) {
    // Taken before the copy exists: a copy made under its own original must
    // not copy itself.
    const std::vector<Node*> children = original.children_;
    const std::vector<Ref<Attachment>> attachments = original.attachments_;
    Node& copy = create(original.name_, parent);
    copy.position_ = original.position_;
    copy.euler_ = original.euler_;
    copy.scale_ = original.scale_;
    copy.setActive(original.activeOwn_);
    map.add(original, copy);
    for (const Ref<Attachment>& a : attachments) {
        Ref<Attachment> c = a->clone();
        map.add(*a, *c);
        copies.push_back(c.get());
        copy.addAttachment(std::move(c));
    }
    for (const Node* child : children) copyTree(*child, &copy, map, copies);
    return copy;
}

Node& World::instantiate(const Node& original, Node* parent) {
    if (!original.alive() || (parent && !parent->alive()))
        throwError(ErrorKind::NullReference, utf8ToUtf16(msg::kNodeDestroyed));
    if (parent && parent->template_)
        throwError(ErrorKind::InvalidOperation, utf8ToUtf16(msg::kCopyIntoTemplate));
    const std::size_t firstWake = pendingWakes_.size();
    ++wakeHolds_;
    CloneMap map;
    std::vector<Attachment*> copies;
    Node* copy = nullptr;
    try {
        copy = &copyTree(original, parent, map, copies);
        for (Attachment* a : copies) a->remapRefs(map);
    } catch (...) {
        // Nothing of a failed copy woke; it goes at once.
        --wakeHolds_;
        if (Node* made = map.node(const_cast<Node*>(&original)); made != &original) {
            destroyNow(*made);
        }
        throw;
    }
    --wakeHolds_;
    Ref<Node> keep(copy);
    if (wakeHolds_ == 0) wakeQueuedFrom(firstWake);
    return *copy;
}

Node& World::instantiate(const Node& original, const Float3& worldPosition, Node* parent) {
    // Placed before the copy wakes, so its wake sees where it is.
    const std::size_t firstWake = pendingWakes_.size();
    ++wakeHolds_;
    Node* copy = nullptr;
    try {
        copy = &instantiate(original, parent);
    } catch (...) {
        --wakeHolds_;
        throw;
    }
    copy->setWorldPosition(worldPosition);
    copy->euler_ = detail::eulerFromRotation(detail::transposed(Node::worldRotation(parent)));
    --wakeHolds_;
    Ref<Node> keep(copy);
    if (wakeHolds_ == 0) wakeQueuedFrom(firstWake);
    return *copy;
}

}  // namespace zoka::engine
