#include "script/runtime/ident.h"

#include <mutex>
#include <unordered_set>

namespace zoka {

const std::u16string Ident::kEmpty;

Ident Ident::of(std::u16string_view text) {
    if (text.empty()) return Ident();
    static std::mutex mutex;
    static std::unordered_set<std::u16string> pool;
    std::lock_guard lock(mutex);
    return Ident(&*pool.emplace(text).first);
}

}  // namespace zoka
