#pragma once
// The collections' indexer reads over integers: the integer forms their
// binding blocks give get_Item, for callers that read many in a row and call
// them inline (InlineIntegerReads), recognised by the member's form.

#include <cstdint>
#include <tuple>

#include "core/binder.h"
#include "core/collections.h"

namespace zoka {

inline bool integerListGet(const List& l, const std::int64_t* args, std::int64_t& out,
                           bool& wide) noexcept {
    return l.integerAt(args[0], out, wide);
}
inline bool integerDictionaryGet(const Dictionary& d, const std::int64_t* args, std::int64_t& out,
                                 bool& wide) {
    return d.integerGet(args[0], out, wide);
}

using InlineIntegerReads = std::tuple<detail::InlineIntegerForm<&integerListGet, List>,
                                      detail::InlineIntegerForm<&integerDictionaryGet, Dictionary>>;

}  // namespace zoka
