#include "script/runtime/reg_helper_type_function.h"

#include "core/binder.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/content.h"
#include "script/runtime/detail/node_support.h"
#include "script/runtime/messages.h"
#include "script/runtime/stype.h"

namespace zoka {

// The lists every call operation makes of its argument records. A script
// instance stands as the host object type.
struct RegHelper_TypeFunction::CallArgs {
    explicit CallArgs(Params params) : records(params) {
        values.reserve(params.size());
        types.reserve(params.size());
        for (const ValueRef& p : params) {
            values.push_back(p->value);
            const HostType* t = hostTypeOf(p->type);
            if (!t && p->type) t = &types::object();
            types.push_back(t);
            hasNull = hasNull || !p->type;
        }
    }

    Params records;
    std::vector<Var> values;
    // The host type of each record's handle; none for a null argument.
    std::vector<const HostType*> types;
    bool hasNull = false;
};

// What a resolution found: a method (and whether the slow search found it,
// so that calls through the cache convert), or the record of a call that a
// base type's own surface made as a whole.
struct RegHelper_TypeFunction::Resolution {
    const MethodInfo* method = nullptr;
    bool slow = false;
    bool called = false;
    ValueRef result;
};

namespace {

IZLS_Type& typeOf(ZLS_Content& content, const ZLType* handle) {
    IZLS_Type* t = content.environment().GetType(handle);
    if (!t) throwError(ErrorKind::NullReference);
    return *t;
}

IZLS_TypeFunction& surfaceFor(ZLS_Content& content, const HostType& type) {
    IZLS_TypeFunction* f = typeOf(content, ZLType::From(type)).function();
    if (!f) throwError(ErrorKind::NullReference);
    return *f;
}

// `value` converted to `target` by the type of `from`, the handle of the
// record it came from. A record without handle belongs to the null type,
// whose conversion gives none for every target.
Var convertFrom(ZLS_Content& content, const ZLType* from, const Var& value,
                const HostType& target) {
    if (!from) return {};
    return typeOf(content, from).ConvertTo(content, value, ZLType::From(target));
}

// Member and indexer writes look the source type up by the value's own
// run-time type, and leave a value of the target type (or none) alone: this
// gives `value` itself then, without a copy (which would count an object up
// and down again), or else `converted` holding the result.
const Var& passedByValue(ZLS_Content& content, const Var& value, const HostType& target,
                         Var& converted) {
    const HostType* runtime = value.runtimeType();
    if (!runtime || runtime == &target) return value;
    return converted = convertFrom(content, ZLType::From(*runtime), value, target);
}

Var convertByValue(ZLS_Content& content, const Var& value, const HostType& target) {
    Var converted;
    return passedByValue(content, value, target, converted);
}

// An indexer's key or value as passedByValue gives it; one that does not
// convert (a long the int key cannot hold) fails as the invoker fails on a
// bad argument, instead of reaching the indexer as none, which it would
// read as a zero.
const Var& passedToIndexer(ZLS_Content& content, const Var& value, const HostType& target,
                           Var& converted) {
    const Var& passed = passedByValue(content, value, target, converted);
    if (passed.isNone() && !value.isNone()) throwCannotConvert(value, target);
    return passed;
}

// An argument as a call through a cache passes it: unchanged when the
// parameter has the type of the argument's handle, else converted by it.
Var passedValue(ZLS_Content& content, const HostType& target, const Value& arg) {
    if (&target == hostTypeOf(arg.type)) return arg.value;
    return convertFrom(content, arg.type, arg.value, target);
}

// The exact lookup: the overload whose parameters take the argument types as
// they are, else the one whose params array takes them element by element.
const MethodInfo* exactMethod(const HostType& type, std::u16string_view name,
                              std::span<const HostType* const> types) {
    if (const MethodInfo* m = reflect::findMethod(type, name, types)) return m;
    return reflect::findExpandedMethod(type, name, types);
}

// The value a missing argument takes. A parameter without default fails as
// the platform's invocation fails on its no-default marker, instead of
// passing an invented zero.
const Var& defaultOf(const ParamInfo& p) {
    if (!p.optional) throwArgumentError(ErrorKind::Argument, msg::kMissingDefault, u"parameters");
    return p.defaultValue;
}

ValueRef recordOf(const HostType& type, Var value) {
    return Value::make(ZLType::From(type), std::move(value));
}

// An instance member reached through a null reference fails as C# fails
// there, rather than as the reflection call fails on a missing target.
void requireReceiver(const Var& object_this, const MethodInfo& m) {
    if (object_this.isNone() && !m.isStatic) throwError(ErrorKind::NullReference);
}

bool isGenericName(std::u16string_view name) {
    return !name.empty() && name.back() == u'>';
}

// The name as written without its type keywords.
std::u16string_view plainName(std::u16string_view name) {
    return name.substr(0, name.find(u'<'));
}

std::u16string prefixed(std::u16string_view prefix, std::u16string_view name) {
    std::u16string s(prefix);
    s += name;
    return s;
}

void remember(MethodCache* cache, const MethodInfo& m, bool slow, const HostType& type,
              std::u16string_view function) {
    if (!cache) return;
    cache->info = &m;
    cache->slow = slow;
    cache->resolvedFor = &type;
    cache->function.assign(function);
    cache->resultType = ZLType::From(*m.returnType);
}

// ---- The text of a failed call -------------------------------------------------------

std::u16string signatureText(const MethodInfo& m) {
    std::u16string s(m.isStatic ? msg::kStaticCandidate : std::u16string_view());
    s += m.name;
    if (m.genericArity > 0) s += u"`" + formatInteger(m.genericArity);
    s += u"(";
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        if (i) s += u", ";
        if (m.params[i].isParamArray) s += u"params ";
        s += m.params[i].type->fullName();
        if (m.params[i].optional) s += u" = " + reflect::textOf(m.params[i].defaultValue)->text();
    }
    return s + u")";
}

std::u16string argumentText(const Value& arg) {
    if (!arg.type) return std::u16string(msg::kNullArgument);
    return arg.type->type() ? arg.type->ToString() : arg.type->Name();
}

// Every method a call of `name` could have meant: the type's own and
// inherited ones, the statics of its bases for a static call, the methods of
// its interfaces for a member call.
std::vector<const MethodInfo*> candidatesOf(const HostType& type, std::u16string_view name,
                                            bool bStatic) {
    std::vector<const MethodInfo*> found;
    for (const MethodInfo* m : type.methods())
        if (m->name == name) found.push_back(m);
    if (bStatic) {
        for (const HostType* b = type.base(); b; b = b->base())
            for (const MethodInfo& m : b->ownMethods())
                if (m.isStatic && m.name == name) found.push_back(&m);
    } else {
        for (const HostType* i : type.interfaces())
            for (const MethodInfo& m : i->ownMethods())
                if (m.name == name) found.push_back(&m);
    }
    return found;
}

// ---- The generic lookup --------------------------------------------------------------

// Whether each parameter that is neither a type parameter nor a generic type
// has exactly the host type of its argument's handle.
bool fitsGeneric(const MethodInfo& m, Params params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const HostType* p = m.params[i].type;
        if (p->isGenericParameter() || p->genericDefinition() || p->isGenericDefinition()) continue;
        if (p != hostTypeOf(params[i]->type)) return false;
    }
    return true;
}

