#pragma once
// The one iteration protocol `foreach` uses: lists, arrays, dictionaries (as
// key/value pairs), strings (as chars) and any enumerable host type.

#include <memory>

#include "core/var.h"

namespace zoka {

class Enumerator {
public:
    virtual ~Enumerator() = default;
    // Advances to the next element and stores it in `current`; false at the
    // end. A collection changed since the enumeration began is an
    // invalid-operation error, as on the platform.
    virtual bool moveNext(Var& current) = 0;
};

// Host objects that can be enumerated implement this beside Object.
class Enumerable {
public:
    virtual std::unique_ptr<Enumerator> enumerate() const = 0;

protected:
    ~Enumerable() = default;
};

// An enumerator over `collection`, or null when it cannot be enumerated.
std::unique_ptr<Enumerator> enumerate(const Var& collection);

// The error of an enumeration whose collection changed under it.
[[noreturn]] void throwCollectionModified();

}  // namespace zoka
