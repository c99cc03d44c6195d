#include "script/runtime/nodes_call.h"

#include <memory>
#include <utility>

#include "core/delegate.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "script/runtime/class_type.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/script_callables.h"

namespace zoka {
namespace {

// name + "(params[" + count + ")": the count has no closing bracket.
std::u16string callText(std::u16string_view prefix, std::u16string_view name, std::size_t count) {
    return std::u16string(prefix) + std::u16string(name) + u"(params[" +
           formatInteger(static_cast<std::int64_t>(count)) + u")";
}

const ZLType* intHandle() {
    static const ZLType* const handle = ZLType::From(*types::scalar(Kind::Int32));
    return handle;
}

// A linked call's argument as a plain integer, without a record: integer
// arithmetic the integer pass answers (it runs no code), with the type and
// value the operator node's own record would have. Any other argument, and a
// miss (which has evaluated nothing), is evaluated as usual.
[[gnu::always_inline]] inline bool integerArgument(IZLS_Expression& argument, ZLS_Content& content,
                                                   const ZLType*& type, std::int64_t& value,
                                                   bool& wide) {
    // The operator node class is final, so its exact type is compared.
    if (&typeid(argument) != &typeid(ZLS_Expression_Math2Value)) return false;
    auto& math = static_cast<ZLS_Expression_Math2Value&>(argument);
    IntegerPass::Number n;
    if (!math.IntegerReady() || !math.ComputeInteger(content, n)) return false;
    type = n.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
    value = n.value;
    wide = n.wide;
    return true;
}

// The arguments of a constructor that only stores. A constant's value and
// a variable's are read where they stand: evaluating one only yields a
// record holding that value (a new one for the constant, the variable's
// own), made here only for a call after all. Any other is evaluated.
class ArgumentReads final : public StoredArguments {
public:
    static constexpr std::size_t kMost = ZLS_Expression_FunctionNew::kStoredArguments;

    // Delegates to the constructor that only counts, so that an argument
    // that fails leaves a finished object, whose destructor lets go the
    // records made before it.
    ArgumentReads(ZLS_Content& content, const ExprList& arguments, OperandSlot* slots)
        : ArgumentReads(arguments.size()) {
        for (std::size_t i = 0; i < count_; ++i) {
            IZLS_Expression& a = *arguments[i];
            leaves_[i] = slots[i].constantOrVariable(a, content, variables_[i]);
            if (leaves_[i]) {
                values_[i] = &leaves_[i]->value();
            } else if (variables_[i]) {
                values_[i] = &variables_[i]->value;
            } else {
                makeRecords();
                records_[i] = evaluateRequired(a, content, msg::kWhatArgument);
                values_[i] = &records_[i]->value;
            }
        }
        values = std::span(values_, count_);
    }
    ~ArgumentReads() {
        if (recordsMade_) std::destroy_n(records_, count_);
    }
    ArgumentReads(const ArgumentReads&) = delete;
    ArgumentReads& operator=(const ArgumentReads&) = delete;

    // Whether an argument was evaluated (asked before records()): constants
    // and variables are read where they stand, running no code.
    bool ranCode() const noexcept { return recordsMade_; }

    std::span<ValueRef> records() override {
        makeRecords();
        for (std::size_t i = 0; i < count_; ++i)
            if (!records_[i])
                records_[i] = leaves_[i] ? Value::make(leaves_[i]->type(), leaves_[i]->value())
                                         : ValueRef(variables_[i]);
        return {records_, count_};
    }

private:
    explicit ArgumentReads(std::size_t count) noexcept : count_(count) {}

    // The records start empty when the first is needed: an evaluation whose
    // arguments are all read in place makes, and lets go, none.
    void makeRecords() noexcept {
        if (recordsMade_) return;
        std::uninitialized_value_construct_n(records_, count_);
        recordsMade_ = true;
    }