// The handles of the type keywords between the first "<" and the final ">",
// split at every "," and used as cut.
std::vector<const ZLType*> typeArguments(ZLS_Content& content, std::u16string_view func) {
    const std::size_t open = func.find(u'<');
    std::u16string_view list = func.substr(open + 1, func.size() - open - 2);
    std::vector<const ZLType*> handles;
    for (;;) {
        const std::size_t comma = list.find(u',');
        std::u16string_view keyword = list.substr(0, comma);
        IZLS_Type* t = content.environment().GetTypeByKeyword(keyword);
        if (!t || !t->type())
            throwError(ErrorKind::Argument,
                       std::u16string(msg::kNotAType) + std::u16string(keyword));
        handles.push_back(t->type());
        if (comma == std::u16string_view::npos) return handles;
        list.remove_prefix(comma + 1);
    }
}

// ---- The slow search -----------------------------------------------------------------

// Whether argument i, of type `type` (none for a null argument), passes as
// `target`; `value` then holds it converted.
bool passes(ZLS_Content& content, const HostType& target, const HostType* type, Var& value) {
    if (&target == type || (!type && !target.isValueType())) return true;
    // A null argument's conversion gives none, which rejects the candidate.
    if (!type) return false;
    try {
        value = convertFrom(content, ZLType::From(*type), value, target);
    } catch (const HostError&) {
        return false;
    }
    return !value.isNone();
}

