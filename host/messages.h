#pragma once
// The script host's message texts, in one place so that tests and callers
// agree on them. Texts the deployed client wrote are kept byte for byte.

#include <string_view>

namespace zoka::host::msg {

// Data objects and groups.
inline constexpr std::u16string_view kGroupNotAList = u"DynNetGroup:ArrayList is null";
inline constexpr std::u16string_view kObjectNotATable = u"DynNetObject:Hashtable is null";
inline constexpr std::u16string_view kNullKey = u"Value cannot be null.";

}  // namespace zoka::host::msg
