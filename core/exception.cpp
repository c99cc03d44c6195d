#include "core/exception.h"

#include <array>

#include "core/binder.h"
#include "core/utf.h"

namespace zoka {
namespace {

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
}};

constexpr bool tableInOrder() {
    for (int i = 0; i < kErrorKindCount; ++i)
        if (static_cast<int>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(tableInOrder(), "one row per ErrorKind, in enumeration order");

const KindRow& rowOf(const HostType& type) {
    for (const KindRow& row : kKinds)
        if (&Exception::typeOf(row.kind) == &type) return row;
    return kKinds[0];
}

// The platform's text for an exception without a message of its own.
Ref<String> thrownText(const HostType& type) {
    return String::make(u"Exception of type '" + type.fullName() + u"' was thrown.");
}

// The default message of `type`: its own, or the nearest kind's above it.
Ref<String> defaultMessage(const HostType& type) {
    for (const HostType* t = &type; t; t = t->base())
        for (const KindRow& row : kKinds)
            if (&Exception::typeOf(row.kind) == t) {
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

void bindKind(HostType& t) {
    const KindRow& row = rowOf(t);
    if (row.kind != ErrorKind::Exception) t.setBase(&Exception::typeOf(row.base));
    TypeBuilder<Exception> b(t);
    b.ctor([](const MethodInfo& m) { return make<Exception>(*m.declaringType, Ref<String>()); })
        .ctor([](const MethodInfo& m, Ref<String> message) {
            const HostType& type = *m.declaringType;
            return make<Exception>(type, givenMessage(type, std::move(message)));
        })
        .arg(u"message")
        .ctor([](const MethodInfo& m, Ref<String> message, Ref<Exception> inner) {
            const HostType& type = *m.declaringType;
            return make<Exception>(type, givenMessage(type, std::move(message)), std::move(inner));
        })
        .arg(u"message")
        .arg(u"innerException")
        .property(u"Message", &Exception::message)
        .property(u"InnerException", &Exception::inner)
        .method(u"ToString", [](const Exception& e) { return e.toString(); });
}

}  // namespace

Exception::Exception(const HostType& type, Ref<String> message, Ref<Exception> inner)
    : type_(&type),
      message_(message ? std::move(message) : defaultMessage(type)),
      inner_(std::move(inner)) {}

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
    return zoka::make<Exception>(
        typeOf(kind), message.empty() ? Ref<String>() : String::make(std::u16string(message)));
}

bool Exception::is(const HostType& type) const noexcept {
    for (const HostType* t = type_; t; t = t->base())
        if (t == &type) return true;
    return false;
}

bool Exception::is(ErrorKind kind) const noexcept {
    return is(typeOf(kind));
}

Ref<String> Exception::toString() const {
    return String::make(type_->fullName() + u": " + std::u16string(textOf(message_)));
}

void Exception::visitRefs(RefVisitor& v) const {
    if (inner_) v.visit(Ref<Object>(inner_));
}

HostError::HostError(Ref<Exception> ex)
    : ex_(ex ? std::move(ex) : Exception::make(ErrorKind::NullReference)),
      what_(ex_->toString()->toUtf8()) {}

void throwError(ErrorKind kind, std::u16string_view message) {
    throw HostError(Exception::make(kind, message));
}

void throwError(Ref<Exception> ex) {
    throw HostError(std::move(ex));
}

void throwArgumentError(ErrorKind kind, std::u16string_view message,
                        std::u16string_view paramName) {
    std::u16string text(message.empty()
                            ? std::u16string_view(kKinds[static_cast<int>(kind)].defaultMessage)
                            : message);
    text += u"\nParameter name: ";
    text += paramName;
    throwError(kind, text);
}

}  // namespace zoka