// Whether `m` takes the arguments after conversion; `working` then holds the
// converted values and the appended defaults.
bool takesAsDeclared(ZLS_Content& content, const MethodInfo& m,
                     std::span<const HostType* const> types, std::vector<Var>& working) {
    if (m.params.size() < types.size()) return false;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const ParamInfo& p = m.params[i];
        if (i < types.size()) {
            if (!passes(content, *p.type, types[i], working[i])) return false;
        } else if (p.optional) {
            working.push_back(p.defaultValue);
        } else {
            return false;
        }
    }
    return true;
}

// Whether `m`'s params array takes the arguments past its other parameters
// one element each, after conversion to the element type.
bool takesAsElements(ZLS_Content& content, const MethodInfo& m,
                     std::span<const HostType* const> types, std::vector<Var>& working) {
    const HostType* element = reflect::paramArrayElement(m);
    const std::size_t fixed = m.params.size() - (element ? 1 : 0);
    if (!element || types.size() < fixed) return false;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (!passes(content, i < fixed ? *m.params[i].type : *element, types[i], working[i]))
            return false;
    return true;
}

// The declared parameter list first, then the params array element by
// element, each on a fresh copy of the caller's values.
bool takes(ZLS_Content& content, const MethodInfo& m, std::span<const HostType* const> types,
           const std::vector<Var>& params, std::vector<Var>& working) {
    working = params;
    if (takesAsDeclared(content, m, types, working)) return true;
    working = params;
    return takesAsElements(content, m, types, working);
}

// The arguments of a site the slow search resolved, converted as it
// converted them: to the parameter types, or from a params array's place on
// to its element type when the call fills it element by element; the
// defaults of missing arguments appended. False where the search would not
// take an argument as converted (a long the int parameter cannot hold), so
// that the call resolves afresh as the site's first call did.
bool convertAsResolved(ZLS_Content& content, const MethodInfo& m, Params params,
                       InlineList<Var, 6>& values) {
    const std::vector<ParamInfo>& ps = m.params;
    const HostType* element = reflect::paramArrayElement(m);
    const bool elements = element && reflect::fillsParamArray(m, values.view());
    const std::size_t declared = elements ? ps.size() - 1 : ps.size();
    const std::span<Var> items = values.items();
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i >= declared && !elements) continue;
        const HostType& target = i < declared ? *ps[i].type : *element;
        if (!passes(content, target, hostTypeOf(params[i]->type), items[i])) return false;
    }
    for (std::size_t i = params.size(); i < declared; ++i) values.push(defaultOf(ps[i]));
    return true;
}

// Whether an argument of type `type` (none for a null) that `param` does not
// take fails the call as the invoker fails on a bad argument: an int that a
// narrow integer parameter cannot hold, or a null for a value type.
bool failsAsArgument(const HostType& param, const HostType* type) {
    if (!type) return true;
    return type->scalarKind() == Kind::Int32 && isIntegralKind(param.scalarKind()) &&
           !param.isEnum();
}

// The constructor that takes the arguments after conversion (an int that a
// narrow integer parameter holds passes as it); `values` then holds them
// converted. An argument that fails as an argument (above) fails the call,
// rather than falling back to the parameterless constructor; any other
// mismatch finds none.
const MethodInfo* convertingConstructor(ZLS_Content& content, const HostType& type,
                                        std::span<const HostType* const> types,
                                        std::vector<Var>& values) {
    std::vector<Var> working;
    for (const MethodInfo& c : type.constructors())
        if (takes(content, c, types, values, working)) {
            values = std::move(working);
            return &c;
        }
    for (const MethodInfo& c : type.constructors()) {
        if (c.params.size() != types.size()) continue;
        std::optional<std::size_t> unfit;
        for (std::size_t i = 0; i < types.size(); ++i) {
            Var passed = values[i];
            if (passes(content, *c.params[i].type, types[i], passed)) continue;
            if (!failsAsArgument(*c.params[i].type, types[i])) break;
            if (!unfit) unfit = i;
        }
        if (unfit) throwCannotConvert(values[*unfit], *c.params[*unfit].type);
    }
    return nullptr;
}

}  // namespace

