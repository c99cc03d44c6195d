/*
 * Implements a scene node: its place in the tree, its transform, its attachments, messages by name
 * and the binding that scripts call. World position, rotation and scale are not stored but worked
 * out by walking the parent links at each call. Attachment lookups share one walk, visit, which
 * takes a test and a callback. Changes to activity, parent or attachments update the node's own
 * fields first and then tell the world, so that it sees the new state.
 */
#include "engine/node.h"

#include <algorithm>
#include <stdexcept>

#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/messages.h"
#include "engine/rotation.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// Zero angles skip the conversion and give the identity.
detail::Rotation localRotation(const Float3& euler) {
    return euler == Float3{} ? detail::Rotation{} : detail::rotationFromEuler(euler);
}

// Multiplies axis by axis up to the root; rotations play no part. A node scaled 2 under a parent
// scaled 3 gives 6. A null node gives 1 on each axis, so setParent needs no special case for a new
// root.
Float3 worldScale(const Node* n) {
    Float3 s{1.0f, 1.0f, 1.0f};
    for (; n; n = n->parent()) {
        s = {s.x * n->localScale().x, s.y * n->localScale().y, s.z * n->localScale().z};
    }
    return s;
}

// A zero scale has no inverse, so that axis collapses to 0 instead of turning infinite or NaN.
float divided(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// The context pointer must be the address of a HostType, as attachmentOfType and attachmentsOfType
// pass it. Attachments of a derived type match too.
bool isOfType(const Attachment& a, const void* type) {
    return reflect::isAssignableFrom(*static_cast<const HostType*>(type), a.hostType());
}

}  // namespace

// Private, so only Node and its friend World can construct one. The node starts with its own flag
// on but not active in the tree, and is linked to no parent.
Node::Node(World& world, NodeRef ref, std::string name)
    : world_(&world), ref_(ref), name_(std::move(name)) {}

detail::Rotation Node::worldRotation(const Node* node) {
    detail::Rotation r;
    // Each parent's rotation goes on the left; setParent relies on this order when it takes the
    // parent's part off again.
    for (; node; node = node->parent_) r = localRotation(node->euler_) * r;
    return r;
}

// Read from the root because a child's own scene_ may be stale: setParent writes it only when a
// node becomes a root.
SceneId Node::scene() const noexcept {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

void Node::setActive(bool active) {
    if (activeOwn_ == active) return;
    activeOwn_ = active;
    // The flag must be stored first, since the world works from it. A destroyed node has no world
    // and just keeps the flag.
    if (world_) world_->refreshActive(*this);
}

// Negative counts and counts that climb past the root both give none. For a child of the root, 1
// gives the root and 2 gives none.
Node* Node::ancestor(int generations) const noexcept {
    if (generations < 0) return nullptr;
    const Node* n = this;
    for (int i = 0; n && i < generations; ++i) n = n->parent_;
    return const_cast<Node*>(n);
}

Node& Node::root() noexcept {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

Node* Node::findChild(std::string_view name) const noexcept {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// The walk starts at the parent, so a node is not its own descendant; setParent therefore tests
// for that case separately.
bool Node::isDescendantOf(const Node& other) const noexcept {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == &other) return true;
    }
    return false;
}

bool Node::setParent(Node* parent, bool keepWorld) {
    // Naming the current parent again changes nothing: the node keeps its position among its
    // siblings and is not moved to the end.
    if (parent == parent_) return alive();
    // Hanging a node below itself or one of its descendants would close a loop, and each walk up
    // the parent links, such as root or worldRotation, would then never end.
    const bool refused =
        !alive() || dying_ ||
        (parent && (!parent->alive() || parent->dying_ || parent == this ||
                    parent->isDescendantOf(*this) || parent->template_ != template_));
    if (refused) {
        writeLog(LogSeverity::Warning, std::string(msg::kReparentRefused) + name_);
        return false;
    }
    // World values and scene depend on the old parent links, so all four are taken before anything
    // is unlinked.
    const Float3 position = worldPosition();
    const detail::Rotation rotation = worldRotation(this);
    const Float3 scale = worldScale(this);
    const SceneId scene = this->scene();

    // A node is listed in exactly one place, its parent's children or the world's roots, and has
    // to leave the old list before it joins the new one.
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world_->unlinkRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        // A former child takes over the scene of its old root, which was read above while the link
        // still existed.
        scene_ = scene;
        world_->roots_.push_back(this);
    }
    // Local values are solved against the new parent, so parent_ must already be set. The
    // transposed rotation serves as the inverse. With a world scale of 6 under a parent of world
    // scale 3, the local scale becomes 2; a parent scale of 0 gives 0.
    if (keepWorld) {
        setWorldPosition(position);
        euler_ = detail::eulerFromRotation(detail::transposed(worldRotation(parent)) * rotation);
        const Float3 parentScale = worldScale(parent);
        scale_ = {divided(scale.x, parentScale.x), divided(scale.y, parentScale.y),
                  divided(scale.z, parentScale.z)};
    }
    // Comes last because the effective active state follows from the new ancestors, and behaviours
    // woken here should find the node fully moved.
    world_->refreshActive(*this);
    return true;
}

