#pragma once
// The picture decoder of the client: the engine's PNG and JPEG reader into a
// new texture with clamped wrapping. Pictures wider or higher than
// kMaxPictureSide are refused. It is the decoder until another is installed.

#include "assets/images.h"

namespace zoka::assets {

class TextureDecoder final : public ImageDecoder {
public:
    const HostType& textureType() const override;
    Ref<Object> decode(std::span<const std::uint8_t> bytes, std::string_view name) override;
};

}  // namespace zoka::assets
