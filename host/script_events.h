#pragma once
// The script event delegate types of the script host behaviour. Each returns
// nothing and takes one kind of value (or none); scripts turn their functions
// and lambdas into them to add handlers to the script threads' events with
// "+=" and take them off with "-=".
//
// They are nested in the behaviour class, so scripts write
// "DynScirptBehaviour.OnEvenInt" and their full names are
// "DynScirptBehaviour+OnEvenInt", as the platform names nested types.

#include <cstddef>
#include <cstdint>

#include "core/host_type.h"

namespace zoka {

// In the order the script threads try their events.
enum class ScriptEvent : std::uint8_t {
    Void,        // OnEvenVoid()
    Int,         // OnEvenInt(int iValue)
    Float,       // OnEvenFloat(float fValue)
    Bool,        // OnEvenBool(bool bValue)
    String,      // OnEvenString(string strValue)
    IntList,     // OnEvenIntList(List<int> iValues)
    StringList,  // OnEvenStringList(List<string> strValues)
    IntMap,      // OnEvenIntMap(Dictionary<int,int> iValues)
    StringMap,   // OnEvenStringMap(Dictionary<string,string> strValues)
    DynObject,   // OnEvenDynObject(DynObject doValue)
};
inline constexpr std::size_t kScriptEventCount = 10;

// The delegate type of one kind of event.
const HostType& scriptEventType(ScriptEvent kind);

}  // namespace zoka
