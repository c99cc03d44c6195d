/*
 * Poses two-dimensional skeletons and describes their types to scripts. A skeleton keeps its bones
 * and slots in the order added; each slot hangs on a bone and carries at most one attachment,
 * which the skeleton looks up by name in its current skin. UpdateWorldTransform turns the bones'
 * local position, rotation and scale into world matrices, and vertex attachments then take their
 * points through the matrix of their slot's bone. World values are those of the last update, so
 * after changing a local value, update before reading world positions or testing hits.
 */
#include "engine/skeletal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"
#include "engine/enum_binding.h"
#include "engine/vectors.h"

namespace zoka::engine::skeletal {
namespace {

// Degrees in one radian, about 57.3: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Compares identity, not names: a bone of another skeleton with the same name is not held.
template <class T>
bool holds(const std::vector<Ref<T>>& items, const T* item) {
    return std::any_of(items.begin(), items.end(),
                       [&](const Ref<T>& i) { return i.get() == item; });
}

// Gives the first item of that name, or none. AddBone and AddSlot refuse duplicates, so within a
// skeleton the first match is the only one.
template <class T>
Ref<T> named(const std::vector<Ref<T>>& items, const std::u16string& name) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const Ref<T>& i) { return i->name() == name; });
    return it == items.end() ? Ref<T>() : *it;
}

}  // namespace

// ---- Bones ---------------------------------------------------------------------------------

float Bone::WorldRotation() const {
    // The column (a, c) is where the bone's x axis points in the world. The result lies between
    // -180 and 180, so a root bone with rotation 270 and unit scales reads as -90.
    return std::atan2(c, a) * kDegrees;
}

// The matrix turns and scales the point, then the bone's world position is added. For a bone at
// (10, 5) turned by 90 degrees, a = 0, b = -1, c = 1 and d = 0, so the local point (2, 0) lands at
// (10, 7).
std::pair<float, float> Bone::LocalToWorld(float px, float py) const {
    return {a * px + b * py + worldX, c * px + d * py + worldY};
}

// Computes this bone's world matrix and position from its parent's. The arguments count only for a
// bone without a parent; a child receives the skeleton's placement through its ancestors. The
// parent must have been updated first, since its stored world values are read as they are.
void Bone::UpdateWorldTransform(float rootX, float rootY, float rootScaleX, float rootScaleY) {
    // With no parent, the skeleton acts as one: a pure scale on the diagonal, without rotation,
    // and its position as the origin.
    float pa = rootScaleX, pb = 0, pc = 0, pd = rootScaleY, px = rootX, py = rootY;
    if (parent_) {
        pa = parent_->a, pb = parent_->b, pc = parent_->c, pd = parent_->d;
        px = parent_->worldX, py = parent_->worldY;
    }
    const float r = rotation / kDegrees;
    // The local matrix scales first and then rotates: (la, lc) is the scaled x axis after turning,
    // (lb, ld) the scaled y axis.
    const float la = std::cos(r) * scaleX, lb = -std::sin(r) * scaleY;
    const float lc = std::sin(r) * scaleX, ld = std::cos(r) * scaleY;
    // The position goes through the parent's matrix only, so a bone's own rotation and scale do
    // not move its origin. Under an unrotated parent at worldX 10 with scale 2, x = 3 gives worldX
    // = 16.
    worldX = pa * x + pb * y + px;
    worldY = pc * x + pd * y + py;
    // Parent matrix times local matrix, in that order, so the local transform applies to a point
    // first and the parent's after it.
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

// ---- Attachments ---------------------------------------------------------------------------

std::vector<float> VertexAttachment::ComputeWorldVertices(const Slot& slot) const {
    // The numbers are x, y pairs. An odd one at the end is dropped, so 7 numbers give 6 results.
    std::vector<float> out(vertices.size() - vertices.size() % 2);
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < vertices.size(); i += 2)
        std::tie(out[i], out[i + 1]) = slot.bone()->LocalToWorld(vertices[i], vertices[i + 1]);
    return out;
}