    std::size_t count_;
    const ZLS_Leaf* leaves_[kMost];
    Value* variables_[kMost];
    const Var* values_[kMost];
    union {
        ValueRef records_[kMost];  // the first count_, once recordsMade_
    };
    bool recordsMade_ = false;
};

// The script class `new` of `type` makes, or none. A class's own type is
// known by its exact class (it is final), without the virtual surface; any
// other type is asked for its surface.
SType* scriptClassOf(IZLS_Type* type) {
    if (!type) return nullptr;
    if (&typeid(*type) == &typeid(ZLS_Type_Class))
        return &static_cast<ZLS_Type_Class*>(type)->stype();
    IZLS_TypeFunction* surface = type->function();
    return surface ? stypeIn(*surface) : nullptr;
}

}  // namespace

// ---- Call by bare name -----------------------------------------------------------------

std::u16string ZLS_Expression_Function::ToString() const {
    return callText(u"Call|", funcname.view(), children_.size());
}

// A linked site: the arguments go straight into the call's content.
[[gnu::always_inline]] inline ValueRef ZLS_Expression_Function::callLinked(
    ZLS_Content& content, SType& cls, const SType::Function& f) {
    DirectCall call(content);
    // The link is read again unless no argument ran code.
    if (call.evaluateFor(f, children_, integerArgument) || cls.linked(link_) == &f)
        return call.run(cls, content.CallThis.get(), funcname, f);
    std::vector<ValueRef> handed = call.release();
    return callByName(content, handed);
}

// The form reads the arguments without running code, so that one that does
// not answer leaves the general path everything to do. Inline: the general
// run after a miss starts where the site's own would, with the same stack
// room.
[[gnu::always_inline]] inline ValueRef ZLS_Expression_Function::callByForm(
    ZLS_Content& content, SType& cls, const SType::Function& f, const IntegerFunction& form) {
    ValueRef result;
    switch (form.call(content, cls, children_, result)) {
        case IntegerFunction::Outcome::Answered:
            return result;
        case IntegerFunction::Outcome::Missed: {
            // The general run gives the error, the dump and the debug stack
            // the miss stood for; the calls inside it do not try again.
            const IntegerFunctionsOff off;
            return callLinked(content, cls, f);
        }
        case IntegerFunction::Outcome::NotTried:
            break;
    }
    return callLinked(content, cls, f);
}

ValueRef ZLS_Expression_Function::ComputeValue(ZLS_Content& content) try {
    SType* cls = content.CallType.get();
    if (const SType::Function* f = cls ? cls->linked(link_) : nullptr) {
        if (const IntegerFunction* form = link_.place()->integer;
            form && !detail::integerFunctionsOff)
            return callByForm(content, *cls, *f, *form);
        return callLinked(content, *cls, *f);
    }
    ArgList args;
    evaluateArguments(*this, 0, content, args);
    return callByName(content, args.items());
} catch (...) {
    unwound(content);
    throw;
}

// Out of line: the linked path stays small without it.
[[gnu::noinline]] ValueRef ZLS_Expression_Function::callByName(ZLS_Content& content,
                                                               std::span<ValueRef> handed) {
    // 1. A function of the calling class, even when a variable has its name.
    // The argument records are this evaluation's own, so they are handed
    // over.
    SType* cls = content.CallType.get();
    const SType::Function* f =
        cls ? function_.find(std::as_const(cls->functions), funcname.view()) : nullptr;
    if (!f) return callOutsideTheClass(content, handed);
    if (noEmptySlot(*this, 0))
        cls->link(link_, *f, children_.size(), nullptr, integers_.read(*cls, *f, children_.size()));
    return cls->CallFound(content, content.CallThis.get(), funcname, *f, handed);
}

ValueRef ZLS_Expression_Function::callOutsideTheClass(ZLS_Content& content, Params args) {
    // 2. A variable or member holding a host delegate. Script function and
    // lambda values are no host delegates and go on to the global lookup.
    if (ValueRef v = content.GetQuiet(funcname, &member_)) {
        if (const auto* d = v->value.as<Delegate>()) return invokeHostDelegate(*d, args);
        // One of a delegate type holding null fails as C# fails on it.
        const HostType* t = hostTypeOf(v->type);
        if (v->value.isNone() && t && t->isDelegate()) throwError(ErrorKind::NullReference);
    }
    // 3. The global function; the environment fails when there is none.
    return content.environment().GetFunction(funcname.view())->Call(content, args);
}

// ---- Object creation ---------------------------------------------------------------------

std::u16string ZLS_Expression_FunctionNew::ToString() const {
    return callText(u"new|", keywordOf(type), children_.size());
}

ValueRef ZLS_Expression_FunctionNew::ComputeValue(ZLS_Content& content) try {
    // A script class's linked constructor takes the arguments straight into
    // its content.
    SType* linkedClass = scriptClassOf(type.get());
    if (const SType::Function* ctor = linkedClass ? linkedClass->linked(link_) : nullptr;
        ctor && !ctor->bStatic) {
        // One that only stores its parameters into members needs no call
        // content: the arguments are read here.
        if (children_.size() <= kStoredArguments && linkedClass->constructorOnlyStores(*ctor)) {
            ArgumentReads read(content, children_, arguments_);
            if (!read.ranCode()) return linkedClass->NewStoring(content, *ctor, read, true);
            if (linkedClass->linked(link_) == ctor && !ctor->bStatic)
                return linkedClass->NewStoring(content, *ctor, read);
            return create(content, read.records());
        }
        // The instance outlives the call's content, which a failure keeps
        // holding what it borrowed.
        Ref<SInstance> instance;
        DirectCall call(content);
        call.evaluate(children_);
        if (linkedClass->linked(link_) == ctor && !ctor->bStatic)
            return linkedClass->NewDirect(content, call, *ctor, instance);
        std::vector<ValueRef> handed = call.release();
        return create(content, handed);
    }
    ArgList args;
    evaluateArguments(*this, 0, content, args);
    return create(content, args.items());
} catch (...) {
    unwound(content);
    throw;
}

// Inlined: the general path of every call goes through it.
[[gnu::always_inline]] inline ValueRef ZLS_Expression_FunctionNew::create(
    ZLS_Content& content, std::span<ValueRef> handed) {
    // The argument records are this evaluation's own: a script class's
    // constructor takes them over as its parameters.
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    SType* cls = stypeIn(surface);
    if (!cls) return surface.New(content, handed);
    if (const SType::Function* ctor = cls->constructor();
        ctor && !ctor->bStatic && noEmptySlot(*this, 0))
        cls->link(link_, *ctor, children_.size());
    return cls->NewHanded(content, handed);
}

// ---- Array creation ----------------------------------------------------------------------

std::u16string ZLS_Expression_FunctionNewArray::ToString() const {
    return callText(u"new|", keywordOf(type), children_.size());
}

std::int32_t ZLS_Expression_FunctionNewArray::length(ZLS_Content& content) const {
    IZLS_Expression* given = child(0);
    if (!given) return static_cast<std::int32_t>(children_.size()) - 1;
    ValueRef r = evaluateRequired(*given, content, msg::kWhatValue);
    // Unboxing: exactly an int, no other integer kind.
    if (r->value.isNone()) throwError(ErrorKind::NullReference);
    if (r->value.kind() != Kind::Int32) throwError(ErrorKind::InvalidCast);
    return r->value.asInt32();
}

ValueRef ZLS_Expression_FunctionNewArray::ComputeValue(ZLS_Content& content) try {
    const std::int32_t n = length(content);
    if (n == 0) throwError(ErrorKind::Exception, msg::kZeroLengthArray);
    InlineList<Var> elements;
    for (std::size_t i = 1; i < children_.size(); ++i)
        if (IZLS_Expression* e = child(i))
            elements.push(evaluateRequired(*e, content, msg::kWhatValue)->value);
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    const ValueRef lengthRecord = Value::make(intHandle(), Var(n));
    ValueRef array = surface.New(content, Params(&lengthRecord, 1));
    std::int32_t index = 0;
    for (const Var& e : elements.view()) surface.IndexSet(content, array->value, Var(index++), e);
    return array;
} catch (...) {
    unwound(content);
    throw;
}

// ---- Indexers ----------------------------------------------------------------------------

ValueRef ZLS_Expression_IndexFind::ReadForUpdate(ZLS_Content& content, UpdatePlace& place) try {
    place.object = evaluateObject(*this, content);
    place.key = evaluateRequired(requiredChild(*this, 1), content, msg::kWhatValue)->value;
    const Var* key[] = {&place.key};
    ValueRef r = get_.read(content, place.object->type, place.object->value, key);
    if (!r) {
        IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, place.object->type));
        r = surface.IndexGet(content, place.object->value, place.key);
        get_.learnIndexGet(content, *place.object, surface);
    }
    return r;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_IndexFind::ComputeValue(ZLS_Content& content) {
    if (get_.armed()) {
        ValueRef r = Value::make();
        if (ReadInPlace(content, r->type, r->value)) return r;
    }
    UpdatePlace place;
    return ReadForUpdate(content, place);
}

