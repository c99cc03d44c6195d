/*
 * Keeps the data for drawing: shaders by name, materials with their named values, sprites cut from
 * textures and the drawables that use them, each with its script type. Shaders live in one
 * process-wide registry under a lock; the script members of all these types run behind a
 * main-thread guard instead. A drawable starts out with materials that others may share and swaps
 * in private copies when material() or materials() is called. Names are UTF-8 inside and UTF-16 in
 * scripts.
 */
#include "engine/render.h"

#include <mutex>

#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/messages.h"
#include "engine/value_arrays.h"

namespace zoka::engine {
namespace {

// The map holds a Ref to each shader and nothing here removes one, so a name keeps its shader once
// defined. std::less<> lets a string_view be looked up without building a string.
struct ShaderRegistry {
    std::mutex mutex;
    std::map<std::string, Ref<Shader>, std::less<>> byName;
};

ShaderRegistry& shaders() {
    static ShaderRegistry r;
    return r;
}

}  // namespace

// ---- Shader ------------------------------------------------------------------------

Ref<Shader> Shader::define(std::string_view name) {
    ShaderRegistry& r = shaders();
    // Lookup and insertion share one lock, so two threads defining the same name get the same
    // shader. The mutex isn't recursive: making a Shader must not call back into define() or
    // find().
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) it = r.byName.emplace(name, make<Shader>(std::string(name))).first;
    return it->second;
}

// An unknown name gives an empty Ref and registers nothing, unlike define().
Ref<Shader> Shader::find(std::string_view name) {
    ShaderRegistry& r = shaders();
    std::lock_guard lock(r.mutex);
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? Ref<Shader>() : it->second;
}

// ---- Material ----------------------------------------------------------------------

Material::Material(Ref<Shader> shader) : shader_(std::move(shader)) {
    // Tests the member because the parameter has already been moved from.
    if (!shader_) throwArgumentError(ErrorKind::ArgumentNull, {}, u"shader");
}

// Copies the value maps, so later changes to one material don't show in the other; the shader and
// textures are Refs, so both point at the same objects. A new data member must be added to this
// list by hand, or the private copies that drawables make would start with its default.
Material::Material(const Material& other)
    : Object(other),
      name_(other.name_),
      shader_(other.shader_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      offset_(other.offset_),
      scale_(other.scale_) {}

void Material::setShader(Ref<Shader> shader) {
    // An empty Ref is ignored without an error, so the shader the constructor insisted on is never
    // lost.
    if (shader) shader_ = std::move(shader);
}

float Material::getFloat(std::string_view name) const {
    // A name that was never set reads as 0 and isn't added. getVector and texture work the same
    // way, with a default vector and an empty Ref.
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}

Vector4 Material::getVector(std::string_view name) const {
    const auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4() : it->second;
}

void Material::setVector(std::string_view name, const Vector4& value) {
    vectors_.insert_or_assign(std::string(name), value);
}

Ref<TextureBase> Material::texture(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? Ref<TextureBase>() : it->second;
}

void Material::setTexture(std::string_view name, Ref<TextureBase> t) {
    textures_.insert_or_assign(std::string(name), std::move(t));
}

// ---- Sprite ------------------------------------------------------------------------

Ref<Sprite> Sprite::create(Ref<TextureBase> texture, const Rect& area, const Vector2& pivot) {
    if (!texture) throwArgumentError(ErrorKind::ArgumentNull, {}, u"texture");
    // Written as the negation of what must hold, so a NaN, which fails each of these comparisons,
    // is refused too. On a texture 64 wide, x 48 with width 16 ends at 64 and passes; width 17
    // ends at 65 and throws. The pivot isn't checked.
    if (!(area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
          area.xMax() <= static_cast<float>(texture->width()) &&
          area.yMax() <= static_cast<float>(texture->height())))
        throwArgumentError(ErrorKind::Argument, msg::kTextureAreaOutside, u"rect");
    return make<Sprite>(std::move(texture), area, pivot);
}

// ---- Drawable ----------------------------------------------------------------------

void Drawable::setSharedMaterials(std::vector<Ref<Material>> materials) {
    // own_ runs parallel to materials_: own_[i] is true when slot i holds a copy that ownCopy made
    // for this drawable. The size must be read before the move below empties the argument.
    own_.assign(materials.size(), false);
    materials_ = std::move(materials);
}

Ref<Material> Drawable::sharedMaterial() const {
    return materials_.empty() ? Ref<Material>() : materials_.front();
}

void Drawable::setSharedMaterial(Ref<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        // Only the first slot changes. Its flag must be cleared with it: left true, the next
        // material() would hand out the shared object as if it were a private copy.
        materials_.front() = std::move(m);
        own_.front() = false;
    }
}

