/*
 * Puts script expression trees together by plain function calls, so that a test can nest builders
 * in the shape of the script it means. Nearly all of them go through node<N>(), which appends the
 * children in the order given, and then fill in the node's own fields, such as its name, operator
 * or type. The position of a child is the contract with the node class that evaluates it, so
 * reordering arguments inside a builder changes the meaning of the tree. Optional parts are left
 * out as children rather than added empty.
 */
#pragma once
// Builders of expression trees for the tests and benchmarks that evaluate
// trees made in C++ rather than compiled, and the handles of the scalar types
// they declare. Every node covers token 0 on line 0.

#include <initializer_list>
#include <string>

#include "core/exception.h"
#include "core/host_type.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/constants.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/stype.h"

namespace zoka::test {

// ---- Handles -------------------------------------------------------------------

inline const ZLType* handleOf(Kind k) {
    // The dereference needs types::scalar() to have an entry for the kind, so pass scalar kinds
    // here; strings, var and exceptions get their handles from the functions below.
    return ZLType::From(*types::scalar(k));
}
inline const ZLType* intType() {
    return handleOf(Kind::Int32);
}
inline const ZLType* longType() {
    return handleOf(Kind::Int64);
}
inline const ZLType* floatType() {
    return handleOf(Kind::Single);
}
inline const ZLType* doubleType() {
    return handleOf(Kind::Double);
}
inline const ZLType* boolType() {
    return handleOf(Kind::Bool);
}
inline const ZLType* charType() {
    return handleOf(Kind::Char);
}
inline const ZLType* stringType() {
    return ZLType::From(types::string());
}
inline const ZLType* varType() {
    return ZLType::From(ZLS_Type_Var::varMarker());
}
inline const ZLType* errorType(ErrorKind k) {
    return ZLType::From(Exception::typeOf(k));
}
inline const ZLType* byteType() {
    return handleOf(Kind::Byte);
}

// ---- Values, variables and statements ------------------------------------------

template <class N>
Ref<N> node(std::initializer_list<ExprRef> children = {}) {
    auto n = make<N>(0, 0, 0, 0);
    // Elements of an initializer_list are const, so every child is copied here; the std::move in
    // the builders saves just the copy into the list. An empty ref is appended like any other,
    // which is why builders with optional parts test them first.
    for (const ExprRef& c : children) n->children().push_back(c);
    return n;
}

// The overload is picked by the C++ type of the argument: lit(1) is an Int32 constant, lit(1.0) a
// double and lit(true) a bool. A 64-bit integer matches none of the three better than the others
// and does not compile. Strings go through text(), because a string literal would convert to bool
// here.
inline ExprRef lit(std::int32_t v) {
    return ZLS_Value_Value::of(v);
}
inline ExprRef lit(double v) {
    return ZLS_Value_Value::of(v);
}
inline ExprRef lit(bool v) {
    return ZLS_Value_Value::of(v);
}
inline ExprRef text(std::u16string s) {
    return ZLS_Value_Value::ofString(String::make(std::move(s)));
}
inline ExprRef null() {
    return make<ZLS_Value_Null>();
}
// A constant holding `value` as an object of its run-time type.
inline ExprRef object(const Var& value) {
    // The node is built on the value's own run-time type, so `value` must have one to dereference;
    // null() is the builder for a null constant.
    auto leaf = make<ZLS_Value_Object>(*value.runtimeType());
    leaf->value_value = value;
    return leaf;
}
// The exception is made while the tree is built and held in the leaf as a constant. To raise it,
// wrap the leaf: throwing(error(kind)).
inline ExprRef error(ErrorKind kind, std::u16string_view message = u"boom") {
    return object(Var(Exception::make(kind, message)));
}

inline Ref<ZLS_Expression_Define> define(const ZLType* type, std::u16string_view name,
                                         ExprRef init = {}) {
    auto d = node<ZLS_Expression_Define>();
    d->value_name = Ident::of(name);
    d->value_type = type;
    // Without an initialiser the node has no child at all. tryCatch relies on this form to declare
    // a catch variable.
    if (init) d->children().push_back(std::move(init));
    return d;
}
inline ExprRef get(std::u16string_view name) {
    auto g = node<ZLS_Expression_GetValue>();
    g->value_name = Ident::of(name);
    return g;
}
inline ExprRef set(std::u16string_view name, ExprRef value) {
    auto s = node<ZLS_Expression_SetValue>({std::move(value)});
    s->value_name = Ident::of(name);
    return s;
}
inline ExprRef block(std::initializer_list<ExprRef> statements = {}) {
    return node<ZLS_Expression_Block>(statements);
}
inline ExprRef ret(ExprRef value = {}) {
    // node() would append an empty ref as a child, so the two forms are kept apart here: ret() has
    // no child, ret(lit(1)) has one.
    return value ? node<ZLS_Expression_LoopReturn>({std::move(value)})
                 : node<ZLS_Expression_LoopReturn>();
}
inline ExprRef brk() {
    return node<ZLS_Expression_LoopBreak>();
}
inline ExprRef cont() {
    return node<ZLS_Expression_LoopContinue>();
}
inline ExprRef throwing(ExprRef value) {
    return node<ZLS_Expression_Throw>({std::move(value)});
}

// One catch clause: the caught type, the variable's name, the body.
struct Clause {
    ErrorKind kind;
    std::u16string name;
    ExprRef body;
};
// The children are flat: the body at 0, then a pair for each clause, its variable and its body.
// Two clauses give five children, the first clause at 1 and 2, the second at 3 and 4. Clause order
// is kept as given.
inline ExprRef tryCatch(ExprRef body, std::initializer_list<Clause> clauses) {
    auto t = node<ZLS_Expression_LoopTry>({std::move(body)});
    for (const Clause& c : clauses) {
        // The caught type has no field of its own; it travels as the declared type of the clause's
        // variable.
        t->children().push_back(define(errorType(c.kind), c.name));
        t->children().push_back(c.body);
    }
    return t;
}

// ---- Operator trees ----------------------------------------------------------------

inline ExprRef math(char16_t op, ExprRef l, ExprRef r) {
    // The left operand is child 0 and the right one child 1, which matters for operators such as
    // minus; logic() and andOr() use the same layout.
    auto n = node<ZLS_Expression_Math2Value>({std::move(l), std::move(r)});
    n->mathop = op;
    return n;
}
inline ExprRef logic(logictoken op, ExprRef l, ExprRef r) {
    auto n = node<ZLS_Expression_Math2ValueLogic>({std::move(l), std::move(r)});
    n->mathop = op;
    return n;
}
inline ExprRef andOr(char16_t op, ExprRef l, ExprRef r) {
    auto n = node<ZLS_Expression_Math2ValueAndOr>({std::move(l), std::move(r)});
    n->mathop = op;
    return n;
}
inline ExprRef conditional(ExprRef c, ExprRef yes, ExprRef no) {
    // Condition, value if true and value if false are children 0, 1 and 2.
    return node<ZLS_Expression_Math3Value>({std::move(c), std::move(yes), std::move(no)});
}
inline ExprRef notOf(ExprRef v) {
    return node<ZLS_Expression_NegativeLogic>({std::move(v)});
}
inline ExprRef minus(ExprRef v) {
    return node<ZLS_Expression_NegativeValue>({std::move(v)});
}
// The variable is named on the node itself and is not a child, so this form steps a plain
// variable. compound() instead takes its target as an expression, at child 0 with the value at 1.
inline ExprRef step(std::u16string_view name, char16_t op = u'+') {
    auto n = node<ZLS_Expression_SelfOp>();
    n->value_name = Ident::of(name);
    n->mathop = op;
    return n;
}
inline ExprRef compound(char16_t op, ExprRef target, ExprRef value) {
    auto n = node<ZLS_Expression_SelfOpWithValue>({std::move(target), std::move(value)});
    n->mathop = op;
    return n;
}
inline ExprRef isOf(ExprRef v, const ZLType* t) {
    auto n = node<ZLS_Expression_TypeCheck>({std::move(v)});
    n->targettype = t;
    return n;
}
// A cast and an `as` conversion are the same node, told apart by isAs alone. The type comes first
// here, while asOf() takes the value first, as isOf() does.
inline ExprRef castTo(const ZLType* t, ExprRef v, bool isAs = false) {
    auto n = node<ZLS_Expression_TypeConvert>({std::move(v)});
    n->targettype = t;
    n->isAs = isAs;
    return n;
}
inline ExprRef asOf(ExprRef v, const ZLType* t) {
    return castTo(t, std::move(v), true);
}

// ---- Calls, members and statics ----------------------------------------------------

inline ExprRef call(std::u16string_view name, std::initializer_list<ExprRef> args = {}) {
    auto n = node<ZLS_Expression_Function>(args);
    n->funcname = Ident::of(name);
    return n;
}
inline ExprRef newObject(TypeRef type, std::initializer_list<ExprRef> args = {}) {
    auto n = node<ZLS_Expression_FunctionNew>(args);
    n->type = std::move(type);
    return n;
}
inline ExprRef newArray(TypeRef type, ExprRef length,
                        std::initializer_list<ExprRef> elements = {}) {
    // The length takes slot 0 and the elements follow from slot 1, so newArray(t, lit(2), {a, b})
    // has the children length, a, b.
    auto n = node<ZLS_Expression_FunctionNewArray>({std::move(length)});
    for (const ExprRef& e : elements) n->children().push_back(e);
    n->type = std::move(type);
    return n;
}
inline ExprRef index(ExprRef object, ExprRef key) {
    return node<ZLS_Expression_IndexFind>({std::move(object), std::move(key)});
}
inline ExprRef indexSet(ExprRef object, ExprRef key, ExprRef value) {
    return node<ZLS_Expression_IndexSetValue>(
        {std::move(object), std::move(key), std::move(value)});
}
inline ExprRef lambda(std::initializer_list<ExprRef> params, ExprRef body) {
    // The parameters are wrapped in a block of their own, so the body is child 1 however many
    // there are; with none, child 0 is an empty block.
    return node<ZLS_Expression_Lambda>({block(params), std::move(body)});
}
// Returns the concrete node type rather than ExprRef, so a caller can still reach the node's own
// fields before nesting it. memberCall(), staticFind() and staticCall() do the same.
inline Ref<ZLS_Expression_MemberFind> member(ExprRef object, std::u16string_view name) {
    auto n = node<ZLS_Expression_MemberFind>({std::move(object)});
    n->membername = Ident::of(name);
    return n;
}
inline Ref<ZLS_Expression_MemberFunction> memberCall(ExprRef object, std::u16string_view name,
                                                     std::initializer_list<ExprRef> args = {}) {
    // The receiver is child 0 and the arguments start at 1: memberCall(o, u"f", {a, b}) has the
    // children o, a, b. A staticCall() has no receiver, so its arguments start at 0.
    auto n = node<ZLS_Expression_MemberFunction>({std::move(object)});
    for (const ExprRef& a : args) n->children().push_back(a);
    n->functionName = Ident::of(name);
    return n;
}
inline ExprRef memberStep(ExprRef object, std::u16string_view name, char16_t op = u'+',
                          ExprRef right = {}) {
    auto n = node<ZLS_Expression_MemberMath>({std::move(object)});
    // The child count separates the two uses: the object alone for a step such as ++, the object
    // and `right` for an operator with a value.
    if (right) n->children().push_back(std::move(right));
    n->membername = Ident::of(name);
    n->mathop = op;
    return n;
}
inline ExprRef memberSet(ExprRef object, std::u16string_view name, ExprRef value) {
    auto n = node<ZLS_Expression_MemberSetValue>({std::move(object), std::move(value)});
    n->membername = Ident::of(name);
    return n;
}
inline Ref<ZLS_Expression_StaticFind> staticFind(TypeRef type, std::u16string_view name) {
    auto n = node<ZLS_Expression_StaticFind>();
    n->type = std::move(type);
    n->staticmembername = Ident::of(name);
    return n;
}
inline Ref<ZLS_Expression_StaticFunction> staticCall(TypeRef type, std::u16string_view name,
                                                     std::initializer_list<ExprRef> args = {}) {
    auto n = node<ZLS_Expression_StaticFunction>(args);
    n->type = std::move(type);
    n->functionName = Ident::of(name);
    return n;
}
inline ExprRef staticStep(TypeRef type, std::u16string_view name, char16_t op = u'+',
                          ExprRef right = {}) {
    auto n = node<ZLS_Expression_StaticMath>();
    // The type sits on the node, so a plain step has no children and one with a value has that
    // value at 0, one place earlier than in memberStep().
    if (right) n->children().push_back(std::move(right));
    n->type = std::move(type);
    n->staticmembername = Ident::of(name);
    n->mathop = op;
    return n;
}
inline ExprRef staticSet(TypeRef type, std::u16string_view name, ExprRef value) {
    auto n = node<ZLS_Expression_StaticSetValue>({std::move(value)});
    n->type = std::move(type);
    n->staticmembername = Ident::of(name);
    return n;
}

}  // namespace zoka::test