Float3 Node::worldPosition() const {
    return parent_ ? parent_->localToWorld(position_) : position_;
}

void Node::setWorldPosition(const Float3& p) {
    position_ = parent_ ? parent_->worldToLocal(p) : p;
}

// Scales, rotates, then translates, and passes the result up as a point in the parent's space.
// Unrotated at x = 10 with scale 2 and no parent, local x = 1 becomes 1 * 2 + 10 = 12.
Float3 Node::localToWorld(const Float3& point) const {
    const Float3 scaled{point.x * scale_.x, point.y * scale_.y, point.z * scale_.z};
    const Float3 r = detail::rotate(localRotation(euler_), scaled);
    const Float3 inParent{r.x + position_.x, r.y + position_.y, r.z + position_.z};
    return parent_ ? parent_->localToWorld(inParent) : inParent;
}

// Undoes localToWorld in reverse order, starting from the root: translate back, rotate back, then
// unscale. In the same example, 12 - 10 = 2 and 2 / 2 = 1.
Float3 Node::worldToLocal(const Float3& point) const {
    const Float3 p = parent_ ? parent_->worldToLocal(point) : point;
    const Float3 moved{p.x - position_.x, p.y - position_.y, p.z - position_.z};
    const Float3 r = detail::rotate(detail::transposed(localRotation(euler_)), moved);
    return {divided(r.x, scale_.x), divided(r.y, scale_.y), divided(r.z, scale_.z)};
}

Attachment& Node::addAttachment(Ref<Attachment> attachment) {
    // An attachment belongs to one node at most, and one whose removal is queued cannot be added
    // again.
    if (!attachment || attachment->node_ || attachment->removalQueued_)
        throw std::invalid_argument(std::string(msg::kAttachmentNotNew));
    if (!world_ || dying_) throwError(ErrorKind::NullReference, utf8ToUtf16(msg::kNodeDestroyed));
    Attachment& a = *attachment;
    a.node_ = this;
    // The attachment is linked and listed before the world hears of it, because a behaviour may
    // wake at once and look up its own node or siblings. The reference taken above stays usable
    // after the move, as the list now holds the object.
    attachments_.push_back(std::move(attachment));
    world_->attached(*this, a);
    return a;
}

void Node::visit(Search where, Test test, const void* context, bool (*found)(Attachment&, void*),
                 void* sink) const {
    // Depth first with an explicit stack: trees may be deep.
    std::vector<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        // Skips the whole subtree: below an inactive node nothing is active. If the starting node
        // is inactive, the search finds nothing.
        if (where == Search::ActiveDescendants && !n->activeInTree_) continue;
        // By index: a handler may add attachments while the search runs.
        for (std::size_t i = 0; i < n->attachments_.size(); ++i) {
            Attachment& a = *n->attachments_[i];
            if (test(a, context) && !found(a, sink)) return;
        }
        if (where == Search::Ancestors) {
            if (n->parent_) pending.push_back(n->parent_);
        } else if (where != Search::Self) {
            // Pushed in reverse so that the first child is popped first. With children A and B, A
            // and everything below it are visited before B.
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) {
                pending.push_back(*it);
            }
        }
    }
}

Attachment* Node::first(Search where, Test test, const void* context) const {
    Attachment* result = nullptr;
    visit(
        where, test, context,
        [](Attachment& a, void* sink) {
            *static_cast<Attachment**>(sink) = &a;
            // Returning false ends the walk at the first match; collect returns true to see them
            // all.
            return false;
        },
        &result);
    return result;
}

Attachment* Node::attachmentOfType(const HostType& type, Search where) const {
    return first(where, &isOfType, &type);
}

std::vector<Attachment*> Node::attachmentsOfType(const HostType& type, Search where) const {
    std::vector<Attachment*> found;
    collect(where, &isOfType, &type, [&](Attachment& a) { found.push_back(&a); });
    return found;
}

