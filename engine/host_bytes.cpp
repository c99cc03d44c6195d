/*
 * Passes native bytes to byteArray and returns the array it gives.
 */
#include "engine/host_bytes.h"

namespace zoka::engine {

Ref<Array> hostByteArray(std::span<const std::uint8_t> bytes) {
    return byteArray(bytes);
}

}  // namespace zoka::engine