RegHelper_TypeFunction::RegHelper_TypeFunction(const HostType& type) : type_(&type) {}

RegHelper_TypeFunction::~RegHelper_TypeFunction() = default;

// ---- Constructors ----------------------------------------------------------------------

ValueRef RegHelper_TypeFunction::New(ZLS_Content& content, Params params) {
    CallArgs args(params);
    // As for methods, a call with a null argument skips the exact lookup (which
    // refuses a type it does not know) for the converting one, where a null
    // passes to any reference parameter.
    const MethodInfo* ctor = args.hasNull ? nullptr : reflect::findConstructor(*type_, args.types);
    if (!ctor && !params.empty())
        ctor = convertingConstructor(content, *type_, args.types, args.values);
    Var made = ctor ? reflect::invoke(*ctor, Var(), args.values) : reflect::createInstance(*type_);
    return recordOf(*type_, std::move(made));
}

// ---- Static calls ----------------------------------------------------------------------

ValueRef RegHelper_TypeFunction::StaticCall(ZLS_Content& environment, std::u16string_view function,
                                            Params params, MethodCache* cache) {
    CallArgs args(params);
    Resolution r = resolveStatic(environment, function, args, cache);
    if (r.called) {
        // The base's surface filled the cache; the site belongs to this type.
        if (cache) {
            cache->resolvedFor = type_;
            cache->function.assign(function);
        }
        return std::move(r.result);
    }
    if (!r.method) throwMissing(function, true, args);
    remember(cache, *r.method, r.slow, *type_, function);
    return recordOf(*r.method->returnType, reflect::invokeBound(*r.method, Var(), args.values));
}

RegHelper_TypeFunction::Resolution RegHelper_TypeFunction::resolveStatic(
    ZLS_Content& content, std::u16string_view function, CallArgs& args, MethodCache* cache) {
    Resolution r;
    // 1. The exact lookup, skipped for a call with a null argument.
    if (!args.hasNull) r.method = exactMethod(*type_, function, args.types);
    // 2. A generic method named with its type keywords.
    if (!r.method && isGenericName(function))
        r.method = FindTMethod(content, function, args.records);
    // 3. The base types, nearest first.
    for (const HostType* b = type_->base(); b && !r.method && !r.called; b = b->base())
        r = resolveInBase(content, *b, function, args, cache);
    if (r.method || r.called) return r;
    // 4. The slow search over this type's statics.
    r.method = GetMethodSlow(content, true, function, args.types, args.values);
    r.slow = r.method != nullptr;
    return r;
}

RegHelper_TypeFunction::Resolution RegHelper_TypeFunction::resolveInBase(
    ZLS_Content& content, const HostType& base, std::u16string_view function, CallArgs& args,
    MethodCache* cache) {
    if (!args.hasNull)
        if (const MethodInfo* m = exactMethod(base, function, args.types)) {
            Resolution found;
            found.method = m;
            return found;
        }
    // The base's own surface resolves the whole call. Its failure to find a
    // method is dropped and the walk goes on; but only the resolution is
    // guarded: what the method found raises when invoked reaches the caller.
    try {
        IZLS_TypeFunction& surface = surfaceFor(content, base);
        if (auto* own = dynamic_cast<RegHelper_TypeFunction*>(&surface))
            return own->resolveStatic(content, function, args, cache);
        Resolution called;
        called.result = surface.StaticCall(content, function, args.records, cache);
        called.called = true;
        return called;
    } catch (const HostError&) {
        return {};
    }
}

ValueRef RegHelper_TypeFunction::StaticCallCache(ZLS_Content& environment, Params params,
                                                 MethodCache& cache) {
    if (!cache.info || cache.resolvedFor != type_)
        return StaticCall(environment, cache.function, params, &cache);
    if (ValueRef r = callThroughCache(environment, Var(), params, cache)) return r;
    return StaticCall(environment, cache.function, params, nullptr);
}

// ---- Member calls ----------------------------------------------------------------------

