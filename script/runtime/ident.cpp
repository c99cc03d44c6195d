#include "script/runtime/ident.h"

#include <mutex>
#include <unordered_set>

namespace zoka {
namespace {

// Looks up by view, so that finding a name already interned makes no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const noexcept {
        return std::hash<std::u16string_view>{}(s);
    }
};

}  // namespace

const std::u16string Ident::kEmpty;
const std::u16string Ident::kNone;
// Made before the other static objects, so that one made with an Ident of
// "this" while they start already finds its text.
[[gnu::init_priority(101)]] const std::u16string Ident::kThis = u"this";

Ident Ident::of(std::u16string_view text) {
    if (text.empty()) return Ident();
    if (text == kThis) return thisIdent();
    static std::mutex mutex;
    static std::unordered_set<std::u16string, TextHash, std::equal_to<>> pool;
    std::lock_guard lock(mutex);
    auto it = pool.find(text);
    if (it == pool.end()) it = pool.emplace(text).first;
    return Ident(&*it);
}

}  // namespace zoka
