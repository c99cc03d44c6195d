#pragma once
// Contacts: two nodes' colliders meeting, as the physics reports it to the
// behaviours of each node (Behaviour::onContact2D and onTrigger2D, or the 3D
// hooks). The contact a node's behaviours get names the other node's
// collider and its own, and whether either is a trigger. Host objects
// (Engine.Contact2, Engine.Contact3), read-only to scripts.

#include <utility>

#include "engine/physics.h"

namespace zoka::engine {

template <class Collider>
class ContactOf : public Object {
public:
    ContactOf(Ref<Collider> collider, Ref<Collider> ownCollider, bool isTrigger)
        : collider_(std::move(collider)), own_(std::move(ownCollider)), trigger_(isTrigger) {}

    // The other node's collider, and its node (none once it is gone).
    const Ref<Collider>& collider() const noexcept { return collider_; }
    Node* other() const noexcept { return collider_ ? collider_->node() : nullptr; }
    // The collider of the node that receives the contact.
    const Ref<Collider>& ownCollider() const noexcept { return own_; }
    bool isTrigger() const noexcept { return trigger_; }

private:
    Ref<Collider> collider_;
    Ref<Collider> own_;
    bool trigger_;
};

class Contact2 final : public ContactOf<Collider2> {
    ZOKA_HOST_CLASS(Contact2)

public:
    using ContactOf::ContactOf;
};

class Contact3 final : public ContactOf<Collider3> {
    ZOKA_HOST_CLASS(Contact3)

public:
    using ContactOf::ContactOf;
};

}  // namespace zoka::engine