ValueRef RegHelper_TypeFunction::MemberCall(ZLS_Content& environment, const Var& object_this,
                                            std::u16string_view func, Params params,
                                            MethodCache* cache) {
    CallArgs args(params);
    Resolution r = resolveMember(environment, func, args);
    if (!r.method) throwMissing(func, false, args);
    requireReceiver(object_this, *r.method);
    remember(cache, *r.method, r.slow, *type_, func);
    return recordOf(*r.method->returnType,
                    reflect::invokeBound(*r.method, object_this, args.values));
}

RegHelper_TypeFunction::Resolution RegHelper_TypeFunction::resolveMember(
    ZLS_Content& content, std::u16string_view function, CallArgs& args) {
    Resolution r;
    // 1. The exact lookup on the type of the receiver's handle.
    if (!args.hasNull) r.method = exactMethod(*type_, function, args.types);
    if (r.method) return r;
    // 2. A generic method: it is that or nothing. Mismatched arguments are
    // converted, and calls through the cache convert the same way.
    if (isGenericName(function)) {
        r.method = FindTMethod(content, function, args.records);
        if (!r.method) throwMissing(function, false, args);
        const std::size_t n = std::min(r.method->params.size(), args.values.size());
        for (std::size_t i = 0; i < n; ++i)
            args.values[i] = passedValue(content, *r.method->params[i].type, *args.records[i]);
        r.slow = true;
        return r;
    }
    // 3. The interfaces, for methods a class implements without own ones.
    if (!args.hasNull) r.method = findOnInterfaces(function, args);
    if (r.method) return r;
    // 4. The slow search.
    r.method = GetMethodSlow(content, false, function, args.types, args.values);
    r.slow = r.method != nullptr;
    return r;
}

const MethodInfo* RegHelper_TypeFunction::findOnInterfaces(std::u16string_view function,
                                                           const CallArgs& args) const {
    for (const HostType* i : type_->interfaces())
        if (const MethodInfo* m = exactMethod(*i, function, args.types)) return m;
    return nullptr;
}

ValueRef RegHelper_TypeFunction::MemberCallCache(ZLS_Content& environment, const Var& object_this,
                                                 Params params, MethodCache& cache) {
    // A site that meets another type's surface resolves there instead of
    // invoking a method of the type it saw first.
    if (!cache.info || cache.resolvedFor != type_)
        return MemberCall(environment, object_this, cache.function, params, &cache);
    requireReceiver(object_this, *cache.info);
    if (ValueRef r = callThroughCache(environment, object_this, params, cache)) return r;
    return MemberCall(environment, object_this, cache.function, params, nullptr);
}

ValueRef RegHelper_TypeFunction::callThroughCache(ZLS_Content& content, const Var& target,
                                                  Params params, const MethodCache& cache) {
    const MethodInfo& m = *cache.info;
    InlineList<Var, 6> values;
    for (const ValueRef& p : params) values.push(p->value);
    if (cache.slow && !convertAsResolved(content, m, params, values)) return nullptr;
    // The handle kept with the method, unless the method is not the one it was kept for.
    const ZLType* result = cache.resultType && cache.resultType->type() == m.returnType
                               ? cache.resultType
                               : ZLType::From(*m.returnType);
    return Value::make(result, reflect::invokeBound(m, target, values.view()));
}

bool RegHelper_TypeFunction::hasMemberCall(std::u16string_view func) {
    // Any method of that name, overloaded or not: an overloaded name is there.
    for (const MethodInfo* m : type_->methods())
        if (m->name == func) return true;
    return false;
}

void RegHelper_TypeFunction::throwMissing(std::u16string_view function, bool bStatic,
                                          const CallArgs& args) const {
    std::u16string text(msg::kFunctionMissing);
    text += type_->fullName() + u"." + std::u16string(function);
    const std::vector<const MethodInfo*> candidates =
        candidatesOf(*type_, plainName(function), bStatic);
    if (!candidates.empty()) {
        text += msg::kCandidates;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (i) text += msg::kCandidateSeparator;
            text += signatureText(*candidates[i]);
        }
        text += msg::kArgumentsGiven;
        for (std::size_t i = 0; i < args.records.size(); ++i) {
            if (i) text += u", ";
            text += argumentText(*args.records[i]);
        }
        text += u")";
    }
    throwError(ErrorKind::Exception, text);
}

// ---- Generic methods -------------------------------------------------------------------

