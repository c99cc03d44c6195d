#include "core/detail/scalar_member_blocks.h"

namespace zoka::scalars {

template void bindNumber<std::int8_t>(TypeBuilder<Object>&);
template void bindNumber<std::int16_t>(TypeBuilder<Object>&);
template void bindNumber<std::int32_t>(TypeBuilder<Object>&);
template void bindNumber<std::int64_t>(TypeBuilder<Object>&);

}  // namespace zoka::scalars
