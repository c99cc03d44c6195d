/*
 * Sets the drawing order of the skeletons and particles below a node and ends animation objects
 * when they have played out or their time is up. SetOrder finds a base number in the nodes above
 * and AddOrder spreads it over the renderers below; this runs once at the end of the starting
 * frame and again whenever the hooks or scripts ask. layeringHooks offers both behaviours to the
 * loaders as plain functions, and the staticType methods describe them to scripts.
 */
#include "assets/layering.h"

#include "assets/vector_boxing.h"
#include "core/binder.h"
#include "engine/animation.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {

using engine::Node;
using engine::Search;

// ---- SkeletonLayer ---------------------------------------------------------------

void SkeletonLayer::SetOrder(std::int32_t order) {
    Node* n = node();
    if (!n) return;
    // The search starts at the parent, so a mesh on this node itself does not count. When a mesh
    // is found, its order is the base and `order` is ignored.
    if (Node* parent = n->parent()) {
        if (auto* mesh = parent->attachment<engine::MeshDrawable>(Search::Ancestors)) {
            AddOrder(mesh->sortingOrder());
            return;
        }
    }
    // With order 1 and a panel at 20 the base is 21, so skeletons get 22 and particles 23. Below
    // -4999 the panel's order is left out: -5000 gives 5000. Without mesh or panel nothing
    // changes.
    if (auto* panel = n->attachment<engine::ui::Panel>(Search::Ancestors))
        AddOrder(order + (order < -4999 ? 10000 : panel->sortingOrder));
}

void SkeletonLayer::AddOrder(std::int32_t order) {
    Node* n = node();
    if (!n) return;
    for (auto* skeleton : n->attachments<engine::skeletal::SkeletonPlayer>(Search::Descendants))
        if (engine::MeshDrawable* r = skeleton->renderer()) r->setSortingOrder(order + 1);
    // Particles get one more than skeletons, so they sort in front of them.
    for (auto* particles : n->attachments<engine::ParticleEmitter>(Search::Descendants))
        if (engine::ParticleDrawable* r = particles->renderer()) r->setSortingOrder(order + 2);
}

void SkeletonLayer::onStart() {
    startRoutine(applyAtFrameEnd());
}

engine::Routine SkeletonLayer::applyAtFrameEnd() {
    // Waiting lets parents and panel orders set during this frame count. If the node is gone by
    // then, SetOrder does nothing.
    co_await engine::wait::EndOfFrame{};
    SetOrder(1);
}

// ---- AnimationPerfabScript -------------------------------------------------------

void AnimationPerfabScript::ForceEnd() {
    if (Node* n = node()) n->world()->destroy(*n);
}

void AnimationPerfabScript::onWake() {
    // With 0 or less no timer is set, and the object lasts until its clip stops or ForceEnd is
    // called.
    if (deadTime > 0) Main::DestoryDelay(node(), deadTime);
}

void AnimationPerfabScript::onFrame() {
    const auto* player = node()->attachment<engine::ClipPlayer>();
    // An object without a ClipPlayer is not ended here.
    if (player && !player->isPlaying()) ForceEnd();
}

// ---- The loaders' hooks ----------------------------------------------------------

namespace assets {

PresentationHooks layeringHooks() {
    PresentationHooks h;
    // An empty result means there is no script on the node, which differs from a script whose
    // offset is zero.
    h.prefabOffset = [](const Node& n) -> std::optional<engine::Float3> {
        const auto* prefab = n.attachment<AnimationPerfabScript>();
        if (!prefab) return std::nullopt;
        return prefab->offset;
    };
    h.hasSkeletonLayer = [](const Node& n) { return n.attachment<SkeletonLayer>() != nullptr; };
    h.addSkeletonLayer = [](Node& n) { n.add<SkeletonLayer>(); };
    h.setSkeletonOrder = [](Node& n, std::int32_t order) {
        // Without a layer the order is dropped; addSkeletonLayer has to come first.
        if (SkeletonLayer* l = n.attachment<SkeletonLayer>()) l->SetOrder(order);
    };
    return h;
}

}  // namespace assets

// ---- Bindings --------------------------------------------------------------------

const HostType& SkeletonLayer::staticType() {
    // Built once, on the first call, and shared afterwards.
    static const HostType type =
        describe<SkeletonLayer>(u"", u"SkeletonLayer", [](TypeBuilder<SkeletonLayer>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .method(u"SetOrder", &SkeletonLayer::SetOrder)
                .arg(u"order")
                .method(u"AddOrder", &SkeletonLayer::AddOrder)
                .arg(u"order");
        });
    return type;
}

const HostType& AnimationPerfabScript::staticType() {
    using A = AnimationPerfabScript;
    static const HostType type = describe<A>(u"", u"AnimationPerfabScript", [](TypeBuilder<A>& b) {
        b.guard(&engine::requireMainThread)
            .base<engine::Behaviour>()
            .field(u"deadTime", &A::deadTime)
            .property(
                u"offset", [](const A& a) { return assets::boxed(a.offset); },
                [](A& a, const engine::Vector3& v) { a.offset = assets::unboxed(v); })
            .field(u"moveSpeed", &A::moveSpeed)
            .field(u"scale", &A::scale)
            .field(u"flyWidth", &A::flyWidth)
            .field(u"flyAngle", &A::flyAngle)
            .field(u"rotation", &A::rotation)
            .field(u"upAndDown", &A::upAndDown)
            .method(u"ForceEnd", &A::ForceEnd);
    });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::SkeletonLayer::staticType())
ZOKA_DESCRIBE_AT_START(zoka::AnimationPerfabScript::staticType())
