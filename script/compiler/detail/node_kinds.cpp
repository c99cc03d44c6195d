/*
 * Finds a node's kind by comparing its dynamic type with the rows of a table generated from
 * ZOKA_NODE_KINDS, stopping at the first match.
 */
#include "script/compiler/detail/node_kinds.h"

#include <typeinfo>

namespace zoka::detail {

namespace {

struct KindOfType {
    const std::type_info* type;
    NodeKind kind;
};

constexpr KindOfType kKindsByType[] = {
#define ZOKA_NODE_KIND_TYPE(kind, cls) {&typeid(cls), NodeKind::kind},
    ZOKA_NODE_KINDS(ZOKA_NODE_KIND_TYPE)
#undef ZOKA_NODE_KIND_TYPE
};
// The extra one is Other, which has no class and therefore no row.
static_assert(std::size(kKindsByType) + 1 == kNodeKindCount, "a kind without its class");

}  // namespace

NodeKind nodeKind(const IZLS_Expression& node) noexcept {
    const std::type_info& type = typeid(node);
    for (const KindOfType& k : kKindsByType)
        if (*k.type == type) return k.kind;
    return NodeKind::Other;
}

}  // namespace zoka::detail