const MethodInfo* RegHelper_TypeFunction::FindTMethod(ZLS_Content& content,
                                                      std::u16string_view func, Params params) {
    if (!isGenericName(func) || func.find(u'<') == std::u16string_view::npos) return nullptr;
    const std::u16string_view name = plainName(func);
    const std::vector<const ZLType*> handles = typeArguments(content, func);
    // The key: name, argument count, the arguments' type texts, the type
    // arguments' texts.
    std::u16string key(name);
    key += u"_" + formatInteger(static_cast<std::int64_t>(params.size())) + u":";
    for (const ValueRef& p : params) {
        if (!p->type)
            throwError(ErrorKind::Argument,
                       std::u16string(msg::kUntypedGenericArgument) + std::u16string(func));
        key += p->type->ToString();
    }
    for (const ZLType* h : handles) key += h->ToString();
    if (auto it = cacheT.find(key); it != cacheT.end()) return it->second;

    for (const MethodInfo* m : type_->methods()) {
        if (m->name != name || !m->isGenericDefinition() || m->params.size() != params.size() ||
            !fitsGeneric(*m, params))
            continue;
        std::vector<const HostType*> typeArgs;
        for (const ZLType* h : handles) typeArgs.push_back(h->type());
        // A script class has no host type: making the method refuses it.
        const MethodInfo& concrete = reflect::makeGenericMethod(*m, typeArgs);
        cacheT.emplace(std::move(key), &concrete);
        return &concrete;
    }
    return nullptr;
}

// ---- The slow search -------------------------------------------------------------------

const MethodInfo* RegHelper_TypeFunction::GetMethodSlow(ZLS_Content& content, bool bStatic,
                                                        std::u16string_view funcname,
                                                        std::span<const HostType* const> types,
                                                        std::vector<Var>& params) {
    if (!slowCache) {
        slowCache.emplace();
        for (const MethodInfo* m : type_->methods())
            (*slowCache)[prefixed(m->isStatic ? u"s=" : u"", m->name)].push_back(m);
    }
    auto it = slowCache->find(bStatic ? prefixed(u"s=", funcname) : std::u16string(funcname));
    if (it == slowCache->end()) return nullptr;
    const std::vector<const MethodInfo*>& candidates = it->second;
    std::vector<Var> working;
    for (const MethodInfo* m : candidates) {
        if (!takes(content, *m, types, params, working)) continue;
        params = std::move(working);
        return m;
    }
    // A name with one method is called with the arguments as they are.
    return candidates.size() == 1 ? candidates.front() : nullptr;
}

// ---- Fields, properties and events -----------------------------------------------------

const RegHelper_TypeFunction::MemberValueCache& RegHelper_TypeFunction::readLookup(
    std::u16string_view name) {
    if (auto it = memberValuegetCaches.find(name); it != memberValuegetCaches.end())
        return it->second;
    MemberValueCache c;
    if ((c.finfo = reflect::findField(*type_, name)))
        c.type = MemberValueCache::kField;
    else if ((c.minfo = reflect::findMethod(*type_, prefixed(u"get_", name))))
        c.type = MemberValueCache::kProperty;
    else if ((c.einfo = reflect::findEvent(*type_, name)))
        c.type = MemberValueCache::kEvent;
    return memberValuegetCaches.emplace(std::u16string(name), c).first->second;
}

const RegHelper_TypeFunction::MemberValueCache& RegHelper_TypeFunction::writeLookup(
    std::u16string_view name) {
    if (auto it = memberValuesetCaches.find(name); it != memberValuesetCaches.end())
        return it->second;
    MemberValueCache c;
    if ((c.finfo = reflect::findField(*type_, name)))
        c.type = MemberValueCache::kField;
    else if ((c.minfo = reflect::findMethod(*type_, prefixed(u"set_", name))))
        c.type = MemberValueCache::kProperty;
    else if (reflect::findEvent(*type_, name))
        c.type = MemberValueCache::kEvent;
    return memberValuesetCaches.emplace(std::u16string(name), c).first->second;
}

