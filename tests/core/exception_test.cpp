/*
 * Checks exception objects, and the C++ throw that carries them, against fixed names and texts. A
 * table with one row per kind drives the first test, which walks each descriptor's base chain and
 * builds the exception both by kind and through reflection. The later tests look up constructors
 * and getters on the same descriptors, or throw and inspect the HostError that arrives. Argument
 * errors have their own tests because a parameter name and a value also shape their message. The
 * last test hangs two new types under existing kinds to see which default message each one takes.
 */
#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/host_type.h"
#include "core/reflection.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;

// Names, base chains and default messages as Mono 6.8 prints them.
struct KindCase {
    ErrorKind kind;
    const char16_t* chain;  // the full name, then each base up to System.Object
    // The text expected when no message is given. It is also the tail of the expected ToString,
    // after the full name and ": ".
    const char16_t* message;
};

// chainOf's result is compared with this character by character, so the separator has to be
// exactly " <- " here and in each row below.
constexpr const char16_t* kArgumentChain =
    u"System.ArgumentException <- System.SystemException <- System.Exception <- System.Object";

// Long chains are split into adjacent literals, which the compiler joins, so a space at the end of
// one piece is part of the expected text. The rows for Exception and Target expect the generic
// "Exception of type '...' was thrown." sentence with their own full name in it.
const KindCase kKindCases[] = {
    {ErrorKind::Exception, u"System.Exception <- System.Object",
     u"Exception of type 'System.Exception' was thrown."},
    {ErrorKind::SystemException, u"System.SystemException <- System.Exception <- System.Object",
     u"System error."},
    {ErrorKind::Application, u"System.ApplicationException <- System.Exception <- System.Object",
     u"Error in the application."},
    {ErrorKind::Argument, kArgumentChain, u"Value does not fall within the expected range."},
    {ErrorKind::ArgumentNull,
     u"System.ArgumentNullException <- System.ArgumentException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"Value cannot be null."},
    {ErrorKind::ArgumentOutOfRange,
     u"System.ArgumentOutOfRangeException <- System.ArgumentException <- System.SystemException "
     u"<- System.Exception <- System.Object",
     u"Specified argument was out of the range of valid values."},
    {ErrorKind::Arithmetic,
     u"System.ArithmeticException <- System.SystemException <- System.Exception <- System.Object",
     u"Overflow or underflow in the arithmetic operation."},
    {ErrorKind::Overflow,
     u"System.OverflowException <- System.ArithmeticException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"Arithmetic operation resulted in an overflow."},
    {ErrorKind::DivideByZero,
     u"System.DivideByZeroException <- System.ArithmeticException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"Attempted to divide by zero."},
    {ErrorKind::Format,
     u"System.FormatException <- System.SystemException <- System.Exception <- System.Object",
     u"One of the identified items was in an invalid format."},
    {ErrorKind::IndexOutOfRange,
     u"System.IndexOutOfRangeException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Index was outside the bounds of the array."},
    {ErrorKind::InvalidCast,
     u"System.InvalidCastException <- System.SystemException <- System.Exception <- System.Object",
     u"Specified cast is not valid."},
    {ErrorKind::InvalidOperation,
     u"System.InvalidOperationException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Operation is not valid due to the current state of the object."},
    {ErrorKind::NotImplemented,
     u"System.NotImplementedException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"The method or operation is not implemented."},
    {ErrorKind::NotSupported,
     u"System.NotSupportedException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Specified method is not supported."},
    {ErrorKind::NullReference,
     u"System.NullReferenceException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Object reference not set to an instance of an object."},
    {ErrorKind::KeyNotFound,
     u"System.Collections.Generic.KeyNotFoundException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"The given key was not present in the dictionary."},
    {ErrorKind::AmbiguousMatch,
     u"System.Reflection.AmbiguousMatchException <- System.SystemException <- System.Exception "
     u"<- System.Object",
     u"Ambiguous match found."},
    {ErrorKind::ArrayTypeMismatch,
     u"System.ArrayTypeMismatchException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Attempted to access an element as a type incompatible with the array."},
    {ErrorKind::Target,
     u"System.Reflection.TargetException <- System.ApplicationException <- System.Exception <- "
     u"System.Object",
     u"Exception of type 'System.Reflection.TargetException' was thrown."},
    {ErrorKind::TargetParameterCount,
     u"System.Reflection.TargetParameterCountException <- System.ApplicationException <- "
     u"System.Exception <- System.Object",
     u"Number of parameters specified does not match the expected number."},
    {ErrorKind::MemberAccess,
     u"System.MemberAccessException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Cannot access member."},
    {ErrorKind::FieldAccess,
     u"System.FieldAccessException <- System.MemberAccessException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"Attempted to access a field that is not accessible by the caller."},
    {ErrorKind::MissingMember,
     u"System.MissingMemberException <- System.MemberAccessException <- System.SystemException "
     u"<- System.Exception <- System.Object",
     u"Attempted to access a missing member."},
    {ErrorKind::MissingMethod,
     u"System.MissingMethodException <- System.MissingMemberException <- "
     u"System.MemberAccessException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Attempted to access a missing method."},
    {ErrorKind::MissingField,
     u"System.MissingFieldException <- System.MissingMemberException <- "
     u"System.MemberAccessException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Attempted to access a non-existing field."},
    {ErrorKind::ObjectDisposed,
     u"System.ObjectDisposedException <- System.InvalidOperationException <- "
     u"System.SystemException <- System.Exception <- System.Object",
     u"Cannot access a disposed object."},
    {ErrorKind::UnauthorizedAccess,
     u"System.UnauthorizedAccessException <- System.SystemException <- System.Exception <- "
     u"System.Object",
     u"Attempted to perform an unauthorized operation."},
    {ErrorKind::IO,
     u"System.IO.IOException <- System.SystemException <- System.Exception <- System.Object",
     u"I/O error occurred."},
    {ErrorKind::FileNotFound,
     u"System.IO.FileNotFoundException <- System.IO.IOException <- System.SystemException <- "
     u"System.Exception <- System.Object",
     u"Unable to find the specified file."},
    {ErrorKind::DirectoryNotFound,
     u"System.IO.DirectoryNotFoundException <- System.IO.IOException <- System.SystemException "
     u"<- System.Exception <- System.Object",
     u"Attempted to access a path that is not on the disk."},
};
// Adding a kind without a row stops the build here. The check compares counts, so each new kind
// needs a row of its own and not a second row for an old one.
static_assert(std::size(kKindCases) == kErrorKindCount, "one case per kind");

// Joins the full names from the type up to its root, following base() until it is null. For the
// Overflow kind it starts with System.OverflowException, goes through System.ArithmeticException,
// System.SystemException and System.Exception, and ends at System.Object, which has no base.
std::u16string chainOf(const HostType& type) {
    std::u16string chain = type.fullName();
    for (const HostType* t = type.base(); t; t = t->base()) chain += u" <- " + t->fullName();
    return chain;
}

// One failed row does not hide the others as long as it fails an EXPECT. The ASSERT on the created
// instance ends the whole test, because the lines after it dereference that pointer.
TEST(Exception, EveryKindHasThePlatformNameBaseAndMessage) {
    for (const KindCase& c : kKindCases) {
        const HostType& type = Exception::typeOf(c.kind);
        // The same lines run for each row, so a failure is tagged with the type's full name to
        // show which row it belongs to.
        SCOPED_TRACE(fixture::u8(type.fullName()));
        EXPECT_EQ(chainOf(type), c.chain);
        // No message is passed, so the kind's default has to appear.
        Ref<Exception> e = Exception::make(c.kind);
        EXPECT_EQ(e->message()->text(), c.message);
        // For DivideByZero this expects "System.DivideByZeroException: Attempted to divide by
        // zero.".
        EXPECT_EQ(e->toString()->text(), type.fullName() + u": " + c.message);
        // The parameterless constructor gives the same default.
        const Var made = reflect::createInstance(type);
        // as<Exception>() gives null when the created object is not an Exception, so it is tested
        // before the next line reads through it.
        ASSERT_NE(made.as<Exception>(), nullptr);
        EXPECT_EQ(made.as<Exception>()->message()->text(), c.message);
        // Compares the addresses of the two name strings, not their text. Equal addresses mean the
        // instance reports this very descriptor, where a second descriptor with the same name
        // would fail.
        EXPECT_EQ(&made.runtimeType()->fullName(), &type.fullName());
    }
}

TEST(Exception, ANullMessageGivenToAConstructorIsNotTheDefault) {
    // As on the platform: new InvalidOperationException(null).Message is the
    // generic text, not the kind's default.
    const HostType& type = Exception::typeOf(ErrorKind::InvalidOperation);
    // The list of parameter types selects the overload. With one string entry the lookup finds the
    // constructor taking a message, not the parameterless one used in the test above.
    const HostType* one[] = {&types::string()};
    const MethodInfo* ctor = reflect::findConstructor(type, one);
    ASSERT_NE(ctor, nullptr);
    // One argument that is null, which differs from passing no arguments: the message constructor
    // still runs and receives the null.
    const Var none[] = {Var()};
    // A constructor has no target object, so an empty Var stands in its place and the new
    // exception comes back as the result.
    const Var e = reflect::invoke(*ctor, Var(), none);
    EXPECT_EQ(e.as<Exception>()->message()->text(),
              u"Exception of type 'System.InvalidOperationException' was thrown.");
    // A message that is not null is kept word for word, so the generic sentence is tied to the
    // null and not to this constructor.
    const Var given[] = {Var(String::make(u"busy"))};
    EXPECT_EQ(reflect::invoke(*ctor, Var(), given).as<Exception>()->message()->text(), u"busy");
}

// Builds an outer exception around an inner one and reads both parts back by reflection, then
// checks which references the outer one reports and how it prints.
TEST(Exception, MessageAndInnerExceptionAreProperties) {
    const HostType& type = Exception::typeOf(ErrorKind::Format);
    // The second parameter is typed as the base Exception, so an inner exception of another kind,
    // here Overflow, is accepted.
    const HostType* two[] = {&types::string(), &Exception::staticType()};
    const MethodInfo* ctor = reflect::findConstructor(type, two);
    ASSERT_NE(ctor, nullptr);
    Ref<Exception> inner = Exception::make(ErrorKind::Overflow);
    const Var args[] = {Var(String::make(u"outer")), Var(inner)};
    const Var e = reflect::invoke(*ctor, Var(), args);
    // Properties are reached through their getter methods, which carry the "get_" prefix. Both are
    // looked up on the FormatException descriptor.
    const MethodInfo* message = reflect::findMethod(type, u"get_Message");
    const MethodInfo* innerGet = reflect::findMethod(type, u"get_InnerException");
    // Both pointers are dereferenced below, so the test stops here if either lookup fails.
    ASSERT_TRUE(message && innerGet);
    EXPECT_EQ(reflect::textOf(reflect::invoke(*message, e, {}))->text(), u"outer");
    // Compares object addresses: the getter has to hand back the same inner exception that was
    // passed in, not an equal one.
    EXPECT_EQ(reflect::invoke(*innerGet, e, {}).object(), inner.get());
    // The declared return type is the base Exception, although the object returned here is an
    // OverflowException.
    EXPECT_EQ(innerGet->returnType, &Exception::staticType());
    // Records the address of each reference it is shown, in order. The raw pointers stay valid
    // because inner is held by this test.
    struct Collect final : RefVisitor {
        std::vector<Object*> seen;
        void visit(const Ref<Object>& r) override { seen.push_back(r.get()); }
    } collect;
    e.object()->visitRefs(collect);
    // Comparing the whole list proves two things: inner is visited exactly once, and nothing else
    // is reported, the message included.
    EXPECT_EQ(collect.seen, std::vector<Object*>{inner.get()});
    // ToString is the exception's own, hiding Object.ToString.
    const MethodInfo* toString = reflect::findMethod(type, u"ToString");
    // The next lines read declaringType and invoke the method, so a failed lookup has to end the
    // test.
    ASSERT_NE(toString, nullptr);
    EXPECT_EQ(toString->declaringType, &type);
    // The text has the outer name and message alone; the inner OverflowException leaves no trace
    // in it.
    EXPECT_EQ(reflect::textOf(reflect::invoke(*toString, e, {}))->text(),
              u"System.FormatException: outer");
}

// The parameter name is added on a line of its own after the message, whether that message was
// given or is the kind's default.
TEST(Exception, ArgumentErrorsNameTheirParameter) {
    // A given message replaces the default: "bad" with parameter "p" becomes "bad", a line break,
    // then "Parameter name: p".
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [] { throwArgumentError(ErrorKind::Argument, u"bad", u"p"); }),
        u"bad\nParameter name: p");
    // The empty message selects the default text for the kind, and the parameter line follows it
    // just the same.
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull,
                      [] { throwArgumentError(ErrorKind::ArgumentNull, {}, u"key"); }),
              u"Value cannot be null.\nParameter name: key");
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [] { throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"p"); }),
              u"Specified argument was out of the range of valid values.\nParameter name: p");
}