// Even-odd test in world space: it counts the polygon's edges crossed on the way from the point
// towards greater x, and an odd count means inside. For the square (0, 0), (4, 0), (4, 4), (0, 4)
// and the point (2, 2), only the edge at x = 4 is crossed, so the point is inside.
bool HitBoxAttachment::ContainsPoint(const Slot& slot, float px, float py) const {
    const std::vector<float> w = ComputeWorldVertices(slot);
    const std::size_t n = w.size() / 2;
    // Fewer than three corners enclose no area.
    if (n < 3) return false;
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = w[2 * i], yi = w[2 * i + 1], xj = w[2 * j], yj = w[2 * j + 1];
        // The first test passes only for edges with one end above py and the other not. It thereby
        // skips horizontal edges, which keeps the division from having a zero divisor, and it
        // counts a corner lying exactly at py as below, so two edges meeting there are not both
        // counted when the outline passes through. It must stay on the left of the &&.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// ---- Skins and skeletons -------------------------------------------------------------------

void Skin::SetAttachment(const std::u16string& slot, const Ref<SkinAttachment>& attachment) {
    if (!attachment) throwError(ErrorKind::ArgumentNull);
    // The key takes the attachment's own name, so a second attachment of the same name for the
    // same slot replaces the first.
    entries_[{slot, attachment->name()}] = attachment;
}

Ref<SkinAttachment> Skin::GetAttachment(const std::u16string& slot,
                                        const std::u16string& name) const {
    const auto it = entries_.find({slot, name});
    return it == entries_.end() ? Ref<SkinAttachment>() : it->second;
}

// Requiring the parent to be here already puts each parent before its children in bones_ and rules
// out cycles. UpdateWorldTransform depends on that order. The checks come before the insertion, so
// a refused call leaves the skeleton unchanged.
Ref<Bone> Skeleton::AddBone(const std::u16string& name, const Ref<Bone>& parent) {
    // No parent is allowed and makes a root bone; a skeleton may have several.
    if (parent && !holds(bones_, parent.get()))
        throwArgumentError(ErrorKind::Argument, u"the parent is not a bone of this skeleton",
                           u"parent");
    if (FindBone(name))
        throwArgumentError(ErrorKind::Argument, u"a bone of that name exists", u"name");
    return bones_.emplace_back(make<Bone>(name, parent));
}

Ref<Slot> Skeleton::AddSlot(const std::u16string& name, const Ref<Bone>& bone) {
    // Unlike a bone's parent, a slot's bone is required, as attachments get their world position
    // from it.
    if (!bone) throwError(ErrorKind::ArgumentNull);
    if (!holds(bones_, bone.get()))
        throwArgumentError(ErrorKind::Argument, u"the bone is not a bone of this skeleton",
                           u"bone");
    if (FindSlot(name))
        throwArgumentError(ErrorKind::Argument, u"a slot of that name exists", u"name");
    return slots_.emplace_back(make<Slot>(name, bone));
}

Ref<Bone> Skeleton::FindBone(const std::u16string& name) const {
    return named(bones_, name);
}

Ref<Slot> Skeleton::FindSlot(const std::u16string& name) const {
    return named(slots_, name);
}

// True when the slot now holds what was asked for, including nothing for an empty name. On false
// the slot keeps the attachment it had.
bool Skeleton::SetAttachment(const std::u16string& slot, const std::u16string& name) {
    const Ref<Slot> target = FindSlot(slot);
    if (!target) return false;
    if (name.empty()) {
        target->attachment = nullptr;
        return true;
    }
    // Without a skin, no name is found. The lookup happens only now: changing the skin later
    // leaves attachments already on slots in place until they are set again.
    Ref<SkinAttachment> found = skin ? skin->GetAttachment(slot, name) : nullptr;
    if (!found) return false;
    target->attachment = std::move(found);
    return true;
}

void Skeleton::UpdateWorldTransform() {
    // One pass in insertion order is enough, since a parent's new world values are ready before
    // its children read them.
    for (const Ref<Bone>& bone : bones_) bone->UpdateWorldTransform(x, y, scaleX, scaleY);
}

// ---- Descriptors ---------------------------------------------------------------------------

namespace {

constexpr std::u16string_view kNamespace = u"Engine.Skeletal";

// Makes a new array on each call. A script that changes an element changes its copy only, and must
// assign the array back to alter the vertices.
Ref<Array> floatArray(const std::vector<float>& values) {
    Ref<Array> out = Array::make(*types::scalar(Kind::Single), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out->set(static_cast<std::int64_t>(i), Var(values[i]));
    return out;
}

// The reverse copy. A none array is an error here, not an empty list.
std::vector<float> floatsOf(const Ref<Array>& values) {
    if (!values) throwError(ErrorKind::ArgumentNull);
    std::vector<float> out;
    out.reserve(values->length());
    for (const Var& v : values->items()) out.push_back(FromVar<float>::get(v));
    return out;
}

// Turns a none slot from a script into an argument error before it is dereferenced. The returned
// reference lasts only as long as something holds the slot, here the caller's Ref.
const Slot& present(const Ref<Slot>& slot) {
    if (!slot) throwError(ErrorKind::ArgumentNull);
    return *slot;
}

}  // namespace

// Only the enum type and its table are handed to describeEnum, so the names in these three tables
// must be kept in step with the enumerators.
constexpr std::u16string_view kAttachmentKindNames[] = {u"Image", u"Mesh", u"HitBox"};
constexpr std::u16string_view kAtlasFormatNames[] = {
    u"Alpha", u"Intensity", u"LuminanceAlpha", u"RGB565", u"RGBA4444", u"RGB888", u"RGBA8888"};
constexpr std::u16string_view kAtlasFilterNames[] = {u"Nearest",
                                                     u"Linear",
                                                     u"MipMap",
                                                     u"MipMapNearestNearest",
                                                     u"MipMapLinearNearest",
                                                     u"MipMapNearestLinear",
                                                     u"MipMapLinearLinear"};

const HostType& hostEnumType(AttachmentKind) {
    static const HostType type =
        describeEnum<AttachmentKind, kAttachmentKindNames>(kNamespace, u"AttachmentKind");
    return type;
}

const HostType& hostEnumType(AtlasFormat) {
    static const HostType type =
        describeEnum<AtlasFormat, kAtlasFormatNames>(kNamespace, u"AtlasFormat");
    return type;
}

const HostType& hostEnumType(AtlasFilter) {
    static const HostType type =
        describeEnum<AtlasFilter, kAtlasFilterNames>(kNamespace, u"AtlasFilter");
    return type;
}

// Scripts may write the local values, but the matrix and world position are read-only because
// UpdateWorldTransform overwrites them. No constructor is described: scripts get bones from a
// skeleton, where AddBone checks the name and parent.
const HostType& Bone::staticType() {
    static const HostType type =
        describe<Bone>(std::u16string(kNamespace), u"Bone", [](TypeBuilder<Bone>& b) {
            b.property(u"name", &Bone::name)
                .property(u"parent", &Bone::parent)
                .field(u"x", &Bone::x)
                .field(u"y", &Bone::y)
                .field(u"rotation", &Bone::rotation)
                .field(u"scaleX", &Bone::scaleX)
                .field(u"scaleY", &Bone::scaleY)
                .field(u"a", &Bone::a)
                .readOnly()
                .field(u"b", &Bone::b)
                .readOnly()
                .field(u"c", &Bone::c)
                .readOnly()
                .field(u"d", &Bone::d)
                .readOnly()
                .field(u"worldX", &Bone::worldX)
                .readOnly()
                .field(u"worldY", &Bone::worldY)
                .readOnly()
                .property(u"worldRotation", &Bone::WorldRotation)
                .method(u"LocalToWorld",
                        [](const Bone& bone, float px, float py) {
                            // The pair has no script form of its own here, so it is handed over as
                            // a new Vector2.
                            const auto [wx, wy] = bone.LocalToWorld(px, py);
                            return make<Vector2>(wx, wy);
                        })
                .args(u"localX", u"localY");
        });
    return type;
}

const HostType& SkinAttachment::staticType() {
    static const HostType type = describe<SkinAttachment>(
        std::u16string(kNamespace), u"SkinAttachment",
        [](TypeBuilder<SkinAttachment>& b) {
            b.property(u"name", &SkinAttachment::name).property(u"kind", &SkinAttachment::kind);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& ImageAttachment::staticType() {
    static const HostType type = describe<ImageAttachment>(
        std::u16string(kNamespace), u"ImageAttachment", [](TypeBuilder<ImageAttachment>& b) {
            b.base<SkinAttachment>()
                .ctor<std::u16string>()
                .arg(u"name")
                .field(u"path", &ImageAttachment::path)
                .field(u"x", &ImageAttachment::x)
                .field(u"y", &ImageAttachment::y)
                .field(u"rotation", &ImageAttachment::rotation)
                .field(u"scaleX", &ImageAttachment::scaleX)
                .field(u"scaleY", &ImageAttachment::scaleY)
                .field(u"width", &ImageAttachment::width)
                .field(u"height", &ImageAttachment::height);
        });
    return type;
}

// Abstract, as it only gathers what meshes and hit boxes share: the local vertices and their
// conversion to world space. Both directions of the vertices property copy.
const HostType& VertexAttachment::staticType() {
    static const HostType type = describe<VertexAttachment>(
        std::u16string(kNamespace), u"VertexAttachment",
        [](TypeBuilder<VertexAttachment>& b) {
            b.base<SkinAttachment>()
                .property(
                    u"vertices", [](const VertexAttachment& v) { return floatArray(v.vertices); },
                    [](VertexAttachment& v, const Ref<Array>& values) {
                        // The new list is complete before it is assigned, so an error during
                        // conversion leaves the old vertices in place.
                        v.vertices = floatsOf(values);
                    })
                .method(u"ComputeWorldVertices",
                        [](const VertexAttachment& v, const Ref<Slot>& slot) {
                            return floatArray(v.ComputeWorldVertices(present(slot)));
                        })
                .arg(u"slot");
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& MeshAttachment::staticType() {
    static const HostType type = describe<MeshAttachment>(
        std::u16string(kNamespace), u"MeshAttachment", [](TypeBuilder<MeshAttachment>& b) {
            b.base<VertexAttachment>().ctor<std::u16string>().arg(u"name").field(
                u"path", &MeshAttachment::path);
        });
    return type;
}

const HostType& HitBoxAttachment::staticType() {
    static const HostType type = describe<HitBoxAttachment>(
        std::u16string(kNamespace), u"HitBoxAttachment", [](TypeBuilder<HitBoxAttachment>& b) {
            b.base<VertexAttachment>()
                .ctor<std::u16string>()
                .arg(u"name")
                .method(u"ContainsPoint",
                        [](const HitBoxAttachment& h, const Ref<Slot>& slot, float px, float py) {
                            return h.ContainsPoint(present(slot), px, py);
                        })
                .args(u"slot", u"x", u"y");
        });
    return type;
}

// Setting attachment here bypasses the skin: it takes the given object, or none, without the name
// lookup that Skeleton::SetAttachment does. Name and bone have no setter.
const HostType& Slot::staticType() {
    static const HostType type =
        describe<Slot>(std::u16string(kNamespace), u"Slot", [](TypeBuilder<Slot>& b) {
            b.property(u"name", &Slot::name)
                .property(u"bone", &Slot::bone)
                .property(
                    u"attachment", [](const Slot& s) { return s.attachment; },
                    [](Slot& s, const Ref<SkinAttachment>& a) { s.attachment = a; });
        });
    return type;
}

const HostType& Skin::staticType() {
    static const HostType type =
        describe<Skin>(std::u16string(kNamespace), u"Skin", [](TypeBuilder<Skin>& b) {
            b.ctor<std::u16string>()
                .arg(u"name")
                .property(u"name", &Skin::name)
                .method(u"SetAttachment", &Skin::SetAttachment)
                .args(u"slotName", u"attachment")
                .method(u"GetAttachment", &Skin::GetAttachment)
                .args(u"slotName", u"name");
        });
    return type;
}

// Writing x, y or a scale moves nothing by itself; the bones take it up at the next
// UpdateWorldTransform. Assigning skin likewise leaves the slots' present attachments alone.
const HostType& Skeleton::staticType() {
    static const HostType type =
        describe<Skeleton>(std::u16string(kNamespace), u"Skeleton", [](TypeBuilder<Skeleton>& b) {
            b.ctor<>()
                .field(u"x", &Skeleton::x)
                .field(u"y", &Skeleton::y)
                .field(u"scaleX", &Skeleton::scaleX)
                .field(u"scaleY", &Skeleton::scaleY)
                .property(
                    u"skin", [](const Skeleton& s) { return s.skin; },
                    [](Skeleton& s, const Ref<Skin>& skin) { s.skin = skin; })
                .method(u"AddBone", &Skeleton::AddBone)
                .args(u"name", u"parent")
                .method(u"AddSlot", &Skeleton::AddSlot)
                .args(u"name", u"bone")
                .method(u"FindBone", &Skeleton::FindBone)
                .arg(u"name")
                .method(u"FindSlot", &Skeleton::FindSlot)
                .arg(u"name")
                .method(u"SetAttachment", &Skeleton::SetAttachment)
                .args(u"slotName", u"attachmentName")
                .method(u"UpdateWorldTransform", &Skeleton::UpdateWorldTransform);
        });
    return type;
}

}  // namespace zoka::engine::skeletal

// These lines stand outside the namespace, hence the full names. The abstract attachment bases are
// not listed; the concrete types name them through base.
ZOKA_DESCRIBE_AT_START(
    zoka::engine::skeletal::hostEnumType(zoka::engine::skeletal::AttachmentKind{}))
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::hostEnumType(zoka::engine::skeletal::AtlasFormat{}))
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::hostEnumType(zoka::engine::skeletal::AtlasFilter{}))
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::Bone::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::ImageAttachment::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::MeshAttachment::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::HitBoxAttachment::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::Slot::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::Skin::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::Skeleton::staticType())