// Copies slot i on the first request and returns that same copy afterwards; from then on, edits to
// the shared original no longer reach this drawable. An empty slot stays empty. The caller must
// keep i below materials_.size().
Ref<Material>& Drawable::ownCopy(std::size_t i) {
    if (!own_[i] && materials_[i]) {
        materials_[i] = make<Material>(*materials_[i]);
        own_[i] = true;
    }
    return materials_[i];
}

// Reading has a side effect. If two drawables share M, calling this on one gives it a copy of M,
// and a float set on that copy leaves M and the other drawable as they were.
Ref<Material> Drawable::material() {
    return materials_.empty() ? Ref<Material>() : ownCopy(0);
}

std::vector<Ref<Material>> Drawable::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) ownCopy(i);
    // The vector is a copy, but its Refs point at the drawable's own materials: editing a material
    // shows on the drawable, replacing an element doesn't.
    return materials_;
}

// ---- Script faces ------------------------------------------------------------------

namespace {

Ref<Array> materialArray(const std::vector<Ref<Material>>& materials) {
    // A new array for each read, so a script that replaces an element must assign the array back
    // for it to take effect.
    Ref<Array> array = Array::make(Material::staticType(), materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i)
        array->set(static_cast<std::int64_t>(i), Var(materials[i]));
    return array;
}

std::vector<Ref<Material>> materialsOf(const Array* array) {
    // Null throws, while an empty array is accepted and leaves the drawable without slots.
    if (!array) throwArgumentError(ErrorKind::ArgumentNull, {}, u"value");
    std::vector<Ref<Material>> out;
    for (const Var& v : array->items()) out.push_back(FromVar<Ref<Material>>::get(v));
    return out;
}

std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// Vectors reach scripts as new objects, so changing x on what mainTextureOffset returned leaves
// the material alone until a whole vector is assigned back.
void bindMaterial(TypeBuilder<Material>& b) {
    b.guard(&requireMainThread)
        .base(engineObjectType())
        .ctor([](Ref<Shader> shader) { return make<Material>(std::move(shader)); })
        .arg(u"shader")
        .ctor([](const Material& source) { return make<Material>(source); })
        .arg(u"source")
        .property(
            u"name", [](const Material& m) { return utf8ToUtf16(m.name()); },
            [](Material& m, std::u16string name) { m.setName(utf8(name)); })
        .property(u"shader", &Material::shader, &Material::setShader)
        .property(u"mainTexture", &Material::mainTexture, &Material::setMainTexture)
        .property(
            u"mainTextureOffset",
            [](const Material& m) { return make<Vector2>(m.mainTextureOffset()); },
            &Material::setMainTextureOffset)
        .property(
            u"mainTextureScale",
            [](const Material& m) { return make<Vector2>(m.mainTextureScale()); },
            &Material::setMainTextureScale)
        .method(u"GetFloat",
                [](const Material& m, std::u16string n) { return m.getFloat(utf8(n)); })
        .arg(u"name")
        .method(u"SetFloat", [](Material& m, std::u16string n, float v) { m.setFloat(utf8(n), v); })
        .args(u"name", u"value")
        .method(u"GetVector", [](const Material& m,
                                 std::u16string n) { return make<Vector4>(m.getVector(utf8(n))); })
        .arg(u"name")
        .method(u"SetVector",
                [](Material& m, std::u16string n, const Vector4& v) { m.setVector(utf8(n), v); })
        .args(u"name", u"value")
        .method(u"GetTexture",
                [](const Material& m, std::u16string n) { return m.texture(utf8(n)); })
        .arg(u"name")
        .method(u"SetTexture", [](Material& m, std::u16string n,
                                  Ref<TextureBase> t) { m.setTexture(utf8(n), std::move(t)); })
        .args(u"name", u"value");
}

// material and sharedMaterial have the same setter and differ in the getter: reading material may
// copy, reading sharedMaterial doesn't. The array setters take a bare Array pointer, which doesn't
// carry the element type, so params states it.
void bindDrawable(TypeBuilder<Drawable>& b) {
    b.guard(&requireMainThread)
        .base<Attachment>()
        .property(u"sortingOrder", &Drawable::sortingOrder, &Drawable::setSortingOrder)
        .property(u"sharedMaterial", &Drawable::sharedMaterial, &Drawable::setSharedMaterial)
        .property(u"material", &Drawable::material, &Drawable::setSharedMaterial)
        .property(
            u"sharedMaterials",
            [](const Drawable& d) { return materialArray(d.sharedMaterials()); },
            [](Drawable& d, const Array* a) { d.setSharedMaterials(materialsOf(a)); })
        .params({&HostType::arrayOf(Material::staticType())})
        .property(
            u"materials", [](Drawable& d) { return materialArray(d.materials()); },
            [](Drawable& d, const Array* a) { d.setSharedMaterials(materialsOf(a)); })
        .params({&HostType::arrayOf(Material::staticType())});
}

}  // namespace

