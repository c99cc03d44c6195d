#pragma once
// C++ values of the shell as the host collections scripts see: vectors as
// List<T>, pairs as Dictionary<K,V>.

#include <string>
#include <utility>
#include <vector>

#include "core/binder.h"
#include "core/collections.h"

namespace zoka {

template <class T>
Ref<List> hostList(const std::vector<T>& values) {
    Ref<List> list = List::make(hostTypeFor<T>());
    list->reserve(values.size());
    for (const T& v : values) list->add(toVar(v));
    return list;
}

// Keys in the order given; a key that stands twice keeps its last value.
template <class K, class V>
Ref<Dictionary> hostMap(const std::vector<std::pair<K, V>>& pairs) {
    Ref<Dictionary> map = Dictionary::make(hostTypeFor<K>(), hostTypeFor<V>());
    map->reserve(pairs.size());
    for (const auto& [k, v] : pairs) map->set(toVar(k), toVar(v));
    return map;
}

}  // namespace zoka
