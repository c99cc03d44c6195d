#include "script/runtime/zl_type.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/exception.h"
#include "script/runtime/stype.h"

namespace zoka {
namespace {

// The process-wide tables behind one mutex: the only engine state reached
// from every thread. Handles are never freed, and the tables are never
// destroyed, so every handle stays reachable to the end of the process.
std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<const HostType*, const ZLType*>& hostHandles() {
    static auto* table = new std::unordered_map<const HostType*, const ZLType*>();
    return *table;
}

// Handles of script classes, kept here after their class is gone.
std::vector<const ZLType*>& classHandles() {
    static auto* table = new std::vector<const ZLType*>();
    return *table;
}

}  // namespace

const ZLType* ZLType::makeClassHandle(SType* stype) {
    auto* handle = new ZLType(stype);
    std::lock_guard lock(tableMutex());
    classHandles().push_back(handle);
    return handle;
}

const ZLType* ZLType::From(const HostType* type) {
    if (!type) throwArgumentError(ErrorKind::ArgumentNull, {}, u"type");
    // Each thread remembers what it has seen, so the lock is taken once per
    // type and thread.
    thread_local std::unordered_map<const HostType*, const ZLType*> seen;
    if (auto it = seen.find(type); it != seen.end()) return it->second;
    const ZLType* handle;
    {
        std::lock_guard lock(tableMutex());
        auto& slot = hostHandles()[type];
        if (!slot) slot = new ZLType(type);
        handle = slot;
    }
    seen.emplace(type, handle);
    return handle;
}

const ZLType* ZLType::From(const SType* stype) {
    if (!stype) throwArgumentError(ErrorKind::ArgumentNull, {}, u"stype");
    return stype->handle();
}

SType* ZLType::stype() const noexcept {
    return stype_.load(std::memory_order_acquire);
}

void ZLType::detach() noexcept {
    stype_.store(nullptr, std::memory_order_release);
}

std::u16string ZLType::Name() const {
    if (type_) return type_->name();
    const SType* s = stype();
    return s ? s->Name : std::u16string();
}

std::u16string ZLType::NameSpace() const {
    if (type_) return type_->nameSpace();
    const SType* s = stype();
    return s ? s->Namespace : std::u16string();
}

std::u16string ZLType::ToString() const {
    return type_ ? type_->fullName() : u"ZOKA.SType";
}

const ZLType* boolHandle() {
    static const ZLType* const handle = ZLType::From(*types::scalar(Kind::Bool));
    return handle;
}

}  // namespace zoka