void ZLS_Expression_IndexFind::WriteBack(ZLS_Content& content, const UpdatePlace& place,
                                         const Var& value) {
    const Var* args[] = {&place.key, &value};
    Var none;
    if (set_.answer(content, place.object->type, place.object->value, args, none)) return;
    IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, place.object->type));
    surface.IndexSet(content, place.object->value, place.key, value);
    set_.learnIndexSet(content, *place.object, surface);
}

// The shortcut takes the value as it is, so its handle is not needed. A
// pass that misses changes nothing, and the peek then tries the other
// in-place paths.
[[gnu::always_inline]] inline bool ZLS_Expression_IndexSetValue::writeValue(
    IZLS_Expression& child, ZLS_Content& content, const HostShortcut::Armed& armed,
    const ZLType* objectType, const Var& object, const Var& key) {
    if (ZLS_Expression_Math2Value* math = value_.arithmetic(child); math && math->IntegerReady()) {
        IntegerPass::Number n;
        if (math->ComputeInteger(content, n)) {
            if (armed.writeInteger(content, objectType, object, key, n.value, n.wide)) return true;
            Var number;
            storeNumber(number, varOfInteger(n.value, n.wide));
            return armed.write(content, objectType, object, key, number);
        }
    }
    const ZLType* type = nullptr;
    const Var* value = nullptr;
    Var scratch;
    return value_.peek(child, content, type, value, scratch) &&
           armed.write(content, objectType, object, key, *value);
}

