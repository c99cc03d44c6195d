#pragma once
// Records read as conditions (if, while, for, ?:, !, && and ||). A host value
// whose type converts it to bool is a condition through that conversion, as
// an assignment to a bool converts it; numbers, text and enumeration values
// never are.

#include "script/runtime/value.h"

namespace zoka {

class ZLS_Content;

// The host value of `record` converted to bool by its type, into `answer`;
// false where its type has no such conversion.
bool convertedTruth(ZLS_Content& content, const Value& record, bool& answer);

// A bool as it is, a host value through convertedTruth, anything else
// unboxed as unboxBool does (none a null reference, others an invalid cast).
bool truthOf(ZLS_Content& content, const Value& record);

}  // namespace zoka
