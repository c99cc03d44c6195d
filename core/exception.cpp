/*
 * Builds the exceptions scripts see and throws them through native code. One table gives each
 * `ErrorKind` its base, name and default message; `Exception::typeOf` turns the rows into type
 * descriptors, and `bindKind` gives each descriptor its base, constructors and properties. Native
 * callers enter through the throw functions, which wrap the exception object in a `HostError`;
 * scripts enter through the bound constructors. A null message means "use the default" on both
 * paths, so script constructors replace a null the script passed before it gets that far.
 */
#include "core/exception.h"

#include <array>

#include "core/binder.h"
#include "core/messages.h"
#include "core/reflection.h"
#include "core/utf.h"

namespace zoka {
namespace {

// `base` is the kind directly above; the root names itself, and `bindKind` leaves its base unset.
struct KindRow {
    ErrorKind kind;
    ErrorKind base;
    const char16_t* nameSpace;
    const char16_t* name;
    const char16_t* defaultMessage;
};

// The platform's exception kinds, their bases and default messages.
constexpr std::array<KindRow, kErrorKindCount> kKinds{{
    {ErrorKind::Exception, ErrorKind::Exception, u"System", u"Exception",
     u"Exception of type 'System.Exception' was thrown."},
    {ErrorKind::SystemException, ErrorKind::Exception, u"System", u"SystemException",
     u"System error."},
    {ErrorKind::Application, ErrorKind::Exception, u"System", u"ApplicationException",
     u"Error in the application."},
    {ErrorKind::Argument, ErrorKind::SystemException, u"System", u"ArgumentException",
     u"Value does not fall within the expected range."},
    {ErrorKind::ArgumentNull, ErrorKind::Argument, u"System", u"ArgumentNullException",
     u"Value cannot be null."},
    {ErrorKind::ArgumentOutOfRange, ErrorKind::Argument, u"System", u"ArgumentOutOfRangeException",
     u"Specified argument was out of the range of valid values."},
    {ErrorKind::Arithmetic, ErrorKind::SystemException, u"System", u"ArithmeticException",
     u"Overflow or underflow in the arithmetic operation."},
    {ErrorKind::Overflow, ErrorKind::Arithmetic, u"System", u"OverflowException",
     u"Arithmetic operation resulted in an overflow."},
    {ErrorKind::DivideByZero, ErrorKind::Arithmetic, u"System", u"DivideByZeroException",
     u"Attempted to divide by zero."},
    {ErrorKind::Format, ErrorKind::SystemException, u"System", u"FormatException",
     u"One of the identified items was in an invalid format."},
    {ErrorKind::IndexOutOfRange, ErrorKind::SystemException, u"System", u"IndexOutOfRangeException",
     u"Index was outside the bounds of the array."},
    {ErrorKind::InvalidCast, ErrorKind::SystemException, u"System", u"InvalidCastException",
     u"Specified cast is not valid."},
    {ErrorKind::InvalidOperation, ErrorKind::SystemException, u"System",
     u"InvalidOperationException",
     u"Operation is not valid due to the current state of the object."},
    {ErrorKind::NotImplemented, ErrorKind::SystemException, u"System", u"NotImplementedException",
     u"The method or operation is not implemented."},
    {ErrorKind::NotSupported, ErrorKind::SystemException, u"System", u"NotSupportedException",
     u"Specified method is not supported."},
    {ErrorKind::NullReference, ErrorKind::SystemException, u"System", u"NullReferenceException",
     u"Object reference not set to an instance of an object."},
    {ErrorKind::KeyNotFound, ErrorKind::SystemException, u"System.Collections.Generic",
     u"KeyNotFoundException", u"The given key was not present in the dictionary."},
    {ErrorKind::AmbiguousMatch, ErrorKind::SystemException, u"System.Reflection",
     u"AmbiguousMatchException", u"Ambiguous match found."},
    {ErrorKind::ArrayTypeMismatch, ErrorKind::SystemException, u"System",
     u"ArrayTypeMismatchException",
     u"Attempted to access an element as a type incompatible with the array."},
    {ErrorKind::Target, ErrorKind::Application, u"System.Reflection", u"TargetException",
     u"Exception of type 'System.Reflection.TargetException' was thrown."},
    {ErrorKind::TargetParameterCount, ErrorKind::Application, u"System.Reflection",
     u"TargetParameterCountException",
     u"Number of parameters specified does not match the expected number."},
    {ErrorKind::MemberAccess, ErrorKind::SystemException, u"System", u"MemberAccessException",
     u"Cannot access member."},
    {ErrorKind::FieldAccess, ErrorKind::MemberAccess, u"System", u"FieldAccessException",
     u"Attempted to access a field that is not accessible by the caller."},
    {ErrorKind::MissingMember, ErrorKind::MemberAccess, u"System", u"MissingMemberException",
     u"Attempted to access a missing member."},
    {ErrorKind::MissingMethod, ErrorKind::MissingMember, u"System", u"MissingMethodException",
     u"Attempted to access a missing method."},
    {ErrorKind::MissingField, ErrorKind::MissingMember, u"System", u"MissingFieldException",
     u"Attempted to access a non-existing field."},
    {ErrorKind::ObjectDisposed, ErrorKind::InvalidOperation, u"System", u"ObjectDisposedException",
     u"Cannot access a disposed object."},
    {ErrorKind::UnauthorizedAccess, ErrorKind::SystemException, u"System",
     u"UnauthorizedAccessException", u"Attempted to perform an unauthorized operation."},
    {ErrorKind::IO, ErrorKind::SystemException, u"System.IO", u"IOException",
     u"I/O error occurred."},
    {ErrorKind::FileNotFound, ErrorKind::IO, u"System.IO", u"FileNotFoundException",
     u"Unable to find the specified file."},
    {ErrorKind::DirectoryNotFound, ErrorKind::IO, u"System.IO", u"DirectoryNotFoundException",
     u"Attempted to access a path that is not on the disk."},
}};

// Row i must describe kind i. A row missing at the end is also caught: the array fills the gap
// with zeroed rows, whose kind 0 does not match their index.
constexpr bool tableInOrder() {
    for (int i = 0; i < kErrorKindCount; ++i)
        if (static_cast<int>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(tableInOrder(), "one row per ErrorKind, in enumeration order");

// Descriptors are compared by address, which works because `typeOf` makes exactly one per kind. A
// type that is not in the table gets the first row, Exception.
const KindRow& rowOf(const HostType& type) {
    for (const KindRow& row : kKinds)
        if (&Exception::typeOf(row.kind) == &type) return row;
    return kKinds[0];
}

// The platform's text for an exception without a message of its own.
Ref<String> thrownText(const HostType& type) {
    return String::make(core::msg::thrownText(type.fullName()));
}

// The default message of `type`: its own, or the nearest kind's above it.
Ref<String> defaultMessage(const HostType& type) {
    // Walks up from the type itself, so the nearest kind wins. A type without a row that derives
    // from ArgumentException gets "Value does not fall within the expected range."
    for (const HostType* t = &type; t; t = t->base())
        for (const KindRow& row : kKinds)
            if (&Exception::typeOf(row.kind) == t) {
                // The root's text names System.Exception, so it is used only for that very type. A
                // type whose nearest kind is the root gets the text with its own name instead.
                if (t == &type || row.kind != ErrorKind::Exception)
                    return String::make(row.defaultMessage);
                return thrownText(type);
            }
    return thrownText(type);
}

// A null message given to a constructor is not the parameterless form: the
// platform then reports the generic text, not the kind's default.
Ref<String> givenMessage(const HostType& type, Ref<String> message) {
    return message ? std::move(message) : thrownText(type);
}

// Tells whether an exception of this type has to be an `ArgumentError`, the class that carries the
// parameter name and actual value.
bool isArgumentType(const HostType& type) {
    for (const HostType* t = &type; t; t = t->base())
        if (t == &Exception::typeOf(ErrorKind::Argument)) return true;
    return false;
}

// "Parameter name: ..." and "Actual value was ...", as the platform adds
// them below the message.
Ref<String> argumentMessage(const HostType& type, Ref<String> message, const Ref<String>& paramName,
                            const Var& actualValue) {
    // A null message is replaced by the default before anything is added. ArgumentNull with no
    // message and the parameter "value" becomes "Value cannot be null.", a line break and
    // "Parameter name: value". A null or empty name adds no line.
    std::u16string text(textOf(message ? message : defaultMessage(type)));
    if (paramName && !paramName->text().empty()) text += u"\nParameter name: " + paramName->text();
    if (!actualValue.isNone())
        text += u"\nActual value was " + reflect::textOf(actualValue)->text() + u".";
    return String::make(std::move(text));
}

using Message = Ref<String>;
using Inner = Ref<Exception>;

// The type comes from the constructor's declaring type, so the same code builds the right
// exception for whichever descriptor it was bound to.
template <class... A>
Ref<Exception> argumentError(const MethodInfo& m, A&&... parts) {
    return make<ArgumentError>(*m.declaringType, std::forward<A>(parts)...);
}

// The constructors of each kind, in the platform's order and with its
// parameter names.
void bindPlainConstructors(TypeBuilder<Exception>& b) {
    // The parameterless form passes a null message on, and the `Exception` constructor turns it
    // into the kind's default. The other forms go through `givenMessage`, so a null there gives
    // the generic text.
    b.ctor([](const MethodInfo& m) { return make<Exception>(*m.declaringType, Message()); })
        .ctor([](const MethodInfo& m, Message message) {
            const HostType& type = *m.declaringType;
            return make<Exception>(type, givenMessage(type, std::move(message)));
        })
        .arg(u"message")
        .ctor([](const MethodInfo& m, Message message, Inner inner) {
            const HostType& type = *m.declaringType;
            return make<Exception>(type, givenMessage(type, std::move(message)), std::move(inner));
        })
        .args(u"message", u"innerException");
}

void bindArgumentConstructors(TypeBuilder<Exception>& b) {
    b.ctor([](const MethodInfo& m) { return argumentError(m, Message(), Message()); })
        .ctor([](const MethodInfo& m, Message message) {
            return argumentError(m, givenMessage(*m.declaringType, message), Message());
        })
        .arg(u"message")
        .ctor([](const MethodInfo& m, Message message, Inner inner) {
            // The empty `Var` fills the place of the actual value, so that `inner` lands in the
            // last parameter.
            return argumentError(m, givenMessage(*m.declaringType, message), Message(), Var(),
                                 std::move(inner));
        })
        .args(u"message", u"innerException")
        .ctor([](const MethodInfo& m, Message message, Message paramName, Inner inner) {
            return argumentError(m, givenMessage(*m.declaringType, message), paramName, Var(),
                                 std::move(inner));
        })
        .args(u"message", u"paramName", u"innerException")
        .ctor([](const MethodInfo& m, Message message, Message paramName) {
            return argumentError(m, givenMessage(*m.declaringType, message), paramName);
        })
        .args(u"message", u"paramName");
}

// A single string is the parameter name here, not the message, and the form with two strings takes
// the name first. Both are the reverse of ArgumentException, so the two sets of constructors
// cannot be merged.
void bindArgumentNullConstructors(TypeBuilder<Exception>& b) {
    b.ctor([](const MethodInfo& m) { return argumentError(m, Message(), Message()); })
        .ctor([](const MethodInfo& m, Message paramName) {
            // No message was offered, so null is passed on and the kind's default is used, not the
            // generic text of `givenMessage`.
            return argumentError(m, Message(), paramName);
        })
        .arg(u"paramName")
        .ctor([](const MethodInfo& m, Message message, Inner inner) {
            return argumentError(m, givenMessage(*m.declaringType, message), Message(), Var(),
                                 std::move(inner));
        })
        .args(u"message", u"innerException")
        .ctor([](const MethodInfo& m, Message paramName, Message message) {
            return argumentError(m, givenMessage(*m.declaringType, message), paramName);
        })
        .args(u"paramName", u"message");
}

// Like ArgumentNull, the name comes before the message; the last form also records the rejected
// value, which adds its own line to the message unless it is null.
void bindOutOfRangeConstructors(TypeBuilder<Exception>& b) {
    b.ctor([](const MethodInfo& m) { return argumentError(m, Message(), Message()); })
        .ctor([](const MethodInfo& m, Message paramName) {
            return argumentError(m, Message(), paramName);
        })
        .arg(u"paramName")
        .ctor([](const MethodInfo& m, Message paramName, Message message) {
            return argumentError(m, givenMessage(*m.declaringType, message), paramName);
        })
        .args(u"paramName", u"message")
        .ctor([](const MethodInfo& m, Message message, Inner inner) {
            return argumentError(m, givenMessage(*m.declaringType, message), Message(), Var(),
                                 std::move(inner));
        })
        .args(u"message", u"innerException")
        .ctor([](const MethodInfo& m, Message paramName, const Var& actualValue, Message message) {
            return argumentError(m, givenMessage(*m.declaringType, message), paramName,
                                 actualValue);
        })
        .args(u"paramName", u"actualValue", u"message");
}

void bindKind(HostType& t) {
    const KindRow& row = rowOf(t);
    // The root's row names itself as base. Setting that would make the chain a loop, and the walks
    // over `base()` in this code would not end.
    if (row.kind != ErrorKind::Exception) t.setBase(&Exception::typeOf(row.base));
    TypeBuilder<Exception> b(t);
    switch (row.kind) {
        case ErrorKind::Argument:
            // ArgumentNull and ArgumentOutOfRange have this kind as their base, so ParamName is
            // bound here alone. The getter is a member of `ArgumentError`, which is why exceptions
            // of these kinds must be built as that class.
            bindArgumentConstructors(b);
            b.property(u"ParamName", &ArgumentError::paramName);
            break;
        case ErrorKind::ArgumentNull:
            bindArgumentNullConstructors(b);
            break;
        case ErrorKind::ArgumentOutOfRange:
            bindOutOfRangeConstructors(b);
            // Only this kind exposes the actual value, although every `ArgumentError` has the
            // field.
            b.property(u"ActualValue", &ArgumentError::actualValue);
            break;
        default:
            bindPlainConstructors(b);
    }
    // Bound for every kind, whichever constructors it got above.
    b.property(u"Message", &Exception::message)
        .property(u"InnerException", &Exception::inner)
        .method(u"ToString", [](const Exception& e) { return e.toString(); });
}

}  // namespace

// After this `message_` is never null, because `defaultMessage` always yields a string. The type
// is kept as a plain pointer, so its descriptor must outlive the exception.
Exception::Exception(const HostType& type, Ref<String> message, Ref<Exception> inner)
    : type_(&type),
      message_(message ? std::move(message) : defaultMessage(type)),
      inner_(std::move(inner)) {}

// The descriptors are made together on the first call and never deleted, so their addresses stay
// valid as identities until the process ends. `bindKind` calls this function, so it must not run
// while the array is being filled: re-entering the initializer of a local static is undefined.
const HostType& Exception::typeOf(ErrorKind kind) {
    static const std::array<HostType*, kErrorKindCount> descriptors = [] {
        std::array<HostType*, kErrorKindCount> d{};
        for (const KindRow& row : kKinds)
            d[static_cast<int>(row.kind)] =
                new HostType(row.nameSpace, row.name, TypeFlags::None, &bindKind);
        return d;
    }();
    return *descriptors[static_cast<int>(kind)];
}

Ref<Exception> Exception::make(ErrorKind kind, std::u16string_view message) {
    const HostType& type = typeOf(kind);
    // An empty view means that no message was given, so the default text applies; an exception
    // with a deliberately empty message cannot be made this way.
    Ref<String> text = message.empty() ? Ref<String>() : String::make(std::u16string(message));
    // The test follows the base chain, so ArgumentNull and ArgumentOutOfRange are built as
    // `ArgumentError` too, here without a parameter name. The `zoka::` prefix is needed because
    // plain `make` would name this member function.
    if (isArgumentType(type))
        return zoka::make<ArgumentError>(type, std::move(text), Ref<String>());
    return zoka::make<Exception>(type, std::move(text));
}

// The full text, with parameter name and value, is composed once, here. `argumentMessage` takes
// those two by reference and the base is initialized before the members, so they are still intact
// when read and are moved only afterwards.
ArgumentError::ArgumentError(const HostType& type, Ref<String> message, Ref<String> paramName,
                             Var actualValue, Ref<Exception> inner)
    : Exception(type, argumentMessage(type, std::move(message), paramName, actualValue),
                std::move(inner)),
      paramName_(std::move(paramName)),
      actualValue_(std::move(actualValue)) {}

// The base reports the inner exception; the actual value is added because it may be any object,
// even one that leads back to this exception.
void ArgumentError::visitRefs(RefVisitor& v) const {
    Exception::visitRefs(v);
    if (actualValue_.isObject()) v.visit(actualValue_.ref());
}

// True for the exception's own type and for every type above it: an ArgumentNull error is also
// Argument, SystemException and Exception, but not Arithmetic.
bool Exception::is(const HostType& type) const noexcept {
    for (const HostType* t = type_; t; t = t->base())
        if (t == &type) return true;
    return false;
}

bool Exception::is(ErrorKind kind) const noexcept {
    return is(typeOf(kind));
}

// Gives the full type name, a colon and the message, as in "System.DivideByZeroException:
// Attempted to divide by zero." The inner exception is not included.
Ref<String> Exception::toString() const {
    return String::make(type_->fullName() + u": " + std::u16string(textOf(message_)));
}

void Exception::visitRefs(RefVisitor& v) const {
    if (inner_) v.visit(Ref<Object>(inner_));
}

// Throwing null becomes a null reference error, so `ex_` always holds an exception. `what_` is
// made from `ex_`, so `ex_` must be declared before it in the class: members are initialized in
// declaration order.
HostError::HostError(Ref<Exception> ex)
    : ex_(ex ? std::move(ex) : Exception::make(ErrorKind::NullReference)),
      what_(ex_->toString()->toUtf8()) {}

void throwError(ErrorKind kind, std::u16string_view message) {
    throw HostError(Exception::make(kind, message));
}

// A null `ex` is allowed and turns into a null reference error in `HostError`.
void throwError(Ref<Exception> ex) {
    throw HostError(std::move(ex));
}

// `kind` must be Argument or one below it, because the object is an `ArgumentError` whatever kind
// is passed. An empty message selects the kind's default, to which the parameter name is then
// added.
void throwArgumentError(ErrorKind kind, std::u16string_view message,
                        std::u16string_view paramName) {
    throw HostError(
        make<ArgumentError>(Exception::typeOf(kind),
                            message.empty() ? Ref<String>() : String::make(std::u16string(message)),
                            String::make(std::u16string(paramName))));
}

// Unlike `throwArgumentError`, the message is taken as given, so an empty one does not select the
// default. A null `actualValue` leaves out the line about the actual value.
void throwOutOfRange(std::u16string_view message, std::u16string_view paramName,
                     const Var& actualValue) {
    throw HostError(make<ArgumentError>(Exception::typeOf(ErrorKind::ArgumentOutOfRange),
                                        String::make(std::u16string(message)),
                                        String::make(std::u16string(paramName)), actualValue));
}

}  // namespace zoka