// Every argument error, however made, keeps its parameter's name apart for
// ParamName, and an out-of-range one the value it was given.
TEST(Exception, ArgumentErrorsKeepTheParameterAndTheValue) {
    // Runs the callable and returns the exception it threw. The Ref returned keeps the object
    // alive after the HostError is destroyed at the end of the catch block.
    auto caught = [](auto&& throwing) -> Ref<Exception> {
        try {
            throwing();
        } catch (const HostError& e) {
            return e.exception();
        }
        // Nothing was thrown. The casts below then get a null pointer and yield null, so the
        // ASSERT after each cast reports it.
        return {};
    };
    Ref<Exception> e = caught([] { throwArgumentError(ErrorKind::ArgumentNull, {}, u"key"); });
    // The parameter name and the value belong to ArgumentError and not to Exception, so the caught
    // object must really be of that C++ class.
    const auto* arg = dynamic_cast<const ArgumentError*>(e.get());
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->paramName()->text(), u"key");
    // The getter is looked up on ArgumentNullException but declared by ArgumentException, so this
    // also shows that lookup reaches inherited methods.
    const MethodInfo* paramName =
        reflect::findMethod(Exception::typeOf(ErrorKind::ArgumentNull), u"get_ParamName");
    ASSERT_NE(paramName, nullptr);
    EXPECT_EQ(paramName->declaringType, &Exception::typeOf(ErrorKind::Argument));
    EXPECT_EQ(reflect::textOf(reflect::invoke(*paramName, Var(e), {}))->text(), u"key");

    // Kept in a variable so that its address can be compared with the stored value below.
    auto list = make<String>(u"list");
    e = caught([&] { throwOutOfRange(u"Too many.", u"count", Var(list)); });
    // The assignment to e let go of the earlier exception, which arg pointed into, so arg has to
    // be taken again before it is used.
    arg = dynamic_cast<const ArgumentError*>(e.get());
    ASSERT_NE(arg, nullptr);
    // The value adds a third line after the parameter name, and a string value is printed as its
    // own text.
    EXPECT_EQ(e->message()->text(), u"Too many.\nParameter name: count\nActual value was list.");
    // The same String object is kept, not a copy of its text.
    EXPECT_EQ(arg->actualValue().object(), list.get());
    struct Collect final : RefVisitor {
        std::vector<Object*> seen;
        void visit(const Ref<Object>& r) override { seen.push_back(r.get()); }
    } collect;
    e->visitRefs(collect);
    // The value is the single reference reported. The parameter name "count" is stored as well but
    // does not appear in the list.
    EXPECT_EQ(collect.seen, std::vector<Object*>{list.get()});

    // Made by kind, an argument error has no parameter name and no line for one.
    e = Exception::make(ErrorKind::Argument, u"plain");
    // Making an error by kind still has to pick the ArgumentError class for this kind. The
    // static_cast on the next line depends on it.
    ASSERT_NE(dynamic_cast<const ArgumentError*>(e.get()), nullptr);
    EXPECT_FALSE(static_cast<const ArgumentError&>(*e).paramName());
    EXPECT_EQ(e->message()->text(), u"plain");
    // The temporary Ref lives until the end of the full expression, so the pointer is valid during
    // the cast. A Format error is a plain Exception, and the cast gives null.
    EXPECT_EQ(dynamic_cast<const ArgumentError*>(Exception::make(ErrorKind::Format).get()),
              nullptr);
}

