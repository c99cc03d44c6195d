/*
 * Calls a script function whose name and arguments come in one list, and logs a failed call
 * instead of passing it on to the caller.
 */
#include "assets/script_callback.h"

#include <exception>
#include <vector>

#include "assets/messages.h"
#include "assets/names.h"
#include "core/string.h"

namespace zoka::assets {
namespace {

// Counts the name too, which leaves at most eight arguments.
constexpr std::size_t kMaxItems = 9;

}  // namespace

void ScriptCallback::deliver() const noexcept {
    if (!given() || !dsb->alive()) return;
    try {
        const std::vector<Var>& items = canShus->copyItems();
        // An empty list is tested first, as front() needs an item.
        const String* name = items.empty() ? nullptr : items.front().as<String>();
        if (!name || items.size() > kMaxItems) {
            logError(joined(msg::kCallbackFailed, "bad callback list"));
            return;
        }
        // A copy: the call may change the list.
        const std::vector<Var> args(items.begin() + 1, items.end());
        dsb->MemberCall(name->view(), args);
    } catch (const std::exception& e) {
        logError(joined(msg::kCallbackFailed, e.what()));
    } catch (...) {
        logError(joined(msg::kCallbackFailed, "unknown failure"));
    }
}

}  // namespace zoka::assets