namespace {

using MemberValueCache = RegHelper_TypeFunction::MemberValueCache;

// As for methods: a field, property or event of an instance.
void requireReceiver(const Var& object_this, const MemberValueCache& c) {
    if (!object_this.isNone()) return;
    const bool instance = (c.finfo && !c.finfo->isStatic) || (c.minfo && !c.minfo->isStatic) ||
                          (c.einfo && !c.einfo->isStatic);
    if (instance) throwError(ErrorKind::NullReference);
}

ValueRef readValue(const MemberValueCache& c, const Var& object_this) {
    switch (c.type) {
        case MemberValueCache::kField:
            return recordOf(*c.finfo->type, reflect::getField(*c.finfo, object_this));
        case MemberValueCache::kProperty:
            return recordOf(*c.minfo->returnType, reflect::invoke(*c.minfo, object_this, {}));
        case MemberValueCache::kEvent:
            return recordOf(*c.einfo->handlerType, Var(make<DeleEvent>(object_this, *c.einfo)));
        default:
            return nullptr;
    }
}

bool writeValue(ZLS_Content& environment, const MemberValueCache& c, const Var& object_this,
                const Var& value) {
    switch (c.type) {
        case MemberValueCache::kField:
            reflect::setField(*c.finfo, object_this,
                              convertByValue(environment, value, *c.finfo->type));
            return true;
        case MemberValueCache::kProperty: {
            const std::vector<ParamInfo>& ps = c.minfo->params;
            const Var args[] = {ps.empty() ? value
                                           : convertByValue(environment, value, *ps[0].type)};
            reflect::invoke(*c.minfo, object_this, args);
            return true;
        }
        // The operator has already added or removed the handler.
        case MemberValueCache::kEvent:
            return true;
        default:
            return false;
    }
}

}  // namespace

ValueRef RegHelper_TypeFunction::MemberValueGet(ZLS_Content&, const Var& object_this,
                                                std::u16string_view valuename) {
    const MemberValueCache& c = readLookup(valuename);
    requireReceiver(object_this, c);
    return readValue(c, object_this);
}

bool RegHelper_TypeFunction::MemberValueSet(ZLS_Content& environment, const Var& object_this,
                                            std::u16string_view valuename, const Var& value) {
    const MemberValueCache& c = writeLookup(valuename);
    requireReceiver(object_this, c);
    return writeValue(environment, c, object_this, value);
}

// ---- Static members ----------------------------------------------------------------------

ValueRef RegHelper_TypeFunction::StaticValueGet(ZLS_Content& environment,
                                                std::u16string_view valuename) {
    if (ValueRef r = readValue(readLookup(valuename), Var())) return r;
    const HostType* base = type_->base();
    if (!base) throwError(ErrorKind::NotImplemented);
    return surfaceFor(environment, *base).StaticValueGet(environment, valuename);
}

bool RegHelper_TypeFunction::StaticValueSet(ZLS_Content& environment, std::u16string_view valuename,
                                            const Var& value) {
    if (writeValue(environment, writeLookup(valuename), Var(), value)) return true;
    const HostType* base = type_->base();
    if (!base) throwError(ErrorKind::NotImplemented);
    surfaceFor(environment, *base).StaticValueSet(environment, valuename, value);
    return true;
}

// ---- Indexers ----------------------------------------------------------------------------

void RegHelper_TypeFunction::settleIndexGet() {
    if (indexGetCache) return;
    const MethodInfo* m = reflect::findMethod(*type_, u"get_Item");
    const HostType* result = m ? m->returnType : nullptr;
    if (!m) {
        // The array form.
        const HostType* index[] = {types::scalar(Kind::Int32)};
        m = reflect::findMethod(*type_, u"GetValue", index);
        result = type_->elementType();
    }
    if (!m || m->params.empty())
        throwError(ErrorKind::NullReference, std::u16string(msg::kNoIndexer) + type_->fullName());
    indexGetCacheType = result ? result : &types::object();
    indexGetCacheHandle = ZLType::From(*indexGetCacheType);
    indexGetCachetypeindex = m->params[0].type;
    indexGetCache = m;
}

