/*
 * Keeps two hash maps from originals to their copies, nodes by packed reference and attachments by
 * address. A lookup that misses hands back the original, so copies must be added before references
 * are remapped.
 */
#include "engine/clone_map.h"

#include "engine/attachment.h"
#include "engine/node.h"

namespace zoka::engine {

void CloneMap::add(const Node& original, Node& copy) {
    nodes_[key(original.ref())] = &copy;
}

void CloneMap::add(const Attachment& original, Attachment& copy) {
    attachments_[&original] = &copy;
}

Node* CloneMap::node(Node* original) const {
    if (!original) return nullptr;
    const auto it = nodes_.find(key(original->ref()));
    return it == nodes_.end() ? original : it->second;
}

NodeRef CloneMap::node(NodeRef original) const {
    const auto it = nodes_.find(key(original));
    // Reads the stored pointer, so the copy must still be alive.
    return it == nodes_.end() ? original : it->second->ref();
}

Attachment* CloneMap::attachment(Attachment* original) const {
    const auto it = attachments_.find(original);
    return it == attachments_.end() ? original : it->second;
}

}  // namespace zoka::engine
