/*
 * Evaluates the arguments and receivers of call and member nodes, and remembers what those nodes
 * resolved so that later evaluations can skip the lookup. A call site first asks hit() for a cache
 * that matches the evaluated arguments. On a miss, a Fresh supplies an empty cache for the
 * resolution to fill, and its destructor publishes the result to the site. That step also prepares
 * the shortcut form which the site hands out through shortcut().
 */
#include "script/runtime/detail/node_support.h"

#include <algorithm>

#include "core/delegate.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"

namespace zoka {

void evaluateArguments(const ZLS_Expression& node, std::size_t first, ZLS_Content& content,
                       ArgList& args) {
    // The node must have a child list, as it is dereferenced unchecked. Skipped slots close up:
    // children {object, a, empty, b} read from 1 give two entries, so b lands at index 1 and not
    // 2.
    const ExprList& children = *node.listParam();
    for (std::size_t i = first; i < children.size(); ++i)
        if (IZLS_Expression* c = children[i].get())
            args.push(evaluateRequired(*c, content, msg::kWhatArgument));
}

bool noEmptySlot(const ZLS_Expression& node, std::size_t first) {
    const ExprList& children = *node.listParam();
    // With `first` at or past the end the loop does not run, so a call without arguments counts as
    // having no empty slot.
    for (std::size_t i = first; i < children.size(); ++i)
        if (!children[i]) return false;
    return true;
}

ValueRef evaluateObject(const ZLS_Expression& node, ZLS_Content& content) {
    IZLS_Expression& object = requiredChild(node, 0);
    ValueRef r = object.ComputeValue(content);
    // Only a missing record fails here; a record that holds a null value is returned to the
    // caller.
    if (!r)
        throwError(ErrorKind::Exception,
                   std::u16string(msg::kCallOnNull) + object.ToString() + u":" + node.ToString());
    return r;
}

ValueRef invokeHostDelegate(const Delegate& d, Params args) {
    InlineList<Var> values;
    for (const ValueRef& a : args) values.push(a->value);
    Var result = reflect::dynamicInvoke(d, values.view());
    // Read before the result is moved into the record.
    const HostType* t = result.runtimeType();
    return Value::make(t ? ZLType::From(t) : nullptr, std::move(result));
}

IZLS_TypeFunction& surfaceOf(IZLS_Type* type) {
    IZLS_TypeFunction* f = type ? type->function() : nullptr;
    if (!f) throwError(ErrorKind::NullReference);
    return *f;
}

std::u16string keywordOf(const TypeRef& type) {
    return type ? type->keyword() : std::u16string();
}

void throwNoMember(const ZLType* type, Ident name) {
    // Without a type the owner is empty, and the text goes straight on with the dot and the name.
    std::u16string owner = type ? type->ToString() : std::u16string();
    throwError(ErrorKind::MissingMember,
               std::u16string(msg::kNoMember) + owner + u"." + name.text());
}

IZLS_Type& TypeCache::resolve(ZLS_Content& content, const ZLType* handle) {
    IZLS_Environment& env = content.environment();
    IZLS_Type* type = env.GetType(handle);
    // Thrown before anything is kept, so a failed lookup is tried again next time.
    if (!type) throwError(ErrorKind::NullReference);
    // A node that keeps no more holds none: the environment holds the type.
    found_.learn(Found{&env, handle, TypeRef(type)});
    return *type;
}

IZLS_TypeFunction& receiverSurface(ZLS_Content& content, const Value& object, TypeCache& cache) {
    // A record without a type skips the instance check, even if its value holds an instance.
    if (object.type)
        if (SInstance* instance = instanceIn(object.value); instance && instance->type)
            return *instance->type;
    return surfaceOf(&cache.get(content, object.type));
}

bool InlineParams::keep(const MethodInfo& m, bool anyToObject) noexcept {
    // Rejected before any field is written; the arrays have room for two entries, so three
    // parameters would overrun them.
    if (m.params.size() > kMost) return false;
    arity = m.params.size();
    for (std::size_t i = 0; i < arity; ++i) {
        const HostType* p = m.params[i].type;
        const Kind k = p->scalarKind();
        types[i] = p;
        // A type that reports a scalar kind without being that kind's own type is kept as None, so
        // passes() cannot accept it by the kind comparison alone.
        scalars[i] = k != Kind::None && types::scalar(k) == p ? k : Kind::None;
        takesAny[i] = anyToObject && p == &types::object();
    }
    return true;
}

// ---- Call sites ----------------------------------------------------------------------

template <class Handles>
bool CallSite::madeFor(const Resolved& r, const ZLS_Content& content,
                       const IZLS_TypeFunction& surface, const ZLType* receiver, Handles args) {
    // The count is compared first, which keeps the indexing below within argTypes: a site resolved
    // for two arguments rejects a call with one here.
    if (&content.environment() != r.env || &surface != r.surface || receiver != r.receiver ||
        args.size() != r.argTypes.size())
        return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args.handle(i) != r.argTypes[i]) return false;
    return true;
}