// As on the platform, throwing null throws a NullReferenceException.
TEST(Exception, ThrowingNoExceptionIsANullReference) {
    // An empty Ref is replaced by a new exception of the NullReference kind with its default
    // message.
    EXPECT_EQ(errorOf(ErrorKind::NullReference, [] { throwError(Ref<Exception>()); }),
              u"Object reference not set to an instance of an object.");
}

// A thrown kind matches itself and each kind above it in its base chain. Siblings and other
// branches do not match.
TEST(Exception, CatchingByKindFollowsAssignability) {
    try {
        throwError(ErrorKind::ArgumentNull, u"gone");
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentNull));
        // ArgumentNull derives from Argument, then SystemException, then Exception, so these three
        // match along with the kind itself.
        EXPECT_TRUE(e.is(ErrorKind::Argument));
        EXPECT_TRUE(e.is(ErrorKind::SystemException));
        EXPECT_TRUE(e.is(ErrorKind::Exception));
        // ArgumentOutOfRange shares the base Argument with the thrown kind, but a sibling is no
        // base. Application sits on a separate branch under Exception.
        EXPECT_FALSE(e.is(ErrorKind::ArgumentOutOfRange));
        EXPECT_FALSE(e.is(ErrorKind::InvalidOperation));
        EXPECT_FALSE(e.is(ErrorKind::Application));
        // Thrown through throwError without a parameter name, the message has no "Parameter name"
        // line.
        EXPECT_EQ(e.message(), u"gone");
        // what() gives the same "full name: message" form as ToString, as narrow text.
        EXPECT_STREQ(e.what(), "System.ArgumentNullException: gone");
        // Reflection has to agree with is(): the object counts as an instance of ArgumentException
        // and not of FormatException.
        EXPECT_TRUE(
            reflect::isInstanceOf(Exception::typeOf(ErrorKind::Argument), Var(e.exception())));
        EXPECT_FALSE(
            reflect::isInstanceOf(Exception::typeOf(ErrorKind::Format), Var(e.exception())));
    }
    try {
        throwError(ErrorKind::TargetParameterCount);
    } catch (const HostError& e) {
        // This kind goes through ApplicationException straight to Exception, so SystemException is
        // not among its bases.
        EXPECT_TRUE(e.is(ErrorKind::Application));
        EXPECT_FALSE(e.is(ErrorKind::SystemException));
    }
}