void RegHelper_TypeFunction::settleIndexSet() {
    if (indexSetCache) return;
    const MethodInfo* m = reflect::findMethod(*type_, u"set_Item");
    bool keyFirst = true;
    if (!m) {
        const HostType* valueAndIndex[] = {&types::object(), types::scalar(Kind::Int32)};
        m = reflect::findMethod(*type_, u"SetValue", valueAndIndex);
        keyFirst = false;
    }
    if (!m || m->params.size() < 2)
        throwError(ErrorKind::NullReference, std::u16string(msg::kNoIndexer) + type_->fullName());
    indexSetCachetype1 = m->params[0].type;
    indexSetCachetype2 = m->params[1].type;
    indexSetCachekeyfirst = keyFirst;
    indexSetCache = m;
}

const MethodInfo& RegHelper_TypeFunction::indexGetter(const ZLType*& result) {
    settleIndexGet();
    result = indexGetCacheHandle;
    return *indexGetCache;
}

const MethodInfo& RegHelper_TypeFunction::indexSetter(bool& keyFirst) {
    settleIndexSet();
    keyFirst = indexSetCachekeyfirst;
    return *indexSetCache;
}

const MethodInfo* RegHelper_TypeFunction::propertyGetter(std::u16string_view name,
                                                         const ZLType*& result) {
    const MemberValueCache& c = readLookup(name);
    if (c.type != MemberValueCache::kProperty) return nullptr;
    result = ZLType::From(*c.minfo->returnType);
    return c.minfo;
}

ValueRef RegHelper_TypeFunction::IndexGet(ZLS_Content& environment, const Var& object_this,
                                          const Var& key) {
    if (object_this.isNone()) throwError(ErrorKind::NullReference);
    settleIndexGet();
    Var converted;
    const Var& passed = passedToIndexer(environment, key, *indexGetCachetypeindex, converted);
    return Value::make(indexGetCacheHandle,
                       reflect::invoke(*indexGetCache, object_this, std::span(&passed, 1)));
}

void RegHelper_TypeFunction::IndexSet(ZLS_Content& environment, const Var& object_this,
                                      const Var& key, const Var& value) {
    if (object_this.isNone()) throwError(ErrorKind::NullReference);
    settleIndexSet();
    // The array form takes (value, index).
    const Var& first = indexSetCachekeyfirst ? key : value;
    const Var& second = indexSetCachekeyfirst ? value : key;
    Var converted[2];
    const Var args[] = {passedToIndexer(environment, first, *indexSetCachetype1, converted[0]),
                        passedToIndexer(environment, second, *indexSetCachetype2, converted[1])};
    reflect::invoke(*indexSetCache, object_this, args);
}

// ---- Host delegates as global functions -----------------------------------------------

namespace {

// The method a delegate calls: its last entry's host method, or, behind a
// script callable, the delegate type's own "Invoke".
const MethodInfo& methodOf(const Delegate& d) {
    if (!d.entries().empty() && d.entries().back().method) return *d.entries().back().method;
    return reflect::delegateSignature(d.hostType());
}

}  // namespace

RegHelper_Function::RegHelper_Function(Ref<Delegate> d,
                                       std::optional<std::u16string_view> setkeyword)
    : dele(std::move(d)) {
    if (!dele) throwArgumentError(ErrorKind::ArgumentNull, {}, u"dele");
    const MethodInfo& m = methodOf(*dele);
    for (const ParamInfo& p : m.params) {
        paramtype.push_back(p.type);
        defvalues.push_back(p.optional ? std::optional<Var>(p.defaultValue) : std::nullopt);
    }
    returntype = m.returnType;
    keyword_ = setkeyword ? std::u16string(*setkeyword) : m.name;
}

ValueRef RegHelper_Function::Call(ZLS_Content& content, Params param) {
    InlineList<Var, 6> values;
    for (std::size_t i = 0; i < paramtype.size(); ++i) {
        if (i < param.size()) {
            const Value& arg = *param[i];
            values.push(paramtype[i] == hostTypeOf(arg.type)
                            ? arg.value
                            : convertFrom(content, arg.type, arg.value, *paramtype[i]));
        } else if (defvalues[i]) {
            values.push(*defvalues[i]);
        } else {
            throwArgumentError(ErrorKind::Argument, msg::kMissingDefault, u"parameters");
        }
    }
    return recordOf(*returntype, reflect::dynamicInvoke(*dele, values.view()));
}

void RegHelper_Function::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(dele));
    for (const std::optional<Var>& d : defvalues)
        if (d && d->isObject()) v.visit(d->ref());
}

}  // namespace zoka