namespace {

struct RecordHandles {
    Params records;
    std::size_t size() const noexcept { return records.size(); }
    const ZLType* handle(std::size_t i) const noexcept { return records[i]->type; }
};

}  // namespace

MethodCache* CallSite::hit(const ZLS_Content& content, const IZLS_TypeFunction& surface,
                           const ZLType* receiver, Params args) const {
    const Resolved* r = resolved_.place();
    // A failed or unfilled cache is a miss even for identical arguments.
    if (!r || r->cache.cachefail || !r->cache.info) return nullptr;
    return madeFor(*r, content, surface, receiver, RecordHandles{args}) ? &r->cache : nullptr;
}

CallSite::Fresh::Fresh(CallSite& site, const ZLS_Content& content, const IZLS_TypeFunction& surface,
                       const ZLType* receiver, Params args)
    : site_(site), resolved_(std::make_unique<Resolved>()) {
    resolved_->env = &content.environment();
    resolved_->surface = &surface;
    resolved_->receiver = receiver;
    resolved_->argTypes.reserve(args.size());
    for (const ValueRef& a : args) resolved_->argTypes.push_back(a->type);
    // The function guess of the last published resolution is carried over, so a miss does not lose
    // it.
    if (const MethodCache* last = site.cache())
        resolved_->cache.scriptFunction = last->scriptFunction;
}

CallSite::Fresh::~Fresh() {
    Resolved& r = *resolved_;
    // Nothing was resolved, for instance because resolution threw, so the site's earlier result is
    // not replaced.
    if (!r.cache.info && !r.cache.cachefail) return;
    HostFast& fast = r.fast;
    // keep() comes last because it writes to the fast form. Together with the equal counts it
    // bounds the copy into argHandles to two entries. If a test fails, fast.shortcut stays null
    // and shortcut() reports none, while the cache itself is still published.
    if (const MethodInfo* m = r.cache.info;
        m && m->shortcut && !r.cache.cachefail && !r.cache.slow && r.cache.resolvedFor &&
        r.argTypes.size() == m->params.size() && fast.params.keep(*m, true)) {
        fast.env = r.env;
        fast.handle = r.receiver;
        fast.type = r.cache.resolvedFor;
        fast.shortcut = m->shortcut;
        // The handle kept with the method, as a call through the cache takes it.
        fast.result = r.cache.resultType && r.cache.resultType->type() == m->returnType
                          ? r.cache.resultType
                          : ZLType::From(*m->returnType);
        fast.byHandles = true;
        std::copy(r.argTypes.begin(), r.argTypes.end(), fast.argHandles);
    }
    // Must stay the last step, since a published resolution can be read by other threads.
    site_.resolved_.learn(std::move(resolved_));
}

MethodCache* CallSite::Fresh::cache() noexcept {
    return &resolved_->cache;
}

}  // namespace zoka
