#pragma once
// C++ values of the shell as the host collections scripts see: vectors as
// List<T>, pairs as Dictionary<K,V>, bytes and texts as arrays.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/binder.h"
#include "core/collections.h"
#include "core/exception.h"

namespace zoka {

// The declared types of such results: a binding that returns a list or map
// says which (.returns), or scripts see the open generic and cannot use it.
template <class T>
const HostType& hostListType() {
    return List::typeOf(hostTypeFor<T>());
}
template <class K, class V>
const HostType& hostMapType() {
    return Dictionary::typeOf(hostTypeFor<K>(), hostTypeFor<V>());
}

// Host value types held by value (the engine's vectors) go into the list
// as boxes of their own.
template <class T>
Ref<List> hostList(const std::vector<T>& values) {
    Ref<List> list = List::make(hostTypeFor<T>());
    list->reserve(values.size());
    for (const T& v : values) {
        if constexpr (std::is_base_of_v<Object, T>)
            list->add(Var(make<T>(v)));
        else
            list->add(toVar(v));
    }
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

// An argument that a helper reads: a null one is the platform's null-object
// error, as reading a member of it would be.
template <class T>
const T& present(const T* p) {
    if (!p) throwError(ErrorKind::NullReference);
    return *p;
}
inline std::u16string_view presentText(const Ref<String>& s) {
    return present(s.get()).view();
}

Ref<Array> textArray(const std::vector<std::u16string>& texts);

}  // namespace zoka