// Exception types registered outside the table take the nearest kind's
// message, or the generic text when that kind is Exception itself.
TEST(Exception, DerivedTypesInheritTheNearestDefaultMessage) {
    // The function sets the base type, and with it the default message the type inherits. Being
    // static, the descriptor outlives the exceptions made from it here.
    static const HostType game(u"Test", u"GameError", TypeFlags::None, [](HostType& t) {
        t.setBase(&Exception::typeOf(ErrorKind::InvalidOperation));
    });
    static const HostType plain(u"Test", u"PlainError", TypeFlags::None,
                                [](HostType& t) { t.setBase(&Exception::staticType()); });
    // A null message here selects the inherited default. This differs from the reflected
    // constructor above, where a null gives the generic text.
    EXPECT_EQ(make<Exception>(game, nullptr)->message()->text(),
              u"Operation is not valid due to the current state of the object.");
    // The generic sentence names the type itself, Test.PlainError, and not its base.
    EXPECT_EQ(make<Exception>(plain, nullptr)->message()->text(),
              u"Exception of type 'Test.PlainError' was thrown.");
    Ref<Exception> e = make<Exception>(game, String::make(u"x"));
    // is() takes a kind or a descriptor. The new type matches its own descriptor and the kind it
    // derives from.
    EXPECT_TRUE(e->is(ErrorKind::InvalidOperation));
    EXPECT_TRUE(e->is(game));
    // Assignability runs one way: an exception of the base kind is not an instance of the derived
    // type.
    EXPECT_FALSE(Exception::make(ErrorKind::InvalidOperation)->is(game));
}

}  // namespace
}  // namespace zoka