const HostType& Shader::staticType() {
    static const HostType type = describe<Shader>(u"Engine", u"Shader", [](TypeBuilder<Shader>& b) {
        // No constructor is bound: scripts get a shader through Find, which never creates one.
        b.guard(&requireMainThread)
            .base(engineObjectType())
            .property(u"name", [](const Shader& s) { return utf8ToUtf16(s.name()); })
            .staticMethod(u"Find", [](std::u16string name) { return Shader::find(utf8(name)); })
            .arg(u"name");
    });
    return type;
}

const HostType& Material::staticType() {
    static const HostType type = describe<Material>(u"Engine", u"Material", &bindMaterial);
    return type;
}

const HostType& Sprite::staticType() {
    static const HostType type = describe<Sprite>(u"Engine", u"Sprite", [](TypeBuilder<Sprite>& b) {
        // There is no constructor and no setter, so scripts make sprites through Create and its
        // area check.
        b.guard(&requireMainThread)
            .property(u"texture", &Sprite::texture)
            .property(u"rect", [](const Sprite& s) { return make<Rect>(s.rect()); })
            .property(u"pivot", [](const Sprite& s) { return make<Vector2>(s.pivot()); })
            .staticMethod(u"Create", &Sprite::create)
            .args(u"texture", u"rect", u"pivot");
    });
    return type;
}

const HostType& Drawable::staticType() {
    static const HostType type =
        describe<Drawable>(u"Engine", u"Drawable", &bindDrawable, TypeFlags::Abstract);
    return type;
}

const HostType& SpriteDrawable::staticType() {
    static const HostType type =
        describe<SpriteDrawable>(u"Engine", u"SpriteDrawable", [](TypeBuilder<SpriteDrawable>& b) {
            b.guard(&requireMainThread)
                .base<Drawable>()
                .ctor<>()
                .property(u"sprite", &SpriteDrawable::sprite, &SpriteDrawable::setSprite);
        });
    return type;
}

