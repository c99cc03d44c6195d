#pragma once
// Delegate types without arguments or result, by their full name
// ("MessageBox+OnPopupConfirm"), made once for the process.

#include <string_view>

#include "core/host_type.h"

namespace zoka {

const HostType& voidDelegateType(std::u16string_view fullName);

}  // namespace zoka
