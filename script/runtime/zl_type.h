#pragma once
// ZLType: the script engine's type handle. One handle exists per host type
// and one per script class, for the whole process; handles compare by
// address. They exist only through the conversions below.

#include <string>

#include "core/host_type.h"

namespace zoka {

class SType;

class ZLType final {
public:
    ZLType(const ZLType&) = delete;
    ZLType& operator=(const ZLType&) = delete;

    // The handle of a host type (an argument error for none).
    static const ZLType* From(const HostType* type);
    static const ZLType* From(const HostType& type) { return From(&type); }
    // The handle of a script class (an argument error for none).
    static const ZLType* From(const SType* stype);

    // The host type; none for a script-class handle.
    const HostType* type() const noexcept { return type_; }
    // The script class; none for a host-type handle or a class that is gone.
    SType* stype() const noexcept;

    // The host type's name without namespace, or the class's name.
    std::u16string Name() const;
    std::u16string NameSpace() const;
    // The host type's full text, or "ZOKA.SType" for every script class.
    std::u16string ToString() const;

private:
    friend class SType;
    explicit ZLType(const HostType* type) noexcept : type_(type) {}
    // The handle of a new script class, kept for the process.
    static const ZLType* makeClassHandle(SType* stype);
    explicit ZLType(SType* stype) noexcept : stype_(stype) {}
    // A script class that goes away detaches its handle, which stays valid.
    void detach() noexcept;

    const HostType* type_ = nullptr;
    std::atomic<SType*> stype_{nullptr};
};

// The host type of a handle, none for none (conversion 3).
inline const HostType* hostTypeOf(const ZLType* t) noexcept {
    return t ? t->type() : nullptr;
}
// The script class of a handle, none for none (conversion 4).
inline SType* stypeOf(const ZLType* t) noexcept {
    return t ? t->stype() : nullptr;
}

// The handle of bool, the type of every condition and comparison.
const ZLType* boolHandle();

}  // namespace zoka
