#include "shell/host_values.h"

#include "engine/host_bytes.h"

namespace zoka {

std::vector<std::uint8_t> bytesOf(const Array& bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.length());
    for (const Var& b : bytes.items()) out.push_back(FromVar<std::uint8_t>::get(b));
    return out;
}

Ref<Array> byteArray(std::span<const std::uint8_t> bytes) {
    return engine::hostByteArray(bytes);
}

Ref<Array> textArray(const std::vector<std::u16string>& texts) {
    Ref<Array> out = Array::make(types::string(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        out->set(static_cast<std::int64_t>(i), toVar(texts[i]));
    return out;
}

}  // namespace zoka
