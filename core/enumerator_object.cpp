/*
 * Wraps a native `Enumerator` as an object scripts can hold, and describes the two interfaces and
 * the class they see. Construction and `reset` both obtain a fresh native enumerator, `moveNext`
 * copies its element into `current_` and sets the state, and `current` uses that state to return
 * the element or choose an error.
 */
#include "core/enumerator_object.h"

#include "core/binder.h"
#include "core/messages.h"

namespace zoka {

EnumeratorObject::EnumeratorObject(Var collection) : collection_(std::move(collection)) {
    reset();
}

Ref<EnumeratorObject> EnumeratorObject::of(const Var& collection) {
    return make<EnumeratorObject>(collection);
}

void EnumeratorObject::reset() {
    enumerator_ = enumerate(collection_);
    // A null enumerator means the value cannot be enumerated. Since the constructor runs through
    // here too, a finished object always starts with a usable enumerator.
    if (!enumerator_) throwError(ErrorKind::InvalidCast);
    current_ = Var();
    state_ = State::Before;
}

bool EnumeratorObject::moveNext() {
    // Once the end is reached the native enumerator is not asked again; only `reset` leaves this
    // state.
    if (state_ == State::After) return false;
    if (enumerator_->moveNext(current_)) {
        state_ = State::On;
        return true;
    }
    // Drops the last element, so a finished enumerator does not keep it alive.
    current_ = Var();
    state_ = State::After;
    return false;
}

const Var& EnumeratorObject::current() const {
    if (state_ == State::On) return current_;
    // The generic collections word it in one text, the others in two.
    const HostType* type = collection_.runtimeType();
    // This test comes first, so generic collections get the same text before the start and after
    // the end.
    if (type && type->genericDefinition())
        throwError(ErrorKind::InvalidOperation, core::msg::kEnumerationOutside);
    if (state_ == State::Before) throwError(ErrorKind::InvalidOperation, core::msg::kNotStarted);
    throwError(ErrorKind::InvalidOperation, core::msg::kFinished);
}

void EnumeratorObject::visitRefs(RefVisitor& v) const {
    if (collection_.isObject()) v.visit(collection_.ref());
    if (current_.isObject()) v.visit(current_.ref());
}

void EnumeratorObject::clearRefs() {
    // The locals take over the references and release them at the end of the function. By then
    // both fields are empty, so a destructor that this triggers cannot meet a half-cleared object.
    const Var collection = std::exchange(collection_, Var());
    const Var current = std::exchange(current_, Var());
}

namespace {

// The members of the interface, which the class implements.
void bindEnumeratorMembers(TypeBuilder<EnumeratorObject>& b) {
    b.method(u"MoveNext", &EnumeratorObject::moveNext)
        .property(u"Current", &EnumeratorObject::current)
        .method(u"Reset", &EnumeratorObject::reset);
}

}  // namespace

const HostType& EnumeratorObject::enumeratorInterface() {
    static const HostType type =
        describe<EnumeratorObject>(u"System.Collections", u"IEnumerator", &bindEnumeratorMembers,
                                   TypeFlags::Interface | TypeFlags::Abstract);
    return type;
}

const HostType& EnumeratorObject::enumerableInterface() {
    static const HostType type = describe<Object>(
        u"System.Collections", u"IEnumerable",
        [](TypeBuilder<Object>& b) {
            b.method(u"GetEnumerator", [](const Var& self) {
                 return of(self);
             }).returns(enumeratorInterface());
        },
        TypeFlags::Interface | TypeFlags::Abstract);
    return type;
}

// The class behind every enumerator scripts get; its members are the
// interface's, found through the interface.
const HostType& EnumeratorObject::staticType() {
    static const HostType type = describe<EnumeratorObject>(u"System.Collections", u"Enumerator",
                                                            [](TypeBuilder<EnumeratorObject>& b) {
                                                                // Makes script enumerators pass as IEnumerator,
                                                                // while the members are bound by the same function
                                                                // as the interface's and so cannot drift apart.
                                                                b.implements(enumeratorInterface());
                                                                bindEnumeratorMembers(b);
                                                            });
    return type;
}

}  // namespace zoka