const HostType& MeshDrawable::staticType() {
    static const HostType type =
        describe<MeshDrawable>(u"Engine", u"MeshDrawable", [](TypeBuilder<MeshDrawable>& b) {
            b.guard(&requireMainThread).base<Drawable>().ctor<>();
        });
    return type;
}

void LineDrawable::setPositionCount(std::int32_t count) {
    if (count < 0) throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"value");
    // Shrinking drops points from the end; growing from 2 to 4 keeps the first two and appends two
    // default vectors.
    positions_.resize(static_cast<std::size_t>(count));
}

const Vector3& LineDrawable::position(std::int32_t i) const {
    // With two points, 0 and 1 are valid, while -1 and 2 throw. The returned reference must not be
    // kept across a change of the point count.
    if (i < 0 || static_cast<std::size_t>(i) >= positions_.size())
        throwError(ErrorKind::IndexOutOfRange);
    return positions_[static_cast<std::size_t>(i)];
}

// Calls position(i) only for its range check, so a bad index throws before anything is written.
// Setting a point never adds one; the count has to be raised first.
void LineDrawable::setPosition(std::int32_t i, const Vector3& p) {
    (void)position(i);
    positions_[static_cast<std::size_t>(i)] = p;
}

const HostType& LineDrawable::staticType() {
    static const HostType type =
        describe<LineDrawable>(u"Engine", u"LineDrawable", [](TypeBuilder<LineDrawable>& b) {
            using L = LineDrawable;
            b.guard(&requireMainThread).base<Drawable>().ctor<>();
            // The colours are properties, not fields: a read builds a new Color, and a write
            // assigns the whole colour to the member.
            b.property(
                 u"positionCount",
                 [](const L& l) { return static_cast<std::int32_t>(l.positions().size()); },
                 &L::setPositionCount)
                .method(u"GetPosition",
                        [](const L& l, std::int32_t i) { return make<Vector3>(l.position(i)); })
                .arg(u"index")
                .method(u"SetPosition", &L::setPosition)
                .args(u"index", u"position")
                .method(u"SetPositions",
                        [](L& l, const Array* points) {
                            l.setPositions(valuesOf<Vector3>(points, u"positions"));
                        })
                .params({&HostType::arrayOf(Vector3::staticType())})
                .arg(u"positions")
                .method(u"GetPositions", [](const L& l) { return valueArray(l.positions()); })
                .returns(HostType::arrayOf(Vector3::staticType()))
                .field(u"startWidth", &L::startWidth)
                .field(u"endWidth", &L::endWidth)
                .property(
                    u"startColor", [](const L& l) { return make<Color>(l.startColor); },
                    [](L& l, const Color& c) { l.startColor = c; })
                .property(
                    u"endColor", [](const L& l) { return make<Color>(l.endColor); },
                    [](L& l, const Color& c) { l.endColor = c; })
                .field(u"useWorldSpace", &L::useWorldSpace)
                .field(u"loop", &L::loop);
        });
    return type;
}

const HostType& ParticleDrawable::staticType() {
    static const HostType type = describe<ParticleDrawable>(
        u"Engine", u"ParticleDrawable", [](TypeBuilder<ParticleDrawable>& b) {
            b.guard(&requireMainThread).base<Drawable>().ctor<>();
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(Shader::staticType())
ZOKA_DESCRIBE_AT_START(Material::staticType())
ZOKA_DESCRIBE_AT_START(Sprite::staticType())
ZOKA_DESCRIBE_AT_START(Drawable::staticType())
ZOKA_DESCRIBE_AT_START(SpriteDrawable::staticType())
ZOKA_DESCRIBE_AT_START(MeshDrawable::staticType())
ZOKA_DESCRIBE_AT_START(ParticleDrawable::staticType())
ZOKA_DESCRIBE_AT_START(LineDrawable::staticType())

}  // namespace zoka::engine