// Runs inside ComputeValue's handler, which records the node. Inlined there:
// every evaluation starts with it. An object and a key that are variables,
// the usual site, are read as their records without the peek's scratch
// values.
[[gnu::always_inline]] inline bool ZLS_Expression_IndexSetValue::writeInPlace(
    ZLS_Content& content) {
    const HostShortcut::Armed armed = set_.arm();
    if (!armed || children_.size() < 3) return false;
    IZLS_Expression* objectChild = children_[0].get();
    IZLS_Expression* keyChild = children_[1].get();
    IZLS_Expression* valueChild = children_[2].get();
    if (!objectChild || !keyChild || !valueChild) return false;
    const Value* objectVariable = object_.variable(*objectChild, content);
    const Value* keyVariable = objectVariable ? key_.variable(*keyChild, content) : nullptr;
    if (keyVariable)
        return writeValue(*valueChild, content, armed, objectVariable->type, objectVariable->value,
                          keyVariable->value);
    return writePeeked(content, armed, *objectChild, *keyChild, *valueChild);
}

// writeInPlace for an object or a key that is not a variable read.
[[gnu::noinline]] bool ZLS_Expression_IndexSetValue::writePeeked(ZLS_Content& content,
                                                                 const HostShortcut::Armed& armed,
                                                                 IZLS_Expression& objectChild,
                                                                 IZLS_Expression& keyChild,
                                                                 IZLS_Expression& valueChild) {
    const ZLType* objectType = nullptr;
    const ZLType* keyType = nullptr;
    const Var* object = nullptr;
    const Var* key = nullptr;
    Var objectScratch, keyScratch;
    return object_.peek(objectChild, content, objectType, object, objectScratch) &&
           key_.peek(keyChild, content, keyType, key, keyScratch) &&
           writeValue(valueChild, content, armed, objectType, *object, *key);
}

ValueRef ZLS_Expression_IndexSetValue::ComputeValue(ZLS_Content& content) try {
    if (!writeInPlace(content)) writeGeneral(content);
    return nullptr;
} catch (...) {
    unwound(content);
    throw;
}

// Runs inside ComputeValue's handler; kept apart so that the in-place write
// does not pay for its frame.
[[gnu::noinline]] void ZLS_Expression_IndexSetValue::writeGeneral(ZLS_Content& content) {
    ValueRef object = evaluateObject(*this, content);
    Var key = evaluateRequired(requiredChild(*this, 1), content, msg::kWhatValue)->value;
    Var value = evaluateRequired(requiredChild(*this, 2), content, msg::kWhatValue)->value;
    const Var* args[] = {&key, &value};
    Var none;
    if (!set_.answer(content, object->type, object->value, args, none)) {
        IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, object->type));
        surface.IndexSet(content, object->value, key, value);
        set_.learnIndexSet(content, *object, surface);
    }
}

// ---- Lambda literals -----------------------------------------------------------------------

ValueRef ZLS_Expression_Lambda::ComputeValue(ZLS_Content& content) try {
    const IZLS_Expression* params = child(0);
    if (!params || !params->listParam()) throwError(ErrorKind::Exception, msg::kLambdaParam);
    ExprRef body = children_.size() > 1 ? children_[1] : nullptr;
    std::call_once(namesFound_, [&] { names_ = namesOf(body.get()); });
    ValueRef r =
        Value::make(ZLType::From(DeleLambda::staticType()),
                    Var(make<DeleLambda>(content, *params->listParam(), std::move(body), names_)));
    return r;
} catch (...) {
    unwound(content);
    throw;
}

}  // namespace zoka
