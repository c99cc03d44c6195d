#include "shell/void_delegate.h"

#include <map>
#include <mutex>
#include <string>

#include "core/delegate.h"

namespace zoka {

const HostType& voidDelegateType(std::u16string_view fullName) {
    static std::mutex guard;
    // Never destroyed: descriptors outlive every object at exit.
    static auto& made = *new std::map<std::u16string, const HostType*, std::less<>>();
    const std::lock_guard lock(guard);
    if (auto it = made.find(fullName); it != made.end()) return *it->second;
    const HostType* type =
        new HostType(u"", std::u16string(fullName), TypeFlags::Delegate,
                     [](HostType& self) { bindDelegateInvoke(self, types::voidType(), {}); });
    made.emplace(std::u16string(fullName), type);
    return *type;
}

}  // namespace zoka
