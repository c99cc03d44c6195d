#pragma once
// Where the compiler's information lines go (the game shell's logger in the
// client): the line that goes with a bad member header.

#include <functional>
#include <string_view>

namespace zoka {

using InfoLog = std::function<void(std::u16string_view)>;

}  // namespace zoka
