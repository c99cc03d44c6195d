// An indexer read's in-place reads (nodes_call.h). They sit apart from the
// call nodes, whose inlining moves with the size of their file.

#include "script/runtime/nodes_call.h"

namespace zoka {

template <class Answer>
inline bool ZLS_Expression_IndexFind::readArmed(ZLS_Content& content, Answer&& answer) {
    const HostShortcut::Armed armed = get_.arm();
    if (!armed || children_.size() < 2) return false;
    IZLS_Expression* objectChild = children_[0].get();
    IZLS_Expression* keyChild = children_[1].get();
    const ZLType* objectType = nullptr;
    const ZLType* keyType = nullptr;
    const Var* object = nullptr;
    const Var* key = nullptr;
    Var objectScratch, keyScratch;
    return objectChild && keyChild &&
           object_.peek(*objectChild, content, objectType, object, objectScratch) &&
           key_.peek(*keyChild, content, keyType, key, keyScratch) &&
           answer(armed, objectType, *object, *key);
}

bool ZLS_Expression_IndexFind::ReadInPlace(ZLS_Content& content, const ZLType*& type,
                                           Var& out) try {
    return readArmed(content, [&](const HostShortcut::Armed& armed, const ZLType* objectType,
                                  const Var& object, const Var& key) {
        return armed.read(content, objectType, object, key, type, out);
    });
} catch (...) {
    unwound(content);
    throw;
}

namespace {

// The read's integer answer through `armed`: the member's integer form, else
// the shortcut's answer where it is an int or a long of its own handle.
bool integerAnswer(const HostShortcut::Armed& armed, ZLS_Content& content, const ZLType* objectType,
                   const Var& object, const Var& key, std::int64_t& value, bool& wide) {
    const ZLType* type = nullptr;
    if (armed.readInteger(content, objectType, object, key, type, value, wide))
        return type == (wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle());
    Var out;
    return armed.read(content, objectType, object, key, type, out) &&
           integerOf(type, out, value, wide);
}

}  // namespace

bool ZLS_Expression_IndexFind::ReadInteger(ZLS_Content& content, std::int64_t& value,
                                           bool& wide) try {
    return readArmed(content, [&](const HostShortcut::Armed& armed, const ZLType* objectType,
                                  const Var& object, const Var& key) {
        return integerAnswer(armed, content, objectType, object, key, value, wide);
    });
} catch (...) {
    unwound(content);
    throw;
}

bool ZLS_Expression_IndexFind::ReadIntegerOf(ZLS_Content& content, const Value& object,
                                             const Value& key, std::int64_t& value,
                                             bool& wide) try {
    const HostShortcut::Armed armed = get_.arm();
    return armed &&
           integerAnswer(armed, content, object.type, object.value, key.value, value, wide);
} catch (...) {
    unwound(content);
    throw;
}

const HostFast* ZLS_Expression_IndexFind::IntegerReader(const ZLS_Content& content) const noexcept {
    const HostShortcut::Armed armed = get_.arm();
    return armed.integerMember(content, 1);
}

}  // namespace zoka
