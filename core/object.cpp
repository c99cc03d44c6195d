#include "core/object.h"

#include "core/host_type.h"
#include "core/string.h"

namespace zoka {

// As on the platform, an object without its own text form prints its type.
Ref<String> Object::toString() const {
    return String::make(hostType().fullName());
}

}  // namespace zoka
