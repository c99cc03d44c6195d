#pragma once
// Templates: trees of scene objects registered in code by path (such as
// "Prefab/UI/MessageBox"), each made by a builder the first time it is asked
// for, kept in the world as template nodes, and copied by World::instantiate.
//
//   templates.add("Prefab/UI/MessageBox", [](Node& root) {
//       root.add<MessageBox>();
//       root.world()->create("Title", &root).add<Label>();
//   });
//
// The root is made first, named after the last part of the path, and handed
// to the builder. A builder that throws is logged; its template is none.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/node_ref.h"

namespace zoka::engine {

class Node;
class World;

class Templates {
public:
    using Builder = std::function<void(Node& root)>;

    explicit Templates(World& world) : world_(world) {}
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    // Registers (or replaces, dropping the old template) the builder of a path.
    void add(std::string path, Builder builder);
    bool has(std::string_view path) const;
    // The template's root, built on first use; none for an unknown path or
    // a failed builder.
    Node* get(std::string_view path);

private:
    struct Entry {
        Builder builder;
        NodeRef built;
    };

    World& world_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace zoka::engine