int Node::send(std::string_view name, const Var& arg) {
    // Tested once, before the loop: a handler that deactivates the node does not stop the
    // remaining handlers from getting the message.
    if (!activeInTree_) return 0;
    // Handlers may add attachments or destroy things; the node itself stays
    // until the frame's destructions, and the list is read by index.
    Ref<Node> keep(this);
    int called = 0;
    // The size is read again on each pass, so a behaviour that a handler adds to this node also
    // receives the message if it handles that name.
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        Behaviour* b = attachments_[i]->asBehaviour();
        if (!b) continue;
        const BehaviourTable::Message* handler = b->table().message(name);
        if (!handler) continue;
        // Counted before the call, so a handler that fails is included in the result.
        ++called;
        // Keeps the behaviour alive until its handler returns, even if the handler takes it off
        // the node.
        Ref<Behaviour> hold(b);
        runGuarded(msg::kMessageFailed, name, this, [&] { (*handler)(*b, arg); });
    }
    return called;
}

int Node::broadcast(std::string_view name, const Var& arg) {
    int called = 0;
    std::vector<Ref<Node>> nodes;
    // The tree is walked first, so that handlers that change it do not
    // change which nodes this broadcast reaches.
    std::vector<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (!n->activeInTree_) continue;
        // The Ref keeps each node object in memory until its turn, whatever earlier handlers do to
        // the tree.
        nodes.emplace_back(const_cast<Node*>(n));
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            pending.push_back(*it);
    }
    // send tests the active flag again, so a node that an earlier handler switched off is passed
    // over. Nodes added meanwhile are not reached.
    for (const Ref<Node>& n : nodes) called += n->send(name, arg);
    return called;
}

// ---- The script-facing binding. ----

