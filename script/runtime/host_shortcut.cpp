#include "script/runtime/host_shortcut.h"

#include "script/runtime/reg_helper_type_function.h"

namespace zoka {

ValueRef callThroughShortcut(const MethodCache& cache, const Value& object, Params args) {
    const MethodInfo& m = *cache.info;
    if (args.size() != m.params.size()) return nullptr;
    const Object* o = object.value.object();
    if (!o || &o->hostType() != cache.resolvedFor) return nullptr;
    // The invoker passes any non-null argument to an object parameter as it
    // is, and the site's cache matched every argument's handle.
    constexpr std::size_t kMost = 4;
    if (args.size() > kMost) return nullptr;
    const Var* values[kMost];
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Var& v = args[i]->value;
        const HostType& p = *m.params[i].type;
        if (!passesAsItIs(p, v) && (v.isNone() || &p != &types::object())) return nullptr;
        values[i] = &v;
    }
    Var result;
    if (!m.shortcut(object.value, std::span(values, args.size()), result)) return nullptr;
    // The handle kept with the method, as a call through the cache takes it.
    const ZLType* handle = cache.resultType && cache.resultType->type() == m.returnType
                               ? cache.resultType
                               : ZLType::From(*m.returnType);
    return Value::make(handle, std::move(result));
}

RegHelper_TypeFunction* HostShortcut::relearnFor(const ZLS_Content& content, const Value& object,
                                                 IZLS_TypeFunction& surface) {
    const Object* o = object.value.object();
    const IZLS_Environment* env = &content.environment();
    if (!o || (env == env_ && object.type == handle_ && &o->hostType() == type_)) return nullptr;
    env_ = env;
    handle_ = object.type;
    type_ = &o->hostType();
    keep(nullptr, nullptr);
    auto* host = dynamic_cast<RegHelper_TypeFunction*>(&surface);
    return host && &host->type() == type_ ? host : nullptr;
}

void HostShortcut::keep(const MethodInfo* member, const ZLType* result) {
    member_ = member;
    shortcut_ = member ? member->shortcut : nullptr;
    result_ = result;
}

void HostShortcut::learnIndexGet(const ZLS_Content& content, const Value& object,
                                 IZLS_TypeFunction& surface) {
    if (RegHelper_TypeFunction* host = relearnFor(content, object, surface)) {
        const ZLType* result = nullptr;
        const MethodInfo& m = host->indexGetter(result);
        keep(&m, result);
    }
}

void HostShortcut::learnIndexSet(const ZLS_Content& content, const Value& object,
                                 IZLS_TypeFunction& surface) {
    if (RegHelper_TypeFunction* host = relearnFor(content, object, surface)) {
        bool keyFirst = true;
        const MethodInfo& m = host->indexSetter(keyFirst);
        // The array form takes (value, index): its sites keep none.
        if (keyFirst) keep(&m, nullptr);
    }
}

void HostShortcut::learnPropertyGet(const ZLS_Content& content, const Value& object,
                                    IZLS_TypeFunction& surface, std::u16string_view name) {
    if (RegHelper_TypeFunction* host = relearnFor(content, object, surface)) {
        const ZLType* result = nullptr;
        const MethodInfo* m = host->propertyGetter(name, result);
        keep(m, result);
    }
}

}  // namespace zoka
