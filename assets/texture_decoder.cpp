/*
 * Decodes image bytes into a new texture, answering null when the bytes cannot be read or the
 * picture is too large.
 */
#include "assets/texture_decoder.h"

#include "engine/texture.h"

namespace zoka::assets {

const HostType& TextureDecoder::textureType() const {
    return engine::Texture2::staticType();
}

Ref<Object> TextureDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view name) {
    Ref<engine::Texture2> texture = make<engine::Texture2>(1, 1, engine::TextureFormat::ARGB32);
    if (!texture->loadImage(bytes)) return {};
    const auto side = static_cast<std::int32_t>(kMaxPictureSide);
    // The size is checked after loading, when it is known; a side of exactly kMaxPictureSide still
    // passes.
    if (texture->width() > side || texture->height() > side) {
        texture->destroy();
        return {};
    }
    texture->setWrap(engine::TextureWrap::Clamp);
    texture->setName(std::string(name));
    return texture;
}

}  // namespace zoka::assets
