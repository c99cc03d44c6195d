#pragma once
// The skeletal stand-in's structure: a skeleton of bones with parent links,
// slots that show one attachment each on a bone, and skins that name the
// attachments per slot. A bone keeps its local transform (position, rotation
// in degrees, scale) and the world transform the skeleton last computed:
//
//   world = parent world * translate(x, y) * rotate(rotation) * scale(sx, sy)
//
// with the skeleton's own position and scale in place of a root's parent.
// Bones are added after their parents, so one pass in order updates them
// all. No reference here can close a cycle: a bone's parent is fixed when it
// is made, and attachments hold nothing. Script names are in
// "Engine.Skeletal".

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/object.h"

namespace zoka::engine::skeletal {

enum class AttachmentKind : std::int32_t { Image = 0, Mesh = 1, HitBox = 2 };
const HostType& hostEnumType(AttachmentKind);

// The pixel format and the filters of an atlas page.
enum class AtlasFormat : std::int32_t {
    Alpha = 0,
    Intensity = 1,
    LuminanceAlpha = 2,
    RGB565 = 3,
    RGBA4444 = 4,
    RGB888 = 5,
    RGBA8888 = 6
};
const HostType& hostEnumType(AtlasFormat);

enum class AtlasFilter : std::int32_t {
    Nearest = 0,
    Linear = 1,
    MipMap = 2,
    MipMapNearestNearest = 3,
    MipMapLinearNearest = 4,
    MipMapNearestLinear = 5,
    MipMapLinearLinear = 6
};
const HostType& hostEnumType(AtlasFilter);

class Bone final : public Object {
    ZOKA_HOST_CLASS(Bone)

public:
    Bone(std::u16string name, Ref<Bone> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}

    const std::u16string& name() const noexcept { return name_; }
    const Ref<Bone>& parent() const noexcept { return parent_; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    // The world transform: the 2x2 part (a b / c d) and the origin.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float WorldRotation() const;  // degrees
    // A point of the bone's space in world space.
    std::pair<float, float> LocalToWorld(float px, float py) const;

    // Computes the world transform from the parent's, or from the skeleton's
    // position and scale for a root.
    void UpdateWorldTransform(float rootX, float rootY, float rootScaleX, float rootScaleY);

private:
    std::u16string name_;
    Ref<Bone> parent_;
};

// What a slot shows; the three kinds share the name and the kind.
class SkinAttachment : public Object {
    ZOKA_HOST_CLASS(SkinAttachment)

public:
    SkinAttachment(std::u16string name, AttachmentKind kind)
        : name_(std::move(name)), kind_(kind) {}
    const std::u16string& name() const noexcept { return name_; }
    AttachmentKind kind() const noexcept { return kind_; }

private:
    std::u16string name_;
    AttachmentKind kind_;
};

// A picture placed in its bone's space.
class ImageAttachment final : public SkinAttachment {
    ZOKA_HOST_CLASS(ImageAttachment)

public:
    explicit ImageAttachment(std::u16string name)
        : SkinAttachment(std::move(name), AttachmentKind::Image) {}
    std::u16string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

class Slot;

// Vertices in the bone's space, as x, y pairs.
class VertexAttachment : public SkinAttachment {
    ZOKA_HOST_CLASS(VertexAttachment)

public:
    using SkinAttachment::SkinAttachment;
    std::vector<float> vertices;
    // The vertices placed by the slot's bone, as x, y pairs.
    std::vector<float> ComputeWorldVertices(const Slot& slot) const;
};

class MeshAttachment final : public VertexAttachment {
    ZOKA_HOST_CLASS(MeshAttachment)

public:
    explicit MeshAttachment(std::u16string name)
        : VertexAttachment(std::move(name), AttachmentKind::Mesh) {}
    std::u16string path;
};

// A polygon for hit tests.
class HitBoxAttachment final : public VertexAttachment {
    ZOKA_HOST_CLASS(HitBoxAttachment)

public:
    explicit HitBoxAttachment(std::u16string name)
        : VertexAttachment(std::move(name), AttachmentKind::HitBox) {}
    // Whether the world point lies inside the polygon placed by the slot's
    // bone (even-odd rule; a polygon of fewer than three points holds none).
    bool ContainsPoint(const Slot& slot, float px, float py) const;
};

class Slot final : public Object {
    ZOKA_HOST_CLASS(Slot)

public:
    Slot(std::u16string name, Ref<Bone> bone) : name_(std::move(name)), bone_(std::move(bone)) {}
    const std::u16string& name() const noexcept { return name_; }
    const Ref<Bone>& bone() const noexcept { return bone_; }
    Ref<SkinAttachment> attachment;  // none: the slot shows nothing

private:
    std::u16string name_;
    Ref<Bone> bone_;
};

// Attachments by slot name and attachment name.
class Skin final : public Object {
    ZOKA_HOST_CLASS(Skin)

public:
    explicit Skin(std::u16string name) : name_(std::move(name)) {}
    const std::u16string& name() const noexcept { return name_; }
    void SetAttachment(const std::u16string& slot, const Ref<SkinAttachment>& attachment);
    Ref<SkinAttachment> GetAttachment(const std::u16string& slot, const std::u16string& name) const;

private:
    std::u16string name_;
    std::map<std::pair<std::u16string, std::u16string>, Ref<SkinAttachment>> entries_;
};

class Skeleton final : public Object {
    ZOKA_HOST_CLASS(Skeleton)

public:
    float x = 0, y = 0, scaleX = 1, scaleY = 1;

    // A new bone under `parent` (none: a root). The parent must be one of
    // this skeleton's bones, and the name new (an argument error otherwise).
    Ref<Bone> AddBone(const std::u16string& name, const Ref<Bone>& parent);
    // A new slot on one of this skeleton's bones, under a new name.
    Ref<Slot> AddSlot(const std::u16string& name, const Ref<Bone>& bone);
    Ref<Bone> FindBone(const std::u16string& name) const;
    Ref<Slot> FindSlot(const std::u16string& name) const;
    const std::vector<Ref<Bone>>& bones() const noexcept { return bones_; }
    const std::vector<Ref<Slot>>& slots() const noexcept { return slots_; }

    // The skin SetAttachment looks attachments up in.
    Ref<Skin> skin;
    // Shows the skin's attachment `name` in the slot; an empty name clears
    // it. False (the slot unchanged) when the slot or the attachment is not
    // found.
    bool SetAttachment(const std::u16string& slot, const std::u16string& name);
    void UpdateWorldTransform();

private:
    std::vector<Ref<Bone>> bones_;
    std::vector<Ref<Slot>> slots_;
};

}  // namespace zoka::engine::skeletal
