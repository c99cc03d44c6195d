#pragma once
// Lists of values as the arrays scripts see (Color[], Vector3[], int[]):
// every element a box or a scalar of its own, so a script that changes the
// array changes nothing of the owner's.

#include <string_view>
#include <type_traits>
#include <vector>

#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka::engine {

template <class V>
Ref<Array> valueArray(const std::vector<V>& values) {
    Ref<Array> array = Array::make(hostTypeFor<V>(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if constexpr (std::is_base_of_v<Object, V>)
            array->set(static_cast<std::int64_t>(i), Var(make<V>(values[i])));
        else
            array->set(static_cast<std::int64_t>(i), Var(values[i]));
    }
    return array;
}

// The elements of a script's array; a null array is an argument error
// naming `param`.
template <class V>
std::vector<V> valuesOf(const Array* array, std::u16string_view param) {
    if (!array) throwArgumentError(ErrorKind::ArgumentNull, {}, param);
    std::vector<V> values;
    values.reserve(array->length());
    for (const Var& v : array->items()) {
        if constexpr (std::is_base_of_v<Object, V>)
            values.push_back(FromVar<const V&>::get(v));
        else
            values.push_back(FromVar<V>::get(v));
    }
    return values;
}

}  // namespace zoka::engine
