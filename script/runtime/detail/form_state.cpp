/*
 * Confirms, by exact code, type and handle table, that an environment's numeric types suit the
 * fast paths, and remembers the environment that passed.
 */
#include "script/runtime/detail/form_state.h"

#include "script/runtime/numeric_types.h"

namespace zoka {

using U = NumericTypeUtils;

bool FastTypes::check(ZLS_Content& content, std::span<const int> codes) {
    const IZLS_Environment* env = &content.environment();
    for (const int code : codes) {
        auto* type =
            dynamic_cast<ZLS_Type_Numeric*>(content.environment().GetType(U::handleOf(code)));
        if (!type || !type->fastPaths() || type->code() != code ||
            type->type() != U::handleOf(code) || &type->handles() != &U::handles())
            return false;
    }
    // Reached once every code has passed, so a failure leaves the remembered environment
    // unchanged.
    checkedFor_.store(env, std::memory_order_relaxed);
    return true;
}

}  // namespace zoka
