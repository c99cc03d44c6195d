#include "core/detail/scalar_member_blocks.h"

namespace zoka::scalars {

template void bindNumber<std::uint8_t>(TypeBuilder<Object>&);
template void bindNumber<std::uint16_t>(TypeBuilder<Object>&);
template void bindNumber<std::uint32_t>(TypeBuilder<Object>&);
template void bindNumber<std::uint64_t>(TypeBuilder<Object>&);

}  // namespace zoka::scalars
