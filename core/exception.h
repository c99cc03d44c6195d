#pragma once
// Host exceptions. An exception is a host object whose descriptor names its
// kind; scripts catch by kind through assignability, so each kind has its own
// descriptor with the platform's name and base. In C++ every kind is thrown
// as one type, HostError, which carries the object.

#include <exception>
#include <string>

#include "core/object.h"
#include "core/string.h"
#include "core/var.h"

namespace zoka {

// The kinds the host raises, with the platform's names and bases (the table
// in exception.cpp).
enum class ErrorKind {
    Exception,
    SystemException,
    Application,
    Argument,
    ArgumentNull,
    ArgumentOutOfRange,
    Arithmetic,
    Overflow,
    DivideByZero,
    Format,
    IndexOutOfRange,
    InvalidCast,
    InvalidOperation,
    NotImplemented,
    NotSupported,
    NullReference,
    KeyNotFound,
    AmbiguousMatch,
    ArrayTypeMismatch,
    Target,
    TargetParameterCount,
    MemberAccess,
    FieldAccess,
    MissingMember,
    MissingMethod,
    MissingField,
    ObjectDisposed,
    UnauthorizedAccess,
    IO,
    FileNotFound,
    DirectoryNotFound,
};
inline constexpr int kErrorKindCount = static_cast<int>(ErrorKind::DirectoryNotFound) + 1;

class Exception : public Object {
public:
    // A null message takes the kind's default text, as on the platform.
    Exception(const HostType& type, Ref<String> message, Ref<Exception> inner = {});

    const HostType& hostType() const override { return *type_; }
    static const HostType& typeOf(ErrorKind kind);
    static const HostType& staticType() { return typeOf(ErrorKind::Exception); }
    static Ref<Exception> make(ErrorKind kind, std::u16string_view message = {});

    const Ref<String>& message() const noexcept { return message_; }
    const Ref<Exception>& inner() const noexcept { return inner_; }
    // Whether this exception is of `kind` or of a kind derived from it.
    bool is(ErrorKind kind) const noexcept;
    bool is(const HostType& type) const noexcept;

    // "<full type name>: <message>", as the platform prints an exception.
    Ref<String> toString() const override;
    void visitRefs(RefVisitor& v) const override;

private:
    const HostType* type_;
    Ref<String> message_;
    Ref<Exception> inner_;
};

// An exception of ArgumentException or a kind derived from it: it also
// names the parameter and, for a value out of range, may keep the value
// given. Its message shows both below the text, as the platform's does:
// "Parameter name: NAME" (when a name is given), then "Actual value was
// VALUE." (when a value is).
class ArgumentError final : public Exception {
public:
    // A null message takes the kind's default text.
    ArgumentError(const HostType& type, Ref<String> message, Ref<String> paramName,
                  Var actualValue = {}, Ref<Exception> inner = {});

    const Ref<String>& paramName() const noexcept { return paramName_; }
    const Var& actualValue() const noexcept { return actualValue_; }
    void visitRefs(RefVisitor& v) const override;

private:
    Ref<String> paramName_;
    Var actualValue_;
};

// The one C++ exception type that carries a host exception.
class HostError : public std::exception {
public:
    // Given no exception it carries a NullReferenceException instead, as
    // throwing null does on the platform.
    explicit HostError(Ref<Exception> ex);
    const Ref<Exception>& exception() const noexcept { return ex_; }
    bool is(ErrorKind kind) const noexcept { return ex_->is(kind); }
    // The message text alone (UTF-16).
    std::u16string_view message() const noexcept { return textOf(ex_->message()); }
    // "<kind>: <message>" in UTF-8.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    Ref<Exception> ex_;
    std::string what_;
};

// Throws a host exception of `kind`; an empty message takes the default text.
[[noreturn]] void throwError(ErrorKind kind, std::u16string_view message = {});
[[noreturn]] void throwError(Ref<Exception> ex);
// An argument error naming its parameter, as the platform words it: the
// message (or the kind's default), a line feed, "Parameter name: " + name.
[[noreturn]] void throwArgumentError(ErrorKind kind, std::u16string_view message,
                                     std::u16string_view paramName);
// An out-of-range error that also shows the value it was given.
[[noreturn]] void throwOutOfRange(std::u16string_view message, std::u16string_view paramName,
                                  const Var& actualValue);

}  // namespace zoka
