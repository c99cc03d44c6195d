#pragma once
// The key a script passes to a data object: the platform's maps refuse a
// null key, so a null one is an argument error naming "key".

#include <string_view>

#include "core/exception.h"
#include "core/string.h"
#include "host/messages.h"

namespace zoka::host::detail {

inline std::u16string_view keyOf(const Ref<String>& key) {
    if (!key) throwArgumentError(ErrorKind::ArgumentNull, msg::kNullKey, u"key");
    return key->view();
}

}  // namespace zoka::host::detail
