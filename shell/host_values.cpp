/*
 * Copies C++ UTF-16 texts into a script array of the same length, in the same order.
 */
#include "shell/host_values.h"

namespace zoka {

Ref<Array> textArray(const std::vector<std::u16string>& texts) {
    Ref<Array> out = Array::make(types::string(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        out->set(static_cast<std::int64_t>(i), toVar(texts[i]));
    return out;
}

}  // namespace zoka
