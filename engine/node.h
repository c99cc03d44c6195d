#pragma once
// Node: one scene object of the world (engine/world.h). A node has a name,
// its own active flag and the effective one (active in the hierarchy: it and
// every ancestor are active), a parent and ordered children, a local
// transform (position, Euler angles in degrees, scale) and the attachments it
// carries, in the order they were added.
//
// The world owns its nodes. Code that keeps a node across frames keeps its
// NodeRef (or a Ref<Node>, as scripts do): a destroyed node's reference reads
// as none and a kept Ref<Node> reads as not alive. A plain Node* is good
// until the frame's destructions.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/object.h"
#include "core/var.h"
#include "engine/attachment.h"
#include "engine/float3.h"
#include "engine/node_ref.h"
#include "engine/rotation.h"

namespace zoka {
class HostType;
}

namespace zoka::engine {

class World;

// Which scene a root belongs to (engine/scenes.h); children follow their root.
using SceneId = std::uint32_t;
// The world's own: templates, and roots kept across scene loads.
inline constexpr SceneId kTemplateScene = 0;
inline constexpr SceneId kKeptScene = 1;
// The unnamed scene the world starts in.
inline constexpr SceneId kStartScene = 2;

// Where an attachment lookup searches, always starting at the node itself.
enum class Search {
    Self,
    // The node, then its parent, up to the root.
    Ancestors,
    // The node and all its descendants, depth first in child order.
    Descendants,
    // The same, but only nodes active in the hierarchy.
    ActiveDescendants,
};

class Node final : public Object {
    ZOKA_HOST_CLASS(Node)

public:
    NodeRef ref() const noexcept { return ref_; }
    // The world it lives in; none once destroyed.
    World* world() const noexcept { return world_; }
    bool alive() const noexcept { return world_ != nullptr; }
    // Part of a template: never active in the hierarchy, never found by
    // name, never woken; instantiate copies it.
    bool isTemplate() const noexcept { return template_; }
    SceneId scene() const noexcept;

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeOwn() const noexcept { return activeOwn_; }
    bool activeInTree() const noexcept { return activeInTree_; }
    // Wakes, enables or disables the behaviours whose effective state changes.
    void setActive(bool active);

    // ---- Hierarchy. ----
    Node* parent() const noexcept { return parent_; }
    const std::vector<Node*>& children() const noexcept { return children_; }
    // 0 is the node itself, 1 its parent, ...; none above the root.
    Node* ancestor(int generations) const noexcept;
    Node& root() noexcept;
    // The first direct child of that name.
    Node* findChild(std::string_view name) const noexcept;
    bool isDescendantOf(const Node& other) const noexcept;
    // Moves this node to the end of `parent`'s children, or makes it a root
    // of its scene (none). With keepWorld the world position, rotation and
    // scale stay as they were; otherwise the local values stay. Refused with
    // a warning (false) when the node would be its own ancestor, when it
    // would mix a template with live nodes, or while either is destroyed.
    bool setParent(Node* parent, bool keepWorld = false);

    // ---- Transform. ----
    const Float3& localPosition() const noexcept { return position_; }
    void setLocalPosition(const Float3& p) noexcept { position_ = p; }
    // Degrees, applied about z, then x, then y.
    const Float3& localEuler() const noexcept { return euler_; }
    void setLocalEuler(const Float3& degrees) noexcept { euler_ = degrees; }
    const Float3& localScale() const noexcept { return scale_; }
    void setLocalScale(const Float3& s) noexcept { scale_ = s; }
    Float3 worldPosition() const;
    void setWorldPosition(const Float3& p);
    // A point of this node's space in world space, and back. An axis scaled
    // by 0 maps back to 0.
    Float3 localToWorld(const Float3& point) const;
    Float3 worldToLocal(const Float3& point) const;

    // ---- Attachments. ----
    template <class T, class... Args>
    T& add(Args&&... args) {
        Ref<T> a = make<T>(std::forward<Args>(args)...);
        T& result = *a;
        addAttachment(std::move(a));
        return result;
    }
    // Adds a new attachment (one that is on no node yet) as the last one. A
    // behaviour on a node active in the hierarchy wakes and enables at once.
    Attachment& addAttachment(Ref<Attachment> attachment);
    const std::vector<Ref<Attachment>>& allAttachments() const noexcept { return attachments_; }

    template <class T>
    T* attachment(Search where = Search::Self) const {
        return static_cast<T*>(first(where, &isA<T>, nullptr));
    }
    template <class T>
    std::vector<T*> attachments(Search where = Search::Self) const {
        std::vector<T*> found;
        collect(where, &isA<T>, nullptr,
                [&](Attachment& a) { found.push_back(static_cast<T*>(&a)); });
        return found;
    }
    // The same by host type (a class or a base of it), for scripts.
    Attachment* attachmentOfType(const HostType& type, Search where = Search::Self) const;
    std::vector<Attachment*> attachmentsOfType(const HostType& type,
                                               Search where = Search::Self) const;

    // ---- Messages. ----
    // Calls the handler `name` of every behaviour of this node that has one,
    // in attachment order, when the node is active in the hierarchy; a
    // failing handler is logged and the others still run. The result is the
    // number of handlers called.
    int send(std::string_view name, const Var& arg = Var());
    // The same over this node and its descendants active in the hierarchy.
    int broadcast(std::string_view name, const Var& arg = Var());

private:
    friend class World;
    using Test = bool (*)(const Attachment&, const void* context);
    template <class T>
    static bool isA(const Attachment& a, const void*) {
        return dynamic_cast<const T*>(&a) != nullptr;
    }
    Node(World& world, NodeRef ref, std::string name);
    // The rotation from `node`'s space to the world's (identity for none).
    static detail::Rotation worldRotation(const Node* node);

    Attachment* first(Search where, Test test, const void* context) const;
    template <class F>
    void collect(Search where, Test test, const void* context, F&& add) const;
    // Calls `found` for each match, in search order, until it returns false.
    void visit(Search where, Test test, const void* context, bool (*found)(Attachment&, void*),
               void* sink) const;

    World* world_;
    NodeRef ref_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Ref<Attachment>> attachments_;
    Float3 position_;
    Float3 euler_;
    Float3 scale_{1.0f, 1.0f, 1.0f};
    // Meaningful on roots.
    SceneId scene_ = 0;
    bool activeOwn_ = true;
    bool activeInTree_ = false;
    bool template_ = false;
    // Its destruction has begun: it takes no new parent.
    bool dying_ = false;
};

template <class F>
void Node::collect(Search where, Test test, const void* context, F&& add) const {
    visit(
        where, test, context,
        [](Attachment& a, void* sink) {
            (*static_cast<std::remove_reference_t<F>*>(sink))(a);
            return true;
        },
        &add);
}

}  // namespace zoka::engine
