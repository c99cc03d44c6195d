#pragma once
// Attachment: anything a scene object carries (a behaviour, a sound source,
// a widget). An attachment belongs to at most one node, which owns it; it
// has an enabled flag and can be copied, because templates and live nodes
// are instantiated by copying every attachment they carry.
//
// An attachment is a host object, so scripts and other owners may keep a
// reference to it; once it has been removed or its node destroyed it reads
// as not alive and its node as none.

#include "core/object.h"
#include "engine/node_ref.h"

namespace zoka::engine {

class Behaviour;
class CloneMap;
class Node;

class Attachment : public Object {
    ZOKA_HOST_CLASS(Attachment)

public:
    // The owning node; none before it is added and after it is removed.
    Node* node() const noexcept { return node_; }
    bool alive() const noexcept { return node_ != nullptr; }

    bool enabled() const noexcept { return enabled_; }
    // A behaviour on an active node gets its enable or disable hook at once.
    void setEnabled(bool enabled);

    // A new attachment like this one, not yet on any node. Every attachment
    // class implements it, usually as `return make<Self>(*this);`.
    virtual Ref<Attachment> clone() const = 0;
    // After a whole tree was copied: point the copy's references to nodes
    // and attachments of the original tree at their copies.
    virtual void remapRefs(const CloneMap&) {}

    // This attachment as a behaviour, or none (saves a cast per frame).
    virtual Behaviour* asBehaviour() noexcept { return nullptr; }

protected:
    Attachment() = default;
    // A copy keeps the enabled flag and belongs to no node.
    Attachment(const Attachment& other) noexcept : Object(other), enabled_(other.enabled_) {}
    Attachment& operator=(const Attachment&) = delete;

private:
    friend class Node;
    friend class World;

    Node* node_ = nullptr;
    bool enabled_ = true;
    // Queued for removal at the end of the frame.
    bool removalQueued_ = false;
};

}  // namespace zoka::engine
