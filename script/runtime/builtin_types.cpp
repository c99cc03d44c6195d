/*
 * Gives the built-in script types their behaviour: the base class throws for every operation, and
 * the string, null and callable classes replace the ones they can answer. A binary operation gets
 * its left operand as a bare value and its right one as a typed record; Math2Value returns the
 * result and, when it succeeds, writes the result's handle to `returntype`. Script functions and
 * lambdas share one conversion path, which looks up the target's delegate binding in the
 * environment and leaves only the check of the callable to the subclass.
 */
#include "script/runtime/builtin_types.h"

#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/constants.h"
#include "script/runtime/content.h"
#include "script/runtime/messages.h"
#include "script/runtime/reg_helper_type_function.h"
#include "script/runtime/script_callables.h"
#include "script/runtime/stype.h"

namespace zoka {
namespace {

// Marked noreturn so that a function whose last path ends here needs no return value.
[[noreturn]] void refused() {
    throwError(ErrorKind::NotImplemented);
}

const ZLType* stringHandle() {
    return ZLType::From(types::string());
}

bool isStringHandle(const ZLType* t) noexcept {
    return hostTypeOf(t) == &types::string();
}

// A text operand of the string operations: text or none, nothing else.
const String* textOperand(const Var& v) {
    // None passes as a null pointer, so callers must test the result before they read the text. A
    // number or another object throws InvalidCast.
    if (v.isNone()) return nullptr;
    if (const auto* s = v.as<String>()) return s;
    throwError(ErrorKind::InvalidCast);
}

// The default text of a value.
std::u16string textOf(const Var& v) {
    // Copies the text, because the reference that owns it ends with this statement and a view
    // would dangle.
    return std::u16string(reflect::textOf(v)->view());
}

// The text a value adds to a concatenation: "null" for none, else its
// default text (kept alive by `held` while the caller reads the view).
std::u16string_view appendedText(const Var& v, Ref<String>& held) {
    if (v.isNone()) return u"null";
    // On this path the view points into `v` itself and `held` stays empty, so `v` must stay
    // unchanged while the view is read.
    if (const auto* s = v.as<String>()) return s->view();
    held = reflect::textOf(v);
    return held->view();
}

}  // namespace

// ---- What the six share --------------------------------------------------------------

Ref<IZLS_Value> ZLS_Type_Builtin::MakeValue(const Var&) {
    refused();
}

Var ZLS_Type_Builtin::ConvertTo(ZLS_Content&, const Var&, const ZLType*) {
    refused();
}

Var ZLS_Type_Builtin::Math2Value(ZLS_Content&, char16_t, const Var&, const Value&, const ZLType*&) {
    refused();
}

bool ZLS_Type_Builtin::MathLogic(ZLS_Content&, logictoken, const Var&, const Value&) {
    refused();
}

IZLS_TypeFunction* ZLS_Type_Builtin::function() {
    refused();
}

// ---- bool and var ------------------------------------------------------------------

ZLS_Type_Bool::ZLS_Type_Bool()
    : ZLS_Type_Builtin(u"bool", ZLType::From(*types::scalar(Kind::Bool))) {}

ZLS_Type_Var::ZLS_Type_Var() : ZLS_Type_Builtin(u"var", ZLType::From(varMarker())) {}

const HostType& ZLS_Type_Var::varMarker() {
    // Created once, on first use, so every caller gets the same address; isVarType compares
    // against the handle made from it.
    static const HostType type(u"ZOKA", u"var", TypeFlags::None, nullptr);
    return type;
}

// ---- string ----------------------------------------------------------------------

ZLS_Type_String::ZLS_Type_String()
    : ZLS_Type_Builtin(u"string", stringHandle()),
      function_(std::make_unique<RegHelper_TypeFunction>(types::string())) {}

// Defined here because the header only declares RegHelper_TypeFunction, and destroying the
// unique_ptr needs the complete type.
ZLS_Type_String::~ZLS_Type_String() = default;

Ref<IZLS_Value> ZLS_Type_String::MakeValue(const Var& value) {
    // Called only for its check: anything but text or none throws, so a number never gets the
    // string handle here.
    textOperand(value);
    return make<ZLS_Value_Value>(types::string(), value);
}

// Gives back the same text for string itself and for a type a string can be assigned to. Void, and
// a target that takes no string, such as int, both give none instead of an error.
Var ZLS_Type_String::ConvertTo(ZLS_Content&, const Var& src, const ZLType* targetType) {
    const HostType* target = hostTypeOf(targetType);
    // A target without a host type fails here, before it is dereferenced for the assignability
    // test.
    if (!target) throwError(ErrorKind::NullReference);
    if (target == &types::string()) return src;
    if (target == &types::voidType()) return {};
    if (reflect::isAssignableFrom(*target, types::string())) return src;
    return {};
}

// Answers `+` only. A none on the left counts as empty text, while a none on the right adds
// "null": none + "a" gives "a", but "a" + none gives "anull".
Var ZLS_Type_String::Math2Value(ZLS_Content&, char16_t code, const Var& left, const Value& right,
                                const ZLType*& returntype) {
    returntype = stringHandle();
    const String* l = textOperand(left);
    if (code != u'+') refused();
    Ref<String> held;
    const std::u16string_view more = appendedText(right.value, held);
    const std::u16string_view start = l ? l->view() : std::u16string_view();
    std::u16string text;
    // With the full length reserved first, the two appends do not have to grow the buffer.
    text.reserve(start.size() + more.size());
    text.append(start).append(more);
    return Var(String::make(std::move(text)));
}

bool ZLS_Type_String::AppendInPlace(Var& left, const Var& right) {
    // A left side that is none or not text cannot be extended; false tells the caller that the
    // join is still to be done.
    String* l = left.as<String>();
    if (!l) return false;
    Ref<String> held;
    const std::u16string_view more = appendedText(right, held);
    // `s + s` reads the text it would write.
    if (l->useCount() != 1 || right.as<String>() == l) return false;
    // A drop of an extra reference is an acquiring step on the count: it
    // orders the reads of every earlier holder, on any thread, before the
    // write.
    { const Ref<String> drop(l); }
    l->appendUnshared(more);
    return true;
}

// Two nones are equal, and none never equals text, not even empty text. Both operands are checked
// before the operator is looked at, so an operand of another type throws InvalidCast even for an
// operator that would be refused.
bool ZLS_Type_String::MathLogic(ZLS_Content&, logictoken code, const Var& left,
                                const Value& right) {
    const String* l = textOperand(left);
    const String* r = textOperand(right.value);
    const bool equal = (!l && !r) || (l && r && l->view() == r->view());
    if (code == logictoken::equal) return equal;
    if (code == logictoken::not_equal) return !equal;
    refused();
}

IZLS_TypeFunction* ZLS_Type_String::function() {
    return function_.get();
}

// ---- null ------------------------------------------------------------------------

Ref<IZLS_Value> ZLS_Type_NULL::MakeValue(const Var&) {
    // The value is dropped: whatever comes in, the constant made is the typeless null.
    return make<ZLS_Value_Null>();
}

Var ZLS_Type_NULL::ConvertTo(ZLS_Content&, const Var&, const ZLType*) {
    return {};
}

// The left operand is not read, since it can only be null: null + "a" gives "nulla" with the
// string handle. The right operand is judged by its handle, not by its value.
Var ZLS_Type_NULL::Math2Value(ZLS_Content&, char16_t, const Var&, const Value& right,
                              const ZLType*& returntype) {
    if (!isStringHandle(right.type)) refused();
    returntype = stringHandle();
    return Var(String::make(u"null" + textOf(right.value)));
}

// Equality asks only whether the right side holds a value. Its type does not matter, so a string
// variable that holds none equals null.
bool ZLS_Type_NULL::MathLogic(ZLS_Content&, logictoken code, const Var&, const Value& right) {
    if (code == logictoken::equal) return right.value.isNone();
    if (code == logictoken::not_equal) return !right.value.isNone();
    refused();
}

// ---- Script function and lambda values --------------------------------------------------

Ref<IZLS_Value> ZLS_Type_CallableValue::MakeValue(const Var&) {
    throwError(ErrorKind::NotSupported);
}

Var ZLS_Type_CallableValue::ConvertTo(ZLS_Content& env, const Var& src, const ZLType* targetType) {
    // GetType may register the target on the spot. The cast then keeps only types that can build
    // delegates; any other target leaves a null binding and fails as a null reference.
    auto* binding = dynamic_cast<IZLS_Type_Dele*>(env.environment().GetType(targetType));
    if (!binding) throwError(ErrorKind::NullReference);
    return CreateDelegate(env.environment(), *binding, src);
}

// Always throws; the message carries the operator and the right operand's type and value. The type
// is checked first because building that message reads it.
Var ZLS_Type_CallableValue::Math2Value(ZLS_Content&, char16_t code, const Var&, const Value& right,
                                       const ZLType*&) {
    if (!right.type) throwError(ErrorKind::NullReference);
    std::u16string text(msg::kCallableMathCode);
    text += code;
    text += msg::kCallableMathRight;
    text += right.type->ToString() + u"=" + textOf(right.value);
    throwError(ErrorKind::NotImplemented, text);
}

ZLS_Type_Delegate::ZLS_Type_Delegate()
    : ZLS_Type_CallableValue(u"(){}", ZLType::From(DeleFunction::staticType())) {}

// A value of another kind has no function to run: the delegate could only
// fail later, so the conversion fails now, as a null object.
Var ZLS_Type_Delegate::CreateDelegate(IZLS_Environment& env, IZLS_Type_Dele& binding,
                                      const Var& src) {
    const auto* function = src.as<DeleFunction>();
    if (!function) throwError(ErrorKind::NullReference);
    return binding.CreateDelegate(env, *function);
}

ZLS_Type_Lambda::ZLS_Type_Lambda()
    : ZLS_Type_CallableValue(u"()=>", ZLType::From(DeleLambda::staticType())) {}

Var ZLS_Type_Lambda::CreateDelegate(IZLS_Environment& env, IZLS_Type_Dele& binding,
                                    const Var& src) {
    // The same rule as for script functions: a value of another kind fails here, not when the
    // delegate is called.
    const auto* lambda = src.as<DeleLambda>();
    if (!lambda) throwError(ErrorKind::NullReference);
    return binding.CreateDelegate(env, *lambda);
}

std::vector<TypeRef> makeBuiltinTypes() {
    // Each call makes new type objects, so two environments that call this do not share them.
    return {make<ZLS_Type_Bool>(), make<ZLS_Type_String>(),   make<ZLS_Type_Var>(),
            make<ZLS_Type_NULL>(), make<ZLS_Type_Delegate>(), make<ZLS_Type_Lambda>()};
}

}  // namespace zoka
