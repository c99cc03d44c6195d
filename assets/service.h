#pragma once
// The behaviour on the never-destroyed "ResourceManager" object: the host
// of the asset routines (asynchronous loads, images, background downloads).

#include "engine/behaviour.h"

namespace zoka::assets {

class ResourceService final : public engine::Behaviour {
    ZOKA_HOST_CLASS(ResourceService)

public:
    ResourceService() = default;
    ResourceService(const ResourceService& other) noexcept : engine::Behaviour(other) {}
    Ref<engine::Attachment> clone() const override { return make<ResourceService>(*this); }
};

}  // namespace zoka::assets
