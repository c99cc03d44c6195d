#include "engine/host_bytes.h"

namespace zoka::engine {

Ref<Array> hostByteArray(std::span<const std::uint8_t> bytes) {
    Ref<Array> array = Array::make(*types::scalar(Kind::Byte), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        array->set(static_cast<std::int64_t>(i), Var(bytes[i]));
    return array;
}

}  // namespace zoka::engine
