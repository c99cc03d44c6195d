/*
 * Files builders by path in one map; get turns an entry into a world node on demand and keeps only
 * a reference, so a destroyed template is noticed and rebuilt.
 */
#include "engine/templates.h"

#include "engine/failure.h"
#include "engine/messages.h"
#include "engine/world.h"

namespace zoka::engine {

void Templates::add(std::string path, Builder builder) {
    auto [it, added] = entries_.try_emplace(std::move(path));
    if (!added) {
        if (Node* old = world_.get(it->second.built)) world_.destroyNow(*old);
    }
    // The empty reference makes the next get run the new builder.
    it->second = {std::move(builder), {}};
}

bool Templates::has(std::string_view path) const {
    return entries_.find(path) != entries_.end();
}

Node* Templates::get(std::string_view path) {
    const auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    // Built again when something destroyed the template.
    if (Node* built = world_.get(entry.built)) return built;
    const std::size_t slash = path.rfind('/');
    Node& root = world_.createTemplate(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    if (!runGuarded(msg::kTemplateFailed, path, nullptr, [&] { entry.builder(root); })) {
        // Removes the partly built tree; built is not set, so a later get tries the builder again.
        world_.destroyNow(root);
        return nullptr;
    }
    entry.built = root.ref();
    return &root;
}

}  // namespace zoka::engine
