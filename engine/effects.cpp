#include "engine/effects.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace zoka::engine {
namespace {

template <class D>
D* drawableOf(const Attachment& a) {
    const Node* n = a.node();
    return n ? n->attachment<D>() : nullptr;
}

}  // namespace

MeshDrawable* skeletal::SkeletonPlayer::renderer() const {
    return drawableOf<MeshDrawable>(*this);
}

ParticleDrawable* ParticleEmitter::renderer() const {
    return drawableOf<ParticleDrawable>(*this);
}

Drawable* UvScroll::renderer() const {
    return drawableOf<Drawable>(*this);
}

const HostType& skeletal::SkeletonPlayer::staticType() {
    static const HostType type = describe<SkeletonPlayer>(
        u"Engine.Skeletal", u"SkeletonPlayer", [](TypeBuilder<SkeletonPlayer>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .property(u"renderer",
                          [](const SkeletonPlayer& p) { return Ref<MeshDrawable>(p.renderer()); });
        });
    return type;
}

const HostType& ParticleEmitter::staticType() {
    static const HostType type = describe<ParticleEmitter>(
        u"Engine", u"ParticleEmitter", [](TypeBuilder<ParticleEmitter>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .property(u"renderer", [](const ParticleEmitter& p) {
                    return Ref<ParticleDrawable>(p.renderer());
                });
        });
    return type;
}

const HostType& UvScroll::staticType() {
    static const HostType type =
        describe<UvScroll>(u"Engine", u"UvScroll", [](TypeBuilder<UvScroll>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .property(u"renderer",
                          [](const UvScroll& u) { return Ref<Drawable>(u.renderer()); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(skeletal::SkeletonPlayer::staticType())
ZOKA_DESCRIBE_AT_START(ParticleEmitter::staticType())
ZOKA_DESCRIBE_AT_START(UvScroll::staticType())

}  // namespace zoka::engine
