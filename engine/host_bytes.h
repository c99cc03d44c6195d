#pragma once
// Bytes as the byte[] array scripts see.

#include <cstdint>
#include <span>

#include "core/array.h"

namespace zoka::engine {

Ref<Array> hostByteArray(std::span<const std::uint8_t> bytes);

}  // namespace zoka::engine
