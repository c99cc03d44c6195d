#pragma once
// The kind of a host error, as tests compare them.

#include <optional>

#include "core/exception.h"

namespace zoka::test {

// The kind whose type is exactly the exception's, or Exception when it is
// of no kind's own type.
inline ErrorKind exactKind(const HostError& e) {
    for (int k = 0; k < kErrorKindCount; ++k)
        if (&e.exception()->hostType() == &Exception::typeOf(static_cast<ErrorKind>(k)))
            return static_cast<ErrorKind>(k);
    return ErrorKind::Exception;
}

// The kind of the host error `f` raises, or none.
template <class F>
std::optional<ErrorKind> errorOf(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        return exactKind(e);
    }
    return std::nullopt;
}

}  // namespace zoka::test
