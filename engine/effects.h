#pragma once
// Components that draw through a drawable of their own node: the skeleton
// animation component (its mesh drawable), particle systems (their particle
// drawable) and the UV-scrolling effect (any drawable). Headless they only
// lead to that drawable, whose sorting order and materials the client sets.

#include "engine/attachment.h"
#include "engine/render.h"

namespace zoka::engine {

namespace skeletal {

class SkeletonPlayer final : public Attachment {
    ZOKA_HOST_CLASS(SkeletonPlayer)

public:
    SkeletonPlayer() = default;
    Ref<Attachment> clone() const override { return make<SkeletonPlayer>(*this); }
    // The mesh drawable of its node, or none.
    MeshDrawable* renderer() const;
};

}  // namespace skeletal

class ParticleEmitter final : public Attachment {
    ZOKA_HOST_CLASS(ParticleEmitter)

public:
    ParticleEmitter() = default;
    Ref<Attachment> clone() const override { return make<ParticleEmitter>(*this); }
    // The particle drawable of its node, or none.
    ParticleDrawable* renderer() const;
};

class UvScroll final : public Attachment {
    ZOKA_HOST_CLASS(UvScroll)

public:
    UvScroll() = default;
    Ref<Attachment> clone() const override { return make<UvScroll>(*this); }
    // The first drawable of its node, or none.
    Drawable* renderer() const;
};

}  // namespace zoka::engine
