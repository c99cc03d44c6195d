#pragma once
// Render data: shaders known by name, materials, sprites and the drawables
// (renderers) that scene objects carry. Nothing is drawn; each holds the
// state that the client sets and tests read.
//
// Shared versus own materials: a drawable holds shared materials, which
// other drawables may hold too, so a change to one shows on all of them.
// `material()` gives the drawable an own copy of its first material the
// first time it is asked (later asks give the same copy), and puts the copy
// in place of the shared one; `sharedMaterial()` never copies. A copy of a
// drawable (instantiate) holds the same materials, none of them its own.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/object.h"
#include "engine/attachment.h"
#include "engine/color.h"
#include "engine/rect.h"
#include "engine/texture.h"
#include "engine/vectors.h"

namespace zoka::engine {

class Shader final : public Object {
    ZOKA_HOST_CLASS(Shader)

public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& name() const noexcept { return name_; }

    // The shaders the content provides, process-wide. `define` adds one (or
    // gives the one of that name); `find` gives none for an unknown name.
    static Ref<Shader> define(std::string_view name);
    static Ref<Shader> find(std::string_view name);

private:
    std::string name_;
};

class Material final : public Object {
    ZOKA_HOST_CLASS(Material)

public:
    // A material needs a shader (argument error for none).
    explicit Material(Ref<Shader> shader);
    // A copy of every property, named as the original.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const Ref<Shader>& shader() const noexcept { return shader_; }
    // None keeps the shader, as the platform does.
    void setShader(Ref<Shader> shader);

    // The texture property "_MainTex", with its offset and scale.
    Ref<TextureBase> mainTexture() const { return texture(kMainTexture); }
    void setMainTexture(Ref<TextureBase> t) { setTexture(kMainTexture, std::move(t)); }
    const Vector2& mainTextureOffset() const noexcept { return offset_; }
    void setMainTextureOffset(const Vector2& v) noexcept { offset_ = v; }
    const Vector2& mainTextureScale() const noexcept { return scale_; }
    void setMainTextureScale(const Vector2& v) noexcept { scale_ = v; }

    // Properties by name; an unset one reads as 0, (0, 0, 0, 0) or none.
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    Vector4 getVector(std::string_view name) const;
    void setVector(std::string_view name, const Vector4& value);
    Ref<TextureBase> texture(std::string_view name) const;
    void setTexture(std::string_view name, Ref<TextureBase> t);
    bool hasFloat(std::string_view name) const { return floats_.contains(name); }

    static constexpr std::string_view kMainTexture = "_MainTex";

private:
    std::string name_;
    Ref<Shader> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Ref<TextureBase>, std::less<>> textures_;
    Vector2 offset_{0, 0};
    Vector2 scale_{1, 1};
};

class Sprite final : public Object {
    ZOKA_HOST_CLASS(Sprite)

public:
    // A sprite over `area` of the texture (in pixels), with its pivot given
    // as a fraction of the area. No texture, or an area that leaves the
    // texture, is an argument error.
    static Ref<Sprite> create(Ref<TextureBase> texture, const Rect& area, const Vector2& pivot);

    const Ref<TextureBase>& texture() const noexcept { return texture_; }
    const Rect& rect() const noexcept { return rect_; }
    const Vector2& pivot() const noexcept { return pivot_; }

    Sprite(Ref<TextureBase> texture, const Rect& area, const Vector2& pivot)
        : texture_(std::move(texture)), rect_(area), pivot_(pivot) {}

private:
    Ref<TextureBase> texture_;
    Rect rect_;
    Vector2 pivot_;
};

class Drawable : public Attachment {
    ZOKA_HOST_CLASS(Drawable)

public:
    std::int32_t sortingOrder() const noexcept { return sortingOrder_; }
    void setSortingOrder(std::int32_t order) noexcept { sortingOrder_ = order; }

    const std::vector<Ref<Material>>& sharedMaterials() const noexcept { return materials_; }
    void setSharedMaterials(std::vector<Ref<Material>> materials);
    // The first material, or none.
    Ref<Material> sharedMaterial() const;
    void setSharedMaterial(Ref<Material> m);
    // The drawable's own copy of its first material (see above); none while
    // it has no material.
    Ref<Material> material();
    // Own copies of every material.
    std::vector<Ref<Material>> materials();
    // Whether slot `i` holds this drawable's own copy.
    bool ownsMaterial(std::size_t i) const noexcept { return i < own_.size() && own_[i]; }

protected:
    Drawable() = default;
    Drawable(const Drawable& other)
        : Attachment(other),
          sortingOrder_(other.sortingOrder_),
          materials_(other.materials_),
          own_(other.materials_.size(), false) {}

private:
    Ref<Material>& ownCopy(std::size_t i);

    std::int32_t sortingOrder_ = 0;
    std::vector<Ref<Material>> materials_;
    std::vector<bool> own_;
};

// A drawable of a sprite.
class SpriteDrawable final : public Drawable {
    ZOKA_HOST_CLASS(SpriteDrawable)

public:
    SpriteDrawable() = default;
    Ref<Attachment> clone() const override { return make<SpriteDrawable>(*this); }

    const Ref<Sprite>& sprite() const noexcept { return sprite_; }
    void setSprite(Ref<Sprite> s) { sprite_ = std::move(s); }

private:
    Ref<Sprite> sprite_;
};

// A drawable of a mesh (skeletons draw through one).
class MeshDrawable final : public Drawable {
    ZOKA_HOST_CLASS(MeshDrawable)

public:
    MeshDrawable() = default;
    Ref<Attachment> clone() const override { return make<MeshDrawable>(*this); }
};

// A drawable of a line through points in order (back to the first with
// `loop`), its width and colour blended from the start to the end. The
// points are in world space, or in the node's with useWorldSpace off.
class LineDrawable final : public Drawable {
    ZOKA_HOST_CLASS(LineDrawable)

public:
    LineDrawable() = default;
    Ref<Attachment> clone() const override { return make<LineDrawable>(*this); }

    const std::vector<Vector3>& positions() const noexcept { return positions_; }
    // New points are at the origin; an argument error below 0.
    void setPositionCount(std::int32_t count);
    // An index error outside the points.
    const Vector3& position(std::int32_t i) const;
    void setPosition(std::int32_t i, const Vector3& p);
    void setPositions(std::vector<Vector3> points) { positions_ = std::move(points); }

    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vector3> positions_;
};

// The drawable of a particle system (engine/effects.h).
class ParticleDrawable final : public Drawable {
    ZOKA_HOST_CLASS(ParticleDrawable)

public:
    ParticleDrawable() = default;
    Ref<Attachment> clone() const override { return make<ParticleDrawable>(*this); }
};

}  // namespace zoka::engine
