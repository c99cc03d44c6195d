#include "core/var.h"

#include "core/host_type.h"

namespace zoka {

const HostType* Var::runtimeType() const noexcept {
    switch (kind_) {
        case Kind::None:
            return nullptr;
        case Kind::Enum:
            return u_.e.type;
        case Kind::Object:
            return &u_.o->hostType();
        default:
            return types::scalar(kind_);
    }
}

}  // namespace zoka
