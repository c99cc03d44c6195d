#pragma once
// The script host's message texts, in one place so that tests and callers
// agree on them. Texts the deployed client wrote are kept byte for byte.

#include <string_view>

namespace zoka::host::msg {

// Data objects and groups.
inline constexpr std::u16string_view kGroupNotAList = u"DynNetGroup:ArrayList is null";
inline constexpr std::u16string_view kObjectNotATable = u"DynNetObject:Hashtable is null";
inline constexpr std::u16string_view kNullKey = u"Value cannot be null.";

// ---- Script instances and calls by name.
inline constexpr std::u16string_view kNullType = u"null Type:";
inline constexpr std::u16string_view kMemberCallEx = u"MemberCallEx:";
inline constexpr std::u16string_view kNoInstanceYet =
    u"the script behaviour has not woken: its script instance does not exist yet";

// ---- The environment pool.
inline constexpr std::u16string_view kNotLoadedYet = u"{0}not loaded yet.now loaded count={1}";
inline constexpr std::u16string_view kLoadedCount = u"Loaded count={0}";
inline constexpr std::u16string_view kReleasedTwice =
    u"script environment released again while it is free; the second release is ignored";
inline constexpr std::u16string_view kNoExpression = u"the code did not compile";
inline constexpr std::u16string_view kCompileCodeFailed = u"CompileCode failed: ";

// ---- Panels and the network-message behaviour.
inline constexpr std::u16string_view kCantLoad = u"can't load";
inline constexpr std::u16string_view kCantLoadProcessNetwork = u"can't load ProcessNetwork";
inline constexpr std::u16string_view kNewInstanceNull = u"NewInstance==null";
inline constexpr std::u16string_view kProcessNetworkRecursion =
    u"the ProcessNetwork behaviour was asked for while it is being made";

// ---- Background calls.
inline constexpr std::u16string_view kTooMuchParams = u"too much params,should in 0~9";
inline constexpr std::u16string_view kNoBehaviour =
    u"the background call names no script behaviour";

}  // namespace zoka::host::msg