namespace {

// Scripts reach a destroyed node through references they kept; every member
// but the liveness test then fails as a null reference.
Node& live(Node& n) {
    if (!n.alive()) throwError(ErrorKind::NullReference, utf8ToUtf16(msg::kNodeDestroyed));
    return n;
}

World& runningWorld() {
    return Engine::running().world();
}

Ref<Node> refOf(Node* n) {
    return Ref<Node>(n);
}

const HostType& typeArgument(const MethodInfo& m) {
    return *m.genericArguments.at(0);
}

// The array has the requested type as its element type, even when the attachments found are of
// derived types. No match gives an array of length 0.
Ref<Array> arrayOf(const HostType& element, const std::vector<Attachment*>& found) {
    Ref<Array> array = Array::make(element, found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        array->set(static_cast<std::int64_t>(i), Var(Ref<Attachment>(found[i])));
    }
    return array;
}

// The instance is created before the node's liveness is tested, so the type's constructor has
// already run if either check then throws. A type that is not an attachment is an argument error
// that names it.
Ref<Attachment> addOfType(const MethodInfo& m, Node& self) {
    const HostType& type = typeArgument(m);
    Var made = reflect::createInstance(type);
    Ref<Attachment> a(made.as<Attachment>());
    if (!a) throwError(ErrorKind::Argument, utf8ToUtf16(msg::kNotAnAttachment) + type.fullName());
    live(self).addAttachment(a);
    return a;
}

// A value that is neither a node nor an attachment counts as not alive, and so does none.
bool isAliveValue(const Var& v) {
    if (const Node* n = v.as<Node>()) return n->alive();
    if (const Attachment* a = v.as<Attachment>()) return a->alive();
    return false;
}

void bindHierarchy(TypeBuilder<Node>& b) {
    // Nodes are returned as Ref so that scripts can keep them past destruction. Only isAlive is
    // bound without the live test, since it has to answer for destroyed nodes.
    b.ctor([](std::u16string name) { return refOf(&runningWorld().create(utf16ToUtf8(name))); })
        .arg(u"name")
        .property(
            u"name", [](Node& n) { return utf8ToUtf16(live(n).name()); },
            [](Node& n, std::u16string name) { live(n).setName(utf16ToUtf8(name)); })
        .property(u"activeOwn", [](Node& n) { return live(n).activeOwn(); })
        .property(u"activeInTree", [](Node& n) { return live(n).activeInTree(); })
        .property(u"isAlive", &Node::alive)
        .method(u"setActive", [](Node& n, bool active) { live(n).setActive(active); })
        .arg(u"active")
        .property(
            u"parent", [](Node& n) { return refOf(live(n).parent()); },
            [](Node& n, Node* parent) { live(n).setParent(parent); })
        .method(u"setParent", [](Node& n, Node* parent,
                                 bool keepWorld) { return live(n).setParent(parent, keepWorld); })
        .arg(u"parent")
        .arg(u"keepWorld", Var(false))
        .property(u"root", [](Node& n) { return refOf(&live(n).root()); })
        .property(u"childCount",
                  [](Node& n) { return static_cast<std::int32_t>(live(n).children().size()); })
        .method(u"childAt",
                [](Node& n, std::int32_t index) {
                    const auto& children = live(n).children();
                    // The sign is tested before the cast, which would turn -1 into a huge index.
                    // With 3 children, 0 to 2 are valid and 3 throws.
                    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
                        throwError(ErrorKind::ArgumentOutOfRange);
                    return refOf(children[static_cast<std::size_t>(index)]);
                })
        .arg(u"index")
        .method(u"findChild",
                [](Node& n, std::u16string name) {
                    return refOf(live(n).findChild(utf16ToUtf8(name)));
                })
        .arg(u"name")
        .method(
            u"ancestor",
            [](Node& n, std::int32_t generations) { return refOf(live(n).ancestor(generations)); })
        .arg(u"generations");
}

void bindAttachments(TypeBuilder<Node>& b) {
    // The generic argument selects the type to look for. Single lookups return none when nothing
    // matches, and the descendant lookups leave out inactive nodes unless asked to include them.
    b.genericMethod(u"attachment", 1,
                    [](const MethodInfo& m, Node& n) {
                        return Ref<Attachment>(live(n).attachmentOfType(typeArgument(m)));
                    })
        .genericMethod(u"attachments", 1,
                       [](const MethodInfo& m, Node& n) {
                           return arrayOf(typeArgument(m),
                                          live(n).attachmentsOfType(typeArgument(m)));
                       })
        .genericMethod(u"attachmentInAncestors", 1,
                       [](const MethodInfo& m, Node& n) {
                           return Ref<Attachment>(
                               live(n).attachmentOfType(typeArgument(m), Search::Ancestors));
                       })
        .genericMethod(u"attachmentInDescendants", 1,
                       [](const MethodInfo& m, Node& n, bool includeInactive) {
                           return Ref<Attachment>(live(n).attachmentOfType(
                               typeArgument(m),
                               includeInactive ? Search::Descendants : Search::ActiveDescendants));
                       })
        .arg(u"includeInactive", Var(false))
        .genericMethod(u"attachmentsInDescendants", 1,
                       [](const MethodInfo& m, Node& n, bool includeInactive) {
                           return arrayOf(
                               typeArgument(m),
                               live(n).attachmentsOfType(
                                   typeArgument(m), includeInactive ? Search::Descendants
                                                                    : Search::ActiveDescendants));
                       })
        .arg(u"includeInactive", Var(false))
        .genericMethod(u"addAttachment", 1, &addOfType);
}

void bindMessagesAndWorld(TypeBuilder<Node>& b) {
    // The handler counts that send and broadcast return in C++ are dropped here, so scripts do not
    // see them.
    b.method(u"send",
             [](Node& n, std::u16string name, Var arg) { live(n).send(utf16ToUtf8(name), arg); })
        .arg(u"name")
        .arg(u"arg", Var())
        .method(u"broadcast", [](Node& n, std::u16string name,
                                 Var arg) { live(n).broadcast(utf16ToUtf8(name), arg); })
        .arg(u"name")
        .arg(u"arg", Var())
        .staticMethod(
            u"find",
            [](std::u16string name) { return refOf(runningWorld().find(utf16ToUtf8(name))); })
        .arg(u"name")
        .staticMethod(u"destroy",
                      [](Node& n, float delay) {
                          // Destroying a node that is already gone does nothing, where most other
                          // members would throw.
                          if (n.alive()) runningWorld().destroy(n, delay);
                      })
        .arg(u"node")
        .arg(u"delay", Var(0.0f))
        .staticMethod(u"keepAcrossScenes",
                      [](Node& n) { runningWorld().keepAcrossScenes(live(n)); })
        .arg(u"node")
        .staticMethod(u"instantiate",
                      [](Node& original, Node* parent) {
                          // The parent is optional, but one that is given must be alive.
                          if (parent) live(*parent);
                          return refOf(&runningWorld().instantiate(live(original), parent));
                      })
        .arg(u"original")
        .arg(u"parent", Var())
        .staticMethod(u"isAlive", [](Var v) { return isAliveValue(v); })
        .arg(u"value")
        .staticMethod(u"createPrimitive",
                      [](PrimitiveShape s) { return refOf(&createPrimitive(runningWorld(), s)); })
        .arg(u"type");
}

void bindNode(TypeBuilder<Node>& b) {
    // Node takes no locks of its own, so its fields depend on use from one thread; the guard holds
    // script calls to the main thread.
    b.guard(&requireMainThread).base(engineObjectType());
    bindHierarchy(b);
    bindAttachments(b);
    bindMessagesAndWorld(b);
}

}  // namespace

const HostType& Node::staticType() {
    // Built on the first call and only once, so it is ready whichever caller asks first.
    static const HostType type = describe<Node>(u"Engine", u"Node", &bindNode);
    return type;
}

ZOKA_DESCRIBE_AT_START(Node::staticType())

}  // namespace zoka::engine
