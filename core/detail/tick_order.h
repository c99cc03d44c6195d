#pragma once
// What DateTime and TimeSpan share as values ordered by their ticks: the
// comparison, and the six comparison operators for their binding blocks.

#include <cstdint>

#include "core/binder.h"

namespace zoka {

// -1, 0 or 1 by ticks.
template <class T>
std::int32_t compareTicks(const T& a, const T& b) {
    return a.ticks() < b.ticks() ? -1 : (a.ticks() > b.ticks() ? 1 : 0);
}

// op_Equality to op_GreaterThanOrEqual. The platform names the operands of
// equality apart for DateTime ("d1", "d2"); the others are "t1" and "t2".
template <class T>
void bindTickOperators(TypeBuilder<T>& b, const char16_t* equalLeft, const char16_t* equalRight) {
    using Op = bool (*)(const T&, const T&);
    const struct {
        const char16_t* name;
        Op op;
        bool equality;
    } operators[] = {
        {u"op_Equality", [](const T& x, const T& y) { return x.ticks() == y.ticks(); }, true},
        {u"op_Inequality", [](const T& x, const T& y) { return x.ticks() != y.ticks(); }, true},
        {u"op_LessThan", [](const T& x, const T& y) { return x.ticks() < y.ticks(); }, false},
        {u"op_LessThanOrEqual", [](const T& x, const T& y) { return x.ticks() <= y.ticks(); },
         false},
        {u"op_GreaterThan", [](const T& x, const T& y) { return x.ticks() > y.ticks(); }, false},
        {u"op_GreaterThanOrEqual", [](const T& x, const T& y) { return x.ticks() >= y.ticks(); },
         false},
    };
    for (const auto& o : operators)
        b.staticMethod(o.name, o.op)
            .arg(o.equality ? equalLeft : u"t1")
            .arg(o.equality ? equalRight : u"t2");
}

}  // namespace zoka
