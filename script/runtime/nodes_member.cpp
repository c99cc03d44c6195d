#include "script/runtime/nodes_member.h"

#include <typeinfo>
#include <utility>

#include "core/exception.h"
#include "script/runtime/constants.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"

namespace zoka {
namespace {

std::u16string staticText(std::u16string_view prefix, const TypeRef& type, Ident name) {
    return std::u16string(prefix) + keywordOf(type) + u"." + name.text();
}

std::u16string stepText(std::u16string text, char16_t mathop) {
    return text + u" |" + mathop;
}

// A step of `current` by the right operand (one when there is none), asked
// of the current record's type. The record it yields is the value before a
// step by one, as a postfix operator gives it, and the value after a step by
// a right operand.
class Step {
public:
    Step(ZLS_Content& content, IZLS_Expression* right, char16_t mathop, ValueRef current,
         TypeCache& memberType)
        : current_(std::move(current)), byOne_(!right) {
        ValueRef operand = right ? evaluateRequired(*right, content, msg::kWhatValue) : nullptr;
        IZLS_Type& type = memberType.get(content, current_->type);
        next_ = type.Math2Value(content, mathop, current_->value,
                                operand ? *operand : *Value::One(), nextType_);
    }

    const Var& next() const noexcept { return next_; }
    ValueRef result() && {
        return byOne_ ? std::move(current_) : Value::make(nextType_, std::move(next_));
    }

private:
    ValueRef current_;
    bool byOne_;
    Var next_;
    const ZLType* nextType_ = nullptr;
};

// Leaves `site` marked as a script class's, as the class's own calls leave
// it, so that a call on another type resolves afresh. Once marked it is left
// alone, so the calls that find their function directly do no work here.
// Whether `site` is marked as a script class's still (a linked call leaves
// it as it is).
bool scriptSite(const CallSite& site) {
    const MethodCache* c = site.cache();
    return c && c->cachefail;
}

void markScriptSite(CallSite& site, const ZLS_Content& content, SType& cls, const ZLType* receiver,
                    Params args) {
    if (!scriptSite(site))
        CallSite::Fresh(site, content, cls, receiver, args).cache()->cachefail = true;
}

// Whether the object record keeps its instance for a whole call made on
// it, so that the call may borrow the instance: when the record has one
// holder, the evaluation's own or a variable of the calling content (which
// runs nothing during the call), nothing can change what it holds. A lambda
// or a copy of the content sharing the variable is one holder more.
bool keepsInstance(const Value& object) noexcept {
    return object.useCount() == 1;
}

// The class of the script instance `object` holds, if it holds one, with
// the instance in `receiver`: a script instance's surface is its own class
// (receiverSurface), and a linked call goes to it.
SType* instanceClass(const Value& object, SInstance*& receiver) noexcept {
    receiver = instanceIn(object.value);
    return receiver && object.type ? receiver->type.get() : nullptr;
}

// Whether evaluating `e` only reads: no call, assignment or step in it, so
// no variable or member can change while it runs.
bool onlyReads(const IZLS_Expression& e) {
    if (dynamic_cast<const ZLS_Leaf*>(&e)) return true;
    const std::type_info& t = typeid(e);
    const bool reads =
        t == typeid(ZLS_Expression_GetValue) || t == typeid(ZLS_Expression_MemberFind) ||
        t == typeid(ZLS_Expression_StaticFind) || t == typeid(ZLS_Expression_IndexFind) ||
        t == typeid(ZLS_Expression_Math2Value) || t == typeid(ZLS_Expression_Math2ValueAndOr) ||
        t == typeid(ZLS_Expression_Math2ValueLogic) || t == typeid(ZLS_Expression_Math3Value) ||
        t == typeid(ZLS_Expression_NegativeLogic) || t == typeid(ZLS_Expression_NegativeValue) ||
        t == typeid(ZLS_Expression_TypeCheck) || t == typeid(ZLS_Expression_TypeConvert);
    if (!reads) return false;
    if (const ExprList* children = e.listParam())
        for (const ExprRef& c : *children)
            if (c && !onlyReads(*c)) return false;
    return true;
}

// The object of a member call as it was read before the arguments ran. An
// argument that assigns (`p.f(p = q)`) may change what the object
// expression read; the call goes to the object read first, as C# calls it.
// An object that is still the same one is called where it stands, so a
// method that changes a value in place changes the variable's.
class ReadObject {
public:
    ReadObject(const Value& read, bool argumentsMayAssign) : read_(&read) {
        if (argumentsMayAssign) {
            kept_ = read.value;
            type_ = read.type;
            keeping_ = true;
        }
    }
    // The object to call, once the arguments ran.
    const Value& afterArguments() {
        if (keeping_ && (kept_.kind() != read_->value.kind() || !kept_.isObject() ||
                         kept_.object() != read_->value.object())) {
            copy_ = Value::make(type_, std::move(kept_));
            read_ = copy_.get();
            keeping_ = false;
        }
        return *read_;
    }

private:
    const Value* read_;
    Var kept_;
    const ZLType* type_ = nullptr;
    ValueRef copy_;
    bool keeping_ = false;
};

}  // namespace

// ---- a.x ---------------------------------------------------------------------------------

ValueRef ZLS_Expression_MemberFind::ReadForUpdate(ZLS_Content& content, UpdatePlace& place) try {
    place.object = evaluateObject(*this, content);
    ValueRef r = property_.read(content, place.object->type, place.object->value, {});
    if (!r) {
        IZLS_TypeFunction& surface = receiverSurface(content, *place.object, objectType_);
        r = surface.MemberValueGet(content, place.object->value, membername.view());
        if (!r) throwNoMember(place.object->type, membername);
        // A script instance's members have no shortcuts.
        if (!instanceIn(place.object->value))
            property_.learnPropertyGet(content, *place.object, surface, membername.view());
    }
    return r;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_MemberFind::readInPlace(ZLS_Content& content) try {
    IZLS_Expression* objectChild = child(0);
    const Value* object =
        property_.armed() && objectChild ? object_.variable(*objectChild, content) : nullptr;
    return object ? property_.read(content, object->type, object->value, {}) : nullptr;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_MemberFind::ComputeValue(ZLS_Content& content) {
    if (ValueRef r = readInPlace(content)) return r;
    UpdatePlace place;
    return ReadForUpdate(content, place);
}

void ZLS_Expression_MemberFind::WriteBack(ZLS_Content& content, const UpdatePlace& place,
                                          const Var& value) {
    // Where the read found the member: a script instance's own class.
    IZLS_TypeFunction& surface = receiverSurface(content, *place.object, objectType_);
    if (!surface.MemberValueSet(content, place.object->value, membername.view(), value))
        throwNoMember(place.object->type, membername);
}

// ---- a.f(...) ------------------------------------------------------------------------------

ValueRef ZLS_Expression_MemberFunction::ComputeValue(ZLS_Content& content) try {
    // Only a host method with a shortcut is worth reading the object and the
    // arguments in place for.
    if (const HostFast* fast = site_.shortcut()) {
        const ZLType* resultType = nullptr;
        Var result;
        if (callInPlace(content, *fast, resultType, result))
            return Value::make(resultType, std::move(result));
    }
    // A variable that nothing else holds is read in place: the record is
    // the one its read yields, and taking no count on it leaves it with one
    // holder, so that a call on its instance can borrow the instance.
    Value* variable = object_.variable(requiredChild(*this, 0), content);
    ValueRef held;
    if (!variable || variable->useCount() != 1) held = evaluateObject(*this, content);
    const Value& object = held ? *held : *variable;
    SInstance* receiver = nullptr;
    SType* linkedClass = instanceClass(object, receiver);
    IZLS_TypeFunction& surface =
        linkedClass ? *linkedClass : receiverSurface(content, object, objectType_);
    // A site linked to an instance function of the receiver's class: the
    // arguments go straight into the call's content. The instance is read
    // after they ran, as it is below.
    const std::size_t count = children_.size() - 1;
    const SType::Function* f = linkedClass ? linkedClass->linked(link_) : nullptr;
    if (f && !f->bStatic && count == 0 && scriptSite(site_)) {
        // A body that is only member arithmetic is answered without a call.
        if (ValueRef r = linkedClass->ArithmeticWithoutCall(content, *receiver, *f)) return r;
        return DirectCall(content).run(*linkedClass, receiver, functionName, *f,
                                       keepsInstance(object));
    }
    ReadObject read(object, count > 0 && argumentsMayAssign());
    if (f && !f->bStatic && scriptSite(site_)) {
        DirectCall call(content);
        // Arguments run code: what the call rests on is read again after them.
        call.evaluate(std::span(children_).subspan(1));
        const Value& target = read.afterArguments();
        SInstance* self = instanceIn(target.value);
        if (self && linkedClass->linked(link_) == f && !f->bStatic)
            return call.run(*linkedClass, self, functionName, *f, keepsInstance(target));
        std::vector<ValueRef> handed = call.release();
        return callWith(content, surface, target, handed);
    }
    ArgList args;
    evaluateArguments(*this, 1, content, args);
    return callWith(content, surface, read.afterArguments(), args.items());
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_MemberFunction::RunFollowed(ZLS_Content& content) {
    if (const HostFast* fast = site_.shortcut()) {
        const ZLType* resultType = nullptr;
        Var result;
        try {
            if (callInPlace(content, *fast, resultType, result)) return nullptr;
        } catch (...) {
            unwound(content);
            throw;
        }
    }
    return ComputeValue(content);
}

bool ZLS_Expression_MemberFunction::ReadInPlace(ZLS_Content& content, const ZLType*& type,
                                                Var& out) try {
    if (children_.size() != 1 || !scriptSite(site_)) return false;
    const Value* object = object_.variable(requiredChild(*this, 0), content);
    SInstance* receiver = nullptr;
    SType* cls = object ? instanceClass(*object, receiver) : nullptr;
    return cls && cls->ArithmeticInPlace(content, *receiver, link_, type, out);
} catch (...) {
    unwound(content);
    throw;
}

bool ZLS_Expression_MemberFunction::argumentsMayAssign() {
    std::uint8_t kind = argumentsKind_.load(std::memory_order_relaxed);
    if (kind == kArgumentsUnknown) {
        kind = kArgumentsRead;
        for (std::size_t i = 1; i < children_.size(); ++i)
            if (children_[i] && !onlyReads(*children_[i])) kind = kArgumentsMayAssign;
        argumentsKind_.store(kind, std::memory_order_relaxed);
    }
    return kind == kArgumentsMayAssign;
}

// Reads the object and the arguments in the general path's order, each
// tested against what the site learnt as soon as it is read; each read runs
// nothing the general path would not. Inlined: a host call site's every
// evaluation starts with it.
[[gnu::always_inline]] inline bool ZLS_Expression_MemberFunction::callInPlace(
    ZLS_Content& content, const HostFast& fast, const ZLType*& resultType, Var& result) {
    static_assert(kInPlaceArguments >= InlineParams::kMost);
    const std::size_t count = children_.size() - 1;
    IZLS_Expression* objectChild = child(0);
    if (count != fast.params.arity || !objectChild) return false;
    const ZLType* objectType = nullptr;
    const Var* object = nullptr;
    Var objectScratch;
    if (!object_.peek(*objectChild, content, objectType, object, objectScratch) ||
        !fast.receives(content, objectType, *object))
        return false;
    const Var* values[kInPlaceArguments] = {};
    Var scratch[kInPlaceArguments];
    for (std::size_t i = 0; i < count; ++i) {
        IZLS_Expression* argument = children_[i + 1].get();
        const ZLType* type = nullptr;
        if (!argument || !arguments_[i].peek(*argument, content, type, values[i], scratch[i]) ||
            !fast.takes(i, type, *values[i]))
            return false;
    }
    return fast.answer(*object, std::span(values, count), resultType, result);
}

// Inlined: the general path of every call goes through it.
[[gnu::always_inline]] inline ValueRef ZLS_Expression_MemberFunction::callWith(
    ZLS_Content& content, IZLS_TypeFunction& surface, const Value& object,
    std::span<ValueRef> handed) {
    const Params args(handed);
    if (SType* cls = instanceIn(object.value) ? stypeIn(surface) : nullptr)
        return callScript(content, *cls, object, handed);
    if (MethodCache* c = site_.hit(content, surface, object.type, args)) {
        ValueRef r = callByShortcut(*c, object, args);
        if (!r) r = surface.MemberCallCache(content, object.value, args, *c);
        return r;
    }
    CallSite::Fresh fresh(site_, content, surface, object.type, args);
    return surface.MemberCall(content, object.value, functionName.view(), args, fresh.cache());
}

ValueRef ZLS_Expression_MemberFunction::callScript(ZLS_Content& content, SType& cls,
                                                   const Value& object,
                                                   std::span<ValueRef> handed) {
    const Params args(handed);
    const SType::Function* f = function_.find(std::as_const(cls.functions), functionName.view());
    // A member holding a delegate, or no member at all: the class's own call.
    if (!f) {
        CallSite::Fresh fresh(site_, content, cls, object.type, args);
        return cls.MemberCall(content, object.value, functionName.view(), args, fresh.cache());
    }
    markScriptSite(site_, content, cls, object.type, args);
    SInstance* self = instanceIn(object.value);
    if (!f->bStatic && noEmptySlot(*this, 1)) cls.link(link_, *f, children_.size() - 1, self);
    // The argument records are this evaluation's own, so they are handed over.
    return cls.MemberCallFound(content, self, functionName, *f, handed, keepsInstance(object));
}

// ---- a.x++ ---------------------------------------------------------------------------------

std::u16string ZLS_Expression_MemberMath::ToString() const {
    return stepText(u"ZLS_Expression_MemberMath|a." + membername.text(), mathop);
}

ValueRef ZLS_Expression_MemberMath::ComputeValue(ZLS_Content& content) try {
    ValueRef object = evaluateObject(*this, content);
    // A script instance's own class, as for reads and assignments: the
    // record may hold it as object (a list element, var) or as an interface.
    IZLS_TypeFunction& surface = receiverSurface(content, *object, objectType_);
    ValueRef current = surface.MemberValueGet(content, object->value, membername.view());
    if (!current) throwNoMember(object->type, membername);
    Step step(content, child(1), mathop, std::move(current), memberType_);
    if (!surface.MemberValueSet(content, object->value, membername.view(), step.next()))
        throwNoMember(object->type, membername);
    return std::move(step).result();
} catch (...) {
    unwound(content);
    throw;
}

// ---- a.x = v -------------------------------------------------------------------------------

ValueRef ZLS_Expression_MemberSetValue::ComputeValue(ZLS_Content& content) try {
    ValueRef object = evaluateObject(*this, content);
    IZLS_TypeFunction& surface = receiverSurface(content, *object, objectType_);
    ValueRef value = evaluateRequired(requiredChild(*this, 1), content, msg::kWhatValue);
    if (!surface.MemberValueSet(content, object->value, membername.view(), value->value))
        throwNoMember(object->type, membername);
    return nullptr;
} catch (...) {
    unwound(content);
    throw;
}

// ---- T.x -----------------------------------------------------------------------------------

std::u16string ZLS_Expression_StaticFind::ToString() const {
    return staticText(u"StaticFind|", type, staticmembername);
}

ValueRef ZLS_Expression_StaticFind::ReadForUpdate(ZLS_Content& content, UpdatePlace&) try {
    ValueRef r = surfaceOf(type.get()).StaticValueGet(content, staticmembername.view());
    if (!r) throwNoMember(type->type(), staticmembername);
    return r;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_StaticFind::ComputeValue(ZLS_Content& content) {
    UpdatePlace place;
    return ReadForUpdate(content, place);
}

void ZLS_Expression_StaticFind::WriteBack(ZLS_Content& content, const UpdatePlace&,
                                          const Var& value) {
    if (!surfaceOf(type.get()).StaticValueSet(content, staticmembername.view(), value))
        throwNoMember(type->type(), staticmembername);
}

// ---- T.f(...) ------------------------------------------------------------------------------

std::u16string ZLS_Expression_StaticFunction::ToString() const {
    return staticText(u"StaticCall|", type, functionName);
}

ValueRef ZLS_Expression_StaticFunction::ComputeValue(ZLS_Content& content) try {
    // A site linked to a static function of a script class: the arguments
    // go straight into the call's content.
    IZLS_TypeFunction* linkedSurface = type ? type->function() : nullptr;
    SType* linkedClass = linkedSurface ? stypeIn(*linkedSurface) : nullptr;
    if (const SType::Function* f = linkedClass ? linkedClass->linked(link_) : nullptr;
        f && f->bStatic && scriptSite(site_)) {
        DirectCall call(content);
        call.evaluate(children_);
        if (linkedClass->linked(link_) == f && f->bStatic)
            return call.run(*linkedClass, nullptr, functionName, *f);
        std::vector<ValueRef> handed = call.release();
        return callWith(content, handed);
    }
    ArgList args;
    evaluateArguments(*this, 0, content, args);
    return callWith(content, args.items());
} catch (...) {
    unwound(content);
    throw;
}

// Inlined: the general path of every call goes through it.
[[gnu::always_inline]] inline ValueRef ZLS_Expression_StaticFunction::callWith(
    ZLS_Content& content, std::span<ValueRef> handed) {
    const Params args(handed);
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    if (SType* cls = stypeIn(surface)) return callScript(content, *cls, handed);
    if (MethodCache* c = site_.hit(content, surface, nullptr, args))
        return surface.StaticCallCache(content, args, *c);
    CallSite::Fresh fresh(site_, content, surface, nullptr, args);
    return surface.StaticCall(content, functionName.view(), args, fresh.cache());
}

ValueRef ZLS_Expression_StaticFunction::callScript(ZLS_Content& content, SType& cls,
                                                   std::span<ValueRef> handed) {
    const Params args(handed);
    const SType::Function* f = function_.find(std::as_const(cls.functions), functionName.view());
    // An instance function, a member holding a delegate, or nothing at all:
    // the class's own call, with its errors.
    if (!f || !f->bStatic) {
        CallSite::Fresh fresh(site_, content, cls, nullptr, args);
        return cls.StaticCall(content, functionName.view(), args, fresh.cache());
    }
    markScriptSite(site_, content, cls, nullptr, args);
    if (noEmptySlot(*this, 0)) cls.link(link_, *f, children_.size());
    // The argument records are this evaluation's own, so they are handed over.
    return cls.CallFound(content, nullptr, functionName, *f, handed);
}

// ---- T.x++ ---------------------------------------------------------------------------------

std::u16string ZLS_Expression_StaticMath::ToString() const {
    return stepText(staticText(u"StaticMath|", type, staticmembername), mathop);
}

ValueRef ZLS_Expression_StaticMath::ComputeValue(ZLS_Content& content) try {
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    ValueRef current = surface.StaticValueGet(content, staticmembername.view());
    if (!current) throwNoMember(type->type(), staticmembername);
    Step step(content, child(0), mathop, std::move(current), memberType_);
    if (!surface.StaticValueSet(content, staticmembername.view(), step.next()))
        throwNoMember(type->type(), staticmembername);
    return std::move(step).result();
} catch (...) {
    unwound(content);
    throw;
}

// ---- T.x = v -------------------------------------------------------------------------------

std::u16string ZLS_Expression_StaticSetValue::ToString() const {
    return staticText(u"StaticSetvalue|", type, staticmembername) + u"=";
}

ValueRef ZLS_Expression_StaticSetValue::ComputeValue(ZLS_Content& content) try {
    ValueRef value = evaluateRequired(requiredChild(*this, 0), content, msg::kWhatValue);
    if (!surfaceOf(type.get()).StaticValueSet(content, staticmembername.view(), value->value))
        throwNoMember(type->type(), staticmembername);
    return nullptr;
} catch (...) {
    unwound(content);
    throw;
}

}  // namespace zoka
