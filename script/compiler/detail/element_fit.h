#pragma once
// How a constant initialiser element goes into an array, judged when the
// array creation is compiled, as C# converts it implicitly:
//   1. a constant of the element type itself is stored as it is;
//   2. an implicit numeric conversion (int to long, float or double, char to
//      int, ...) converts any constant;
//   3. an int constant converts to sbyte, byte, short, ushort, uint and
//      ulong when its value is in that type's range, and a long constant to
//      ulong when it is not negative;
//   4. null goes into arrays of reference types only, and a constant goes
//      into an array of a reference type when it is an instance of it.
// Anything else does not convert and is a compile error. Elements that are
// not constants are left to the array's own check when they are stored.

#include "core/host_type.h"
#include "core/var.h"

namespace zoka {

struct ElementFit {
    enum class Verdict : std::uint8_t {
        Keep,     // stored as it is (or left to the run-time check)
        Convert,  // stored as `value`
        Refuse,   // does not convert
    };
    Verdict verdict = Verdict::Keep;
    Var value;
};

ElementFit fitElement(const HostType& element, const Var& constant);

}  // namespace zoka
