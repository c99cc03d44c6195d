#pragma once
// The platform's default ordering of values (Comparer<T>.Default and
// Comparer.Default) and its sort (the introspective sort of Array.Sort and
// List.Sort, step for step, so that equal elements end up where the
// platform puts them).

#include <cstdint>
#include <vector>

#include "core/exception.h"
#include "core/var.h"

namespace zoka {

// The default order: none first, numbers of one kind by value, text by the
// invariant culture, dates and spans by ticks, enumeration values by number.
// Values that cannot be compared are an ArgumentException, as IComparable
// raises it.
int compareDefault(const Var& a, const Var& b);

class VarComparer {
public:
    virtual int compare(const Var& a, const Var& b) const = 0;

protected:
    ~VarComparer() = default;
};

class DefaultComparer final : public VarComparer {
public:
    int compare(const Var& a, const Var& b) const override { return compareDefault(a, b); }
};

// Sorts items[index .. index + count). An error raised by the comparer
// becomes InvalidOperationException "Failed to compare two elements in the
// array." with the error as its inner exception.
void sortRange(std::vector<Var>& items, std::size_t index, std::size_t count,
               const VarComparer& comparer);

// That InvalidOperationException, around the comparer's own error.
[[noreturn]] void throwFailedCompare(const HostError& cause);

}  // namespace zoka
