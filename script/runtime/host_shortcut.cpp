/*
 * Runs a host method directly when a call site's cached facts still fit, and records such facts
 * for indexer and property sites. The two callThroughShortcut overloads return none on any
 * mismatch, which leaves the call to the general path. The three learn methods share one course:
 * relearnFor checks whether the kind of object is new to the site and opens an entry, the surface
 * names the member, and keep fills and publishes the entry.
 */
#include "script/runtime/host_shortcut.h"

#include "script/runtime/reg_helper_type_function.h"

namespace zoka {

ValueRef callThroughShortcut(const MethodCache& cache, const Value& object, Params args) {
    constexpr std::size_t kMost = 4;
    // Values are gathered in a fixed array on the stack, so a call with five arguments returns
    // none before anything is written.
    if (args.size() > kMost) return nullptr;
    const Var* values[kMost];
    for (std::size_t i = 0; i < args.size(); ++i) values[i] = &args[i]->value;
    return callThroughShortcut(cache, object.value, std::span(values, args.size()));
}

ValueRef callThroughShortcut(const MethodCache& cache, const Var& object,
                             std::span<const Var* const> args) {
    const MethodInfo& m = *cache.info;
    if (args.size() != m.params.size()) return nullptr;
    const Object* o = object.object();
    // Descriptors are compared by address, so an object of a type derived from the resolved one is
    // turned away.
    if (!o || &o->hostType() != cache.resolvedFor) return nullptr;
    // The invoker passes any non-null argument to an object parameter as it
    // is, and the site's cache matched every argument's handle.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Var& v = *args[i];
        const HostType& p = *m.params[i].type;
        // A string given to an object parameter gets past this test; a null gets past it for no
        // parameter.
        if (!passesAsItIs(p, v) && (v.isNone() || &p != &types::object())) return nullptr;
    }
    Var result;
    if (!m.shortcut(object, args, result)) return nullptr;
    // The handle kept with the method, as a call through the cache takes it.
    const ZLType* handle = cache.resultType && cache.resultType->type() == m.returnType
                               ? cache.resultType
                               : ZLType::From(*m.returnType);
    return Value::make(handle, std::move(result));
}

std::unique_ptr<HostShortcut::Learnt> HostShortcut::relearnFor(const ZLS_Content& content,
                                                               const Value& object,
                                                               IZLS_TypeFunction& surface,
                                                               RegHelper_TypeFunction*& host) {
    const Object* o = object.value.object();
    const IZLS_Environment* env = &content.environment();
    if (!o) return nullptr;
    // None here means there is nothing to learn. An entry kept without a shortcut matches too, so
    // a member that has none is not resolved again on each access.
    if (const Learnt* l = learnt_.place();
        l && env == l->fast.env && object.type == l->fast.handle && &o->hostType() == l->fast.type)
        return nullptr;
    auto fresh = std::make_unique<Learnt>();
    fresh->fast.env = env;
    fresh->fast.handle = object.type;
    fresh->fast.type = &o->hostType();
    host = dynamic_cast<RegHelper_TypeFunction*>(&surface);
    // Only the host surface is dropped: the entry still goes back to the caller, so the site
    // remembers this kind as having no shortcut.
    if (host && &host->type() != fresh->fast.type) host = nullptr;
    return fresh;
}

void HostShortcut::keep(std::unique_ptr<Learnt> fresh, const MethodInfo* member,
                        const ZLType* result) {
    // A member taking more than a site gives never answers: it keeps none.
    if (member && !fresh->fast.params.keep(*member, false)) member = nullptr;
    fresh->member = member;
    fresh->fast.shortcut = member ? member->shortcut : nullptr;
    if (member) fresh->fast.keepInteger(*member);
    fresh->fast.result = result;
    // Publishing comes last because other threads may read the entry from here on.
    learnt_.learn(std::move(fresh));
}

void HostShortcut::learnIndexGet(const ZLS_Content& content, const Value& object,
                                 IZLS_TypeFunction& surface) {
    RegHelper_TypeFunction* host = nullptr;
    std::unique_ptr<Learnt> fresh = relearnFor(content, object, surface, host);
    if (!fresh) return;
    const ZLType* result = nullptr;
    const MethodInfo* m = host ? &host->indexGetter(result) : nullptr;
    keep(std::move(fresh), m, result);
}

void HostShortcut::learnIndexSet(const ZLS_Content& content, const Value& object,
                                 IZLS_TypeFunction& surface) {
    RegHelper_TypeFunction* host = nullptr;
    std::unique_ptr<Learnt> fresh = relearnFor(content, object, surface, host);
    if (!fresh) return;
    bool keyFirst = true;
    // keep gets no result handle below, since a write yields no value.
    const MethodInfo* m = host ? &host->indexSetter(keyFirst) : nullptr;
    // The array form takes (value, index): its sites keep none.
    keep(std::move(fresh), keyFirst ? m : nullptr, nullptr);
}

void HostShortcut::learnPropertyGet(const ZLS_Content& content, const Value& object,
                                    IZLS_TypeFunction& surface, std::u16string_view name) {
    RegHelper_TypeFunction* host = nullptr;
    std::unique_ptr<Learnt> fresh = relearnFor(content, object, surface, host);
    if (!fresh) return;
    const ZLType* result = nullptr;
    const MethodInfo* m = host ? host->propertyGetter(name, result) : nullptr;
    keep(std::move(fresh), m, result);
}

}  // namespace zoka
