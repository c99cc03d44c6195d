#pragma once
// What a copy of a tree of scene objects made of each original: the map an
// attachment reads in `remapRefs` to point its references into the copy. A
// reference to something outside the copied tree stays as it was.

#include <cstdint>
#include <unordered_map>

#include "core/object.h"
#include "engine/node_ref.h"

namespace zoka::engine {

class Attachment;
class Node;

class CloneMap {
public:
    void add(const Node& original, Node& copy);
    void add(const Attachment& original, Attachment& copy);

    Node* node(Node* original) const;
    NodeRef node(NodeRef original) const;
    Attachment* attachment(Attachment* original) const;

    // The same for a typed attachment reference; the copy is of the
    // original's class, so the cast cannot fail.
    template <class T>
    T* map(T* original) const {
        return static_cast<T*>(attachment(original));
    }
    template <class T>
    Ref<T> map(const Ref<T>& original) const {
        return Ref<T>(map(original.get()));
    }

private:
    static std::uint64_t key(NodeRef r) noexcept {
        return (static_cast<std::uint64_t>(r.generation) << 32) | r.index;
    }

    std::unordered_map<std::uint64_t, Node*> nodes_;
    std::unordered_map<const Attachment*, Attachment*> attachments_;
};

}  // namespace zoka::engine
