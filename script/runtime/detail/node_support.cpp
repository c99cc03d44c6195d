#include "script/runtime/detail/node_support.h"

#include "core/delegate.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"

namespace zoka {

void evaluateArguments(const ZLS_Expression& node, std::size_t first, ZLS_Content& content,
                       ArgList& args) {
    const ExprList& children = *node.listParam();
    for (std::size_t i = first; i < children.size(); ++i)
        if (IZLS_Expression* c = children[i].get())
            args.push(evaluateRequired(*c, content, msg::kWhatArgument));
}

bool noEmptySlot(const ZLS_Expression& node, std::size_t first) {
    const ExprList& children = *node.listParam();
    for (std::size_t i = first; i < children.size(); ++i)
        if (!children[i]) return false;
    return true;
}

ValueRef evaluateObject(const ZLS_Expression& node, ZLS_Content& content) {
    IZLS_Expression& object = requiredChild(node, 0);
    ValueRef r = object.ComputeValue(content);
    if (!r)
        throwError(ErrorKind::Exception,
                   std::u16string(msg::kCallOnNull) + object.ToString() + u":" + node.ToString());
    return r;
}

ValueRef invokeHostDelegate(const Delegate& d, Params args) {
    InlineList<Var> values;
    for (const ValueRef& a : args) values.push(a->value);
    Var result = reflect::dynamicInvoke(d, values.view());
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
    std::u16string owner = type ? type->ToString() : std::u16string();
    throwError(ErrorKind::MissingMember,
               std::u16string(msg::kNoMember) + owner + u"." + name.text());
}

IZLS_Type& TypeCache::resolve(ZLS_Content& content, const ZLType* handle) {
    IZLS_Environment& env = content.environment();
    type_ = TypeRef(env.GetType(handle));
    if (!type_) throwError(ErrorKind::NullReference);
    env_ = &env;
    handle_ = handle;
    return *type_;
}

IZLS_TypeFunction& receiverSurface(ZLS_Content& content, const Value& object, TypeCache& cache) {
    if (object.type)
        if (SInstance* instance = instanceIn(object.value); instance && instance->type)
            return *instance->type;
    return surfaceOf(&cache.get(content, object.type));
}

// ---- Call sites ----------------------------------------------------------------------

bool CallSite::matches(const ZLS_Content& content, const IZLS_TypeFunction& surface,
                       const ZLType* receiver, Params args) const {
    if (&content.environment() != env_ || &surface != surface_ || receiver != receiver_ ||
        args.size() != argTypes_.size())
        return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i]->type != argTypes_[i]) return false;
    return true;
}

MethodCache* CallSite::hit(const ZLS_Content& content, const IZLS_TypeFunction& surface,
                           const ZLType* receiver, Params args) {
    if (!cache_ || cache_->cachefail || !cache_->info) return nullptr;
    return matches(content, surface, receiver, args) ? &*cache_ : nullptr;
}

MethodCache& CallSite::fresh(const ZLS_Content& content, const IZLS_TypeFunction& surface,
                             const ZLType* receiver, Params args) {
    env_ = &content.environment();
    surface_ = &surface;
    receiver_ = receiver;
    argTypes_.clear();
    for (const ValueRef& a : args) argTypes_.push_back(a->type);
    const LookupHint kept = cache_ ? cache_->scriptFunction : LookupHint();
    cache_.emplace().scriptFunction = kept;
    return *cache_;
}

}  // namespace zoka
