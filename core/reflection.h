#pragma once
// The reflection operations the script runtime needs over host types, as
// plain functions over descriptors. Each is tested on its own. Names, flags,
// bases, interfaces and member lists are read off HostType directly; what
// needs a rule lives here.

#include <span>
#include <vector>

#include "core/host_type.h"
#include "core/string.h"

namespace zoka {

class Delegate;

namespace reflect {

// ---- Types. ----
// Whether a value of type `source` can be held as a `target`: the same type,
// a base class, an implemented interface, object, or (arrays of references)
// an array of such element types.
bool isAssignableFrom(const HostType& target, const HostType& source);
// Whether `value` can be held as a `target`; none fits every reference type.
bool isInstanceOf(const HostType& target, const Var& value);
// The constructed type definition<arguments...> (errors when it does not fit).
const HostType& constructGeneric(const HostType& definition,
                                 std::span<const HostType* const> arguments);

// ---- Methods. ----
// The public method called `name`; null when there is none; an ambiguity
// error when the name is overloaded.
const MethodInfo* findMethod(const HostType& type, std::u16string_view name);
// The method called `name` whose parameters take values of `argTypes`
// (identity, bases, interfaces, object, the numeric widenings but those to
// decimal, as the platform's reflection binder has them), the most specific
// when several do; null when none does; an ambiguity error on a tie; an
// argument error when one of `argTypes` is null.
const MethodInfo* findMethod(const HostType& type, std::u16string_view name,
                             std::span<const HostType* const> argTypes);
// The generic method definition made concrete over `typeArguments`.
const MethodInfo& makeGenericMethod(const MethodInfo& definition,
                                    std::span<const HostType* const> typeArguments);
// Calls `method` on `target` (none for statics). Arguments pass unchanged,
// but for numeric widening (as in findMethod); none for a value-type
// parameter passes its zero; an argument that cannot pass as its parameter's
// type is an argument error.
Var invoke(const MethodInfo& method, const Var& target, std::span<const Var> args);

// ---- Params arrays, as the platform's binder fills them. ----
// The element type of `m`'s params array; null when it has none.
const HostType* paramArrayElement(const MethodInfo& m);
// The method called `name` whose params array takes the arguments past its
// other parameters one element each: the form the binder tries when no
// parameter list takes `argTypes` as they are (findMethod above). The most
// specific when several do; null when none does; the errors of findMethod.
const MethodInfo* findExpandedMethod(const HostType& type, std::u16string_view name,
                                     std::span<const HostType* const> argTypes);
// Whether a call with `args` fills `m`'s params array element by element:
// it has one, and the arguments do not end in the array itself (or none) at
// its place.
bool fillsParamArray(const MethodInfo& m, std::span<const Var> args);
// Calls `method` as the binder does: the arguments at and after the place
// of a params array they fill become its elements; then as invoke.
Var invokeBound(const MethodInfo& method, const Var& target, std::span<const Var> args);

// ---- Constructors. ----
const MethodInfo* findConstructor(const HostType& type, std::span<const HostType* const> argTypes);
const MethodInfo* firstConstructor(const HostType& type);
// A new object by the parameterless constructor (zero of a value type).
Var createInstance(const HostType& type);

// ---- Fields and events. ----
const FieldInfo* findField(const HostType& type, std::u16string_view name);
Var getField(const FieldInfo& field, const Var& target);
void setField(const FieldInfo& field, const Var& target, const Var& value);
const EventInfo* findEvent(const HostType& type, std::u16string_view name);
void addEventHandler(const EventInfo& event, const Var& target, const Ref<Delegate>& handler);
void removeEventHandler(const EventInfo& event, const Var& target, const Ref<Delegate>& handler);

// ---- Delegates. ----
// The "Invoke" method of a delegate type: its parameters and result.
const MethodInfo& delegateSignature(const HostType& delegateType);
// A delegate of `delegateType` that calls `method` on `target`.
Ref<Delegate> makeDelegate(const HostType& delegateType, const Var& target,
                           const MethodInfo& method);
// The platform's combination: a null side gives the other side.
Ref<Delegate> combine(const Ref<Delegate>& a, const Ref<Delegate>& b);
// Removes the last occurrence of b's call list from a's; a unchanged when it
// is absent; null when nothing is left.
Ref<Delegate> remove(const Ref<Delegate>& a, const Ref<Delegate>& b);
// Invocation with a list of argument objects (checked and widened as invoke).
Var dynamicInvoke(const Delegate& d, std::span<const Var> args);

// ---- Any value. ----
Ref<String> textOf(const Var& value);
bool valueEquals(const Var& a, const Var& b);
std::size_t valueHash(const Var& v);

}  // namespace reflect
}  // namespace zoka
