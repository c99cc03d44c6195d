/*
 * Checks run-time type descriptors and the reflect functions that look up, bind and invoke
 * members, using fixture types and the built-in System types. Tables of cases are walked by a
 * loop, and descriptors are compared by address, so the tests depend on each type having a single
 * descriptor. A method found by lookup is usually handed on to invoke or invokeBound, and the text
 * or number that comes back shows which overload was chosen and how its arguments were converted.
 * Failures are matched by error kind, mostly together with the exact message. Plain tests use the
 * suite name Reflection and fixture tests ReflectionTest, because GoogleTest does not let one
 * suite mix TEST and TEST_F.
 */
#include <gtest/gtest.h>

#include "core/array.h"
#include "core/collections.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;
using fixture::Gadget;
using fixture::Mode;
using fixture::Point;
using fixture::Widget;

using ReflectionTest = fixture::LeakCheck;

// These shorthands return references to descriptors that outlive the call, so a case table can
// store their addresses and compare them with what the library returns.
const HostType& gadgetType() {
    return Gadget::staticType();
}
const HostType& widgetType() {
    return Widget::staticType();
}
// The pointer from types::scalar is dereferenced at once, so a scalar descriptor for k is a
// precondition.
const HostType& scalar(Kind k) {
    return *types::scalar(k);
}

// ---- 1: names. ----

TEST(Reflection, NamesNamespacesAndFullNames) {
    // The rows pin how names are composed. A constructed generic keeps the short name of its
    // definition and shows its arguments only in the full name. An array takes its element's
    // namespace and adds brackets to both names. A type parameter has an empty namespace, and its
    // full name then has no leading dot.
    const struct {
        const HostType* type;
        const char16_t* name;
        const char16_t* nameSpace;
        const char16_t* fullName;
    } cases[] = {
        {&gadgetType(), u"Gadget", u"Test", u"Test.Gadget"},
        {&scalar(Kind::Int32), u"Int32", u"System", u"System.Int32"},
        {&types::object(), u"Object", u"System", u"System.Object"},
        {&Exception::typeOf(ErrorKind::KeyNotFound), u"KeyNotFoundException",
         u"System.Collections.Generic", u"System.Collections.Generic.KeyNotFoundException"},
        {&List::definition(), u"List`1", u"System.Collections.Generic",
         u"System.Collections.Generic.List`1"},
        {&List::typeOf(scalar(Kind::Int32)), u"List`1", u"System.Collections.Generic",
         u"System.Collections.Generic.List`1[System.Int32]"},
        {&HostType::arrayOf(scalar(Kind::Int32)), u"Int32[]", u"System", u"System.Int32[]"},
        {&HostType::typeParameter(0), u"T0", u"", u"T0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type->name(), c.name);
        EXPECT_EQ(c.type->nameSpace(), c.nameSpace);
        EXPECT_EQ(c.type->fullName(), c.fullName);
        // The debug name has to be the full name in UTF-8, which is why later tests can print it
        // to identify the failing row.
        EXPECT_EQ(c.type->debugName(), fixture::u8(c.fullName));
    }
}

// ---- 2: flags. ----

TEST(Reflection, DelegateEnumAndValueTypeFlags) {
    // The flags describe a type itself and not what derives from it: Mode is an enum and a value
    // type, but the common bases of enums, value types and delegates carry none of the three
    // flags. Void does count as a value type.
    const struct {
        const HostType* type;
        bool isDelegate, isEnum, isValueType;
    } cases[] = {
        {&fixture::notifyType(), true, false, false},
        {&hostTypeFor<Mode>(), false, true, true},
        {&scalar(Kind::Int32), false, false, true},
        {&scalar(Kind::Decimal), false, false, true},
        {&Point::staticType(), false, false, true},
        {&KeyValue::dictionaryEntryType(), false, false, true},
        {&gadgetType(), false, false, false},
        {&types::string(), false, false, false},
        {&types::enumBase(), false, false, false},  // as on the platform
        {&types::valueType(), false, false, false},
        {&types::voidType(), false, false, true},
        {&types::multicastDelegate(), false, false, false},
    };
    for (const auto& c : cases) {
        // The assertions are shared by all rows, so the trace is what tells which type failed.
        SCOPED_TRACE(c.type->debugName());
        EXPECT_EQ(c.type->isDelegate(), c.isDelegate);
        EXPECT_EQ(c.type->isEnum(), c.isEnum);
        EXPECT_EQ(c.type->isValueType(), c.isValueType);
    }
}

// ---- 3: bases and interfaces. ----

TEST(Reflection, BaseTypesAsThePlatformHasThem) {
    // Rows give direct bases only, so longer chains are spread over several rows: Mode leads to
    // the enum base, then to the value type base, then to Object. A null base is expected for
    // Object, for an interface and for a type parameter, so code that walks up the bases has to
    // stop at null.
    const struct {
        const HostType* type;
        const HostType* base;
    } cases[] = {
        {&gadgetType(), &widgetType()},
        {&widgetType(), &types::object()},
        {&types::object(), nullptr},
        {&fixture::shapeInterface(), nullptr},
        {&scalar(Kind::Int32), &types::valueType()},
        {&types::valueType(), &types::object()},
        {&hostTypeFor<Mode>(), &types::enumBase()},
        {&types::enumBase(), &types::valueType()},
        {&types::voidType(), &types::valueType()},
        {&fixture::notifyType(), &types::multicastDelegate()},
        {&types::multicastDelegate(), &types::delegateBase()},
        {&types::delegateBase(), &types::object()},
        {&HostType::arrayOf(scalar(Kind::Int32)), &types::arrayBase()},
        {&types::arrayBase(), &types::object()},
        {&Exception::typeOf(ErrorKind::Format), &Exception::typeOf(ErrorKind::SystemException)},
        {&HostType::typeParameter(0), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type->base(), c.base) << c.type->debugName();
}

TEST(Reflection, InterfacesOwnFirstThenExtendedThenInherited) {
    // The types are static so that the lambdas, which capture nothing, can still name them, and so
    // that the stored addresses stay valid after the test ends.
    static const HostType ia(u"Test", u"IA", TypeFlags::Interface, nullptr);
    static const HostType ib(u"Test", u"IB", TypeFlags::Interface,
                             [](HostType& t) { t.addInterface(&ia); });
    static const HostType ic(u"Test", u"IC", TypeFlags::Interface, nullptr);
    static const HostType c1(u"Test", u"C1", TypeFlags::None,
                             [](HostType& t) { t.addInterface(&ib); });
    static const HostType c2(u"Test", u"C2", TypeFlags::None, [](HostType& t) {
        t.setBase(&c1);
        t.addInterface(&ic);
        t.addInterface(&ia);  // repeated from the base: listed once
    });
    using List = std::vector<const HostType*>;
    // Within this test List is the local vector alias and hides the collection class of that name.
    EXPECT_EQ(ib.interfaces(), (List{&ia}));
    EXPECT_EQ(c1.interfaces(), (List{&ib, &ia}));
    // The order traced: c2 adds ic and ia itself, so these come first. Its base c1 then
    // contributes ib and ia, but ia is already in the list, which leaves ic, ia, ib. A change in
    // the walking order shows up here even when the set of interfaces stays the same.
    EXPECT_EQ(c2.interfaces(), (List{&ic, &ia, &ib}));
    EXPECT_EQ(gadgetType().interfaces(), (List{&fixture::shapeInterface()}));
    EXPECT_TRUE(widgetType().interfaces().empty());
    // Assignability has to agree with those lists and runs one way: an IB fits where IA is asked
    // for because IB extends IA, but the reverse fails. What c2 adds does not reach back to its
    // base c1.
    EXPECT_TRUE(reflect::isAssignableFrom(ia, c2));
    EXPECT_TRUE(reflect::isAssignableFrom(ia, ib));
    EXPECT_FALSE(reflect::isAssignableFrom(ib, ia));
    EXPECT_FALSE(reflect::isAssignableFrom(ic, c1));
}

// ---- 4: assignability. ----

TEST(Reflection, AssignabilityAndInstances) {
    // The array rows separate two rules. With reference elements, assignability of the elements
    // carries over to the arrays, so string[] fits object[]. With value elements it does not:
    // Int32 fits the value type base, yet Int32[] does not fit an array of that base.
    const HostType& ints = HostType::arrayOf(scalar(Kind::Int32));
    const HostType& strings = HostType::arrayOf(types::string());
    const HostType& objects = HostType::arrayOf(types::object());
    const struct {
        const HostType* target;
        const HostType* source;
        bool expected;
    } cases[] = {
        {&types::object(), &gadgetType(), true},
        {&widgetType(), &gadgetType(), true},
        {&gadgetType(), &widgetType(), false},
        {&fixture::shapeInterface(), &gadgetType(), true},
        {&fixture::shapeInterface(), &widgetType(), false},
        {&types::object(), &fixture::shapeInterface(), true},
        {&types::object(), &scalar(Kind::Int32), true},
        {&types::valueType(), &scalar(Kind::Int32), true},
        {&types::valueType(), &hostTypeFor<Mode>(), true},
        {&types::enumBase(), &hostTypeFor<Mode>(), true},
        {&scalar(Kind::Int64), &scalar(Kind::Int32), false},  // widening is not assignability
        {&scalar(Kind::Int32), &hostTypeFor<Mode>(), false},
        {&objects, &strings, true},  // arrays of references are covariant
        {&objects, &ints, false},    // arrays of values are not
        {&strings, &objects, false},
        {&types::arrayBase(), &ints, true},
        {&types::object(), &ints, true},
        {&HostType::arrayOf(widgetType()), &HostType::arrayOf(gadgetType()), true},
        {&HostType::arrayOf(fixture::shapeInterface()), &HostType::arrayOf(gadgetType()), true},
        {&HostType::arrayOf(types::valueType()), &ints, false},
        {&types::delegateBase(), &fixture::notifyType(), true},
        {&fixture::intFnType(), &fixture::notifyType(), false},
    };
    // The message reads target, arrow, source, in the same order as the arguments of
    // isAssignableFrom; swapping the two would turn the rows for Widget and Gadget around.
    for (const auto& c : cases)
        EXPECT_EQ(reflect::isAssignableFrom(*c.target, *c.source), c.expected)
            << c.target->debugName() << " <- " << c.source->debugName();

    EXPECT_TRUE(reflect::isInstanceOf(gadgetType(), Var()));  // none fits a reference type
    EXPECT_FALSE(reflect::isInstanceOf(scalar(Kind::Int32), Var()));
    // The value is judged by its own run-time type without conversion, so an Int32 of 1 is an
    // instance of the value type base but not of Int64, even though the number would fit there.
    EXPECT_TRUE(reflect::isInstanceOf(types::valueType(), Var(std::int32_t{1})));
    EXPECT_FALSE(reflect::isInstanceOf(scalar(Kind::Int64), Var(std::int32_t{1})));
    EXPECT_TRUE(reflect::isInstanceOf(fixture::shapeInterface(), Var(make<Gadget>())));
    // A base object is no instance of the derived type, just as the reversed row in the table
    // above is false.
    EXPECT_FALSE(reflect::isInstanceOf(gadgetType(), Var(make<Widget>())));
}

// ---- 5: run-time types and arrays. ----

TEST_F(ReflectionTest, RunTimeTypesAndArrayTypes) {
    EXPECT_EQ(Var(make<Gadget>()).runtimeType(), &gadgetType());
    // An enum value keeps its enum type when it becomes a Var; it does not report its underlying
    // integer type.
    EXPECT_EQ(toVar(Mode::Slow).runtimeType(), &hostTypeFor<Mode>());
    const HostType& ints = HostType::arrayOf(scalar(Kind::Int32));
    EXPECT_EQ(&HostType::arrayOf(scalar(Kind::Int32)), &ints);  // interned
    EXPECT_TRUE(ints.isArray());
    EXPECT_EQ(ints.elementType(), &scalar(Kind::Int32));
    // An array made at run time must report the same interned descriptor as arrayOf, since callers
    // compare types by address.
    EXPECT_EQ(Var(Array::make(scalar(Kind::Int32), 2)).runtimeType(), &ints);
    // Arrays nest by taking another array type as the element. The bracket suffix is added to the
    // short name and the full name separately, so the array of lists below drops the type argument
    // in name() but keeps it in fullName().
    const HostType& jagged = HostType::arrayOf(ints);
    EXPECT_EQ(jagged.fullName(), u"System.Int32[][]");
    EXPECT_EQ(jagged.name(), u"Int32[][]");
    EXPECT_EQ(jagged.elementType(), &ints);
    const HostType& lists = HostType::arrayOf(List::typeOf(scalar(Kind::Int32)));
    EXPECT_EQ(lists.fullName(), u"System.Collections.Generic.List`1[System.Int32][]");
    EXPECT_EQ(lists.name(), u"List`1[]");
    EXPECT_EQ(lists.nameSpace(), u"System.Collections.Generic");
}

// ---- 7 and 8: method lists and lookup by name. ----

TEST(Reflection, MethodListDescribesEachMethod) {
    const MethodInfo* fire = reflect::findMethod(gadgetType(), u"Fire");
    // A failed lookup gives null, so the fatal assertion ends the test before the pointer is used.
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->returnType, &types::voidType());
    EXPECT_FALSE(fire->isStatic);
    const MethodInfo* twice = reflect::findMethod(gadgetType(), u"Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->isStatic);
    EXPECT_FALSE(twice->isGenericDefinition());
    EXPECT_EQ(twice->params[0].name, u"a");
    EXPECT_TRUE(reflect::findMethod(gadgetType(), u"Echo")->isGenericDefinition());
    // Inherited instance methods are listed, inherited statics are not.
    const MethodInfo* hello = reflect::findMethod(gadgetType(), u"Hello");
    ASSERT_NE(hello, nullptr);
    // Although the search starts at Gadget, declaringType stays the class that declares the
    // method, so callers can tell inherited methods from own ones.
    EXPECT_EQ(hello->declaringType, &widgetType());
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Make"), nullptr);
    EXPECT_NE(reflect::findMethod(widgetType(), u"Make"), nullptr);
    // ReferenceEquals is a static of Object, so it follows the same rule as Make: it is found only
    // when the search starts at the type that declares it.
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"ReferenceEquals"), nullptr);
    EXPECT_NE(reflect::findMethod(types::object(), u"ReferenceEquals"), nullptr);
}

// Lookup by name alone has three outcomes that callers must tell apart: one match gives the
// method, no match gives null, and several overloads raise an error instead of returning the
// first. Names are case-sensitive, so twice does not find Twice.
TEST(Reflection, LookupByNameFailsOnOverloads) {
    EXPECT_EQ(errorOf(ErrorKind::AmbiguousMatch, [] { reflect::findMethod(gadgetType(), u"Add"); }),
              u"Ambiguous match found.");
    EXPECT_EQ(
        errorOf(ErrorKind::AmbiguousMatch, [] { reflect::findMethod(gadgetType(), u"Pick"); }),
        u"Ambiguous match found.");
    EXPECT_NE(reflect::findMethod(gadgetType(), u"Twice"), nullptr);
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Nope"), nullptr);
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"twice"), nullptr);
    // Gadget.Name hides Widget.Name: one method, not an overload.
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Name")->declaringType, &gadgetType());
}

// ---- 9: lookup by parameter types. ----

// The overload that takes `argTypes`, by what it returns ("" for none found).
std::u16string picked(std::u16string_view name, std::vector<const HostType*> argTypes) {
    const MethodInfo* m = reflect::findMethod(gadgetType(), name, argTypes);
    if (!m) return u"";
    // Each argument is the zero value of the requested type, not of the parameter type. For Pick
    // with a Byte, invoke therefore receives a Byte and has to widen it to the int parameter, so
    // lookup and invocation are tested together. No target is passed, which limits this helper to
    // static methods.
    std::vector<Var> args;
    for (const HostType* t : argTypes) args.push_back(t->zeroValue());
    return reflect::textOf(reflect::invoke(*m, Var(), args))->text();
}

// Expected results from Mono 6.8's Type.GetMethod(name, types) over the same overloads.
TEST(Reflection, LookupByTypesFindsTheMostSpecificOverload) {
    // Among the overloads that can accept the arguments, the one whose parameter widens to the
    // others wins. For Pick with UInt32, int is ruled out, long and double remain, and long widens
    // to double, so long is chosen. UInt64 does not fit long, which leaves double. Decimal fits
    // none of them, so nothing is found.
    const struct {
        const char16_t* name;
        std::vector<const HostType*> args;
        const char16_t* expected;
    } cases[] = {
        {u"Pick", {&scalar(Kind::Byte)}, u"int"},
        {u"Pick", {&scalar(Kind::SByte)}, u"int"},
        {u"Pick", {&scalar(Kind::Int16)}, u"int"},
        {u"Pick", {&scalar(Kind::Char)}, u"int"},
        {u"Pick", {&scalar(Kind::Int32)}, u"int"},
        {u"Pick", {&scalar(Kind::UInt32)}, u"long"},
        {u"Pick", {&scalar(Kind::Int64)}, u"long"},
        {u"Pick", {&scalar(Kind::UInt64)}, u"double"},
        {u"Pick", {&scalar(Kind::Single)}, u"double"},
        {u"Pick", {&scalar(Kind::Double)}, u"double"},
        {u"Pick", {&scalar(Kind::Decimal)}, u""},
        {u"Pick", {&types::string()}, u""},
        {u"Pick", {&hostTypeFor<Mode>()}, u""},  // see the report: Mono treats it as its int
        {u"Pick", {}, u""},
        {u"Which", {&types::string()}, u"string"},
        {u"Which", {&scalar(Kind::Int32)}, u"object"},
        {u"Which", {&gadgetType()}, u"object"},
        {u"Real", {&scalar(Kind::Int32)}, u"double"},  // decimal is no widening target here
        {u"Real", {&scalar(Kind::Decimal)}, u"decimal"},
        {u"Add", {&scalar(Kind::Byte)}, u"int"},
        {u"Add", {&scalar(Kind::Single)}, u"double"},
        {u"Add", {&types::string()}, u"string"},
    };
    for (const auto& c : cases) {
        // The first argument type labels the row; the test for an empty list comes first because
        // indexing an empty vector is undefined.
        SCOPED_TRACE(fixture::u8(c.name) + " " + (c.args.empty() ? "" : c.args[0]->debugName()));
        // Add is run on a new Gadget, which picked() cannot supply because it passes no target.
        if (std::u16string_view(c.name) == u"Add") {
            const MethodInfo* m = reflect::findMethod(gadgetType(), c.name, c.args);
            ASSERT_NE(m, nullptr);
            const Var args[] = {c.args[0]->zeroValue()};
            EXPECT_EQ(reflect::textOf(reflect::invoke(*m, Var(make<Gadget>()), args))->text(),
                      c.expected);
        } else {
            EXPECT_EQ(picked(c.name, c.args), c.expected);
        }
    }
}

TEST(Reflection, LookupByTypesReportsTiesAndNullTypes) {
    // When no candidate is more specific than the rest, lookup has to raise the ambiguity error
    // and not fall back on declaration order.
    const struct {
        const char16_t* name;
        std::vector<const HostType*> args;
    } ties[] = {
        {u"Sign", {&scalar(Kind::Byte)}},  // int and uint: neither widens to the other
        {u"Sign", {&scalar(Kind::UInt16)}},
        {u"Cross", {&types::string(), &types::string()}},
    };
    for (const auto& t : ties)
        EXPECT_EQ(errorOf(ErrorKind::AmbiguousMatch,
                          [&] { reflect::findMethod(gadgetType(), t.name, t.args); }),
                  u"Ambiguous match found.");
    // An exact match settles what was a tie for Byte: UInt32 is itself one of the two parameter
    // types, so no widening has to be ranked.
    EXPECT_EQ(picked(u"Sign", {&scalar(Kind::UInt32)}), u"2");
    // A null entry counts as a caller's mistake and not as a type that matches nothing, so the
    // lookup throws where it would otherwise return null.
    const HostType* withNull[] = {nullptr};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull,
                      [&] { reflect::findMethod(gadgetType(), u"Twice", withNull); }),
              u"Value cannot be null.\nParameter name: types");
    // Despite its name, this array holds one type. Hello is found for the empty list, which asks
    // for a method without parameters, and not for a list of one.
    const HostType* none[] = {&gadgetType()};
    EXPECT_NE(reflect::findMethod(gadgetType(), u"Hello", {}), nullptr);  // inherited
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Hello", none), nullptr);
    // A generic definition is never picked by types; its concrete form is.
    const HostType* anything[] = {&scalar(Kind::Int32)};
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Echo", anything), nullptr);
}

// ---- Params arrays, as the binder fills them. ----

// The lookup by types is the platform's GetMethod, which never expands; the
// expanded lookup is what its binder tries next.
TEST(Reflection, ExpandedLookupTakesTheElementsOneByOne) {
    // Every argument passed later is a zero value, so a result of 0 from Sum only shows that it
    // was bound and ran. For Label, two further strings fit both array types and the string one is
    // more specific, while one Int32 among them rules it out and leaves the object array.
    const HostType* int32 = &scalar(Kind::Int32);
    const HostType* str = &types::string();
    const struct {
        const char16_t* name;
        std::vector<const HostType*> args;
        const char16_t* expected;  // the overload's result, "" for none found
    } cases[] = {
        {u"Sum", {int32, int32, int32}, u"0"},
        {u"Sum", {}, u"0"},
        {u"Sum", {&scalar(Kind::Byte), &scalar(Kind::Int16)}, u"0"},  // widened
        {u"Sum", {&scalar(Kind::Int64)}, u""},
        {u"Sum", {str}, u""},
        {u"Label", {str, str, str}, u"strings"},
        {u"Label", {str, str, int32}, u"objects"},
        {u"Label", {str}, u"strings"},  // no element: the more specific array
        {u"Label", {}, u""},            // the fixed parameter is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fixture::u8(c.name) + " with " + std::to_string(c.args.size()));
        const MethodInfo* m = reflect::findExpandedMethod(gadgetType(), c.name, c.args);
        // Rows that expect no match stop here, as the invocation below needs a method.
        if (!*c.expected) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        std::vector<Var> args;
        for (const HostType* t : c.args) args.push_back(t->zeroValue());
        // The arguments are still listed one by one, so invokeBound has to pack them first; plain
        // invoke would reject three arguments for a method that declares a single array parameter.
        EXPECT_EQ(reflect::textOf(reflect::invokeBound(*m, Var(), args))->text(), c.expected);
    }
    // The same three types that succeed through the expanded lookup must fail here, because
    // findMethod compares the list with the parameters as declared: three types against one array.
    const HostType* three[] = {int32, int32, int32};
    EXPECT_EQ(reflect::findMethod(gadgetType(), u"Sum", three), nullptr);
    const HostType* withNull[] = {int32, nullptr};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull,
                      [&] { reflect::findExpandedMethod(gadgetType(), u"Sum", withNull); }),
              u"Value cannot be null.\nParameter name: types");
}

// The elements pass as the element type, widened as arguments are; an array
// (or none) in the array's place is the array itself.
TEST_F(ReflectionTest, InvokeBoundPacksTheElements) {
    // Both lookups go by name alone and are dereferenced directly, so Sum and Pack must each stay
    // a single method without overloads; a second one would make the lookup throw.
    const MethodInfo& sum = *reflect::findMethod(gadgetType(), u"Sum");
    const MethodInfo& pack = *reflect::findMethod(gadgetType(), u"Pack");
    auto call = [](const MethodInfo& m, std::vector<Var> args) {
        return reflect::invokeBound(m, Var(), args);
    };
    // The Char counts by its numeric value, so after widening to Int32 the elements are 1, 2 and
    // 3, and the sum is 6.
    EXPECT_EQ(call(sum, {Var(std::int32_t{1}), Var(std::uint8_t{2}), Var(u'\x03')}).asInt32(), 6);
    // No argument at all gives an empty array, whose sum is 0. The single none on the next line
    // stands for the array itself, so Sum receives no array and answers -1; the two results keep
    // these cases apart.
    EXPECT_EQ(call(sum, {}).asInt32(), 0);
    EXPECT_EQ(call(sum, {Var()}).asInt32(), -1);
    Ref<Array> given = Array::make(scalar(Kind::Int32), 2);
    given->set(0, Var(std::int32_t{40}));
    given->set(1, Var(std::int32_t{2}));
    // The array already has the parameter's type, so it is passed through without packing: 40 plus
    // 2 gives 42.
    EXPECT_EQ(call(sum, {Var(given)}).asInt32(), 42);
    // The message names Int32 and not Int32[], since each argument is converted to the element
    // type. The plain invocation at the end of this test names the array type instead.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call(sum, {Var(String::make(u"s"))}); }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");

    // An int[] is no object[]: it becomes the one element.
    Var result = call(pack, {Var(given)});
    const Array* packed = result.as<Array>();
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->length(), 1u);
    // Comparing addresses shows that the inner array is stored by reference and not copied into
    // the new one.
    EXPECT_EQ(packed->at(0).as<Array>(), given.get());
    result = call(pack, {Var(std::uint8_t{7}), Var()});
    // The raw pointer does not keep the array alive. Once result has been assigned again, the
    // earlier array may be gone, so the pointer has to be fetched anew.
    packed = result.as<Array>();
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->at(0).kind(), Kind::Byte);  // kept as it is: object holds it
    EXPECT_TRUE(packed->at(1).isNone());

    // This predicate tells whether packing would take place: yes for no arguments, no for a lone
    // none because it stands for the array, and no for a method like Twice that has no params
    // array.
    EXPECT_TRUE(reflect::fillsParamArray(sum, {}));
    const Var none[] = {Var()};
    EXPECT_FALSE(reflect::fillsParamArray(sum, none));
    EXPECT_FALSE(reflect::fillsParamArray(*reflect::findMethod(gadgetType(), u"Twice"), {}));
    // Plain invocation passes what it is given.
    const Var one[] = {Var(std::int32_t{1})};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::invoke(sum, Var(), one); }),
              u"Object of type 'System.Int32' cannot be converted to type 'System.Int32[]'.");
}

// ---- 11: invocation. ----

TEST_F(ReflectionTest, InvokePassesZeroForNoneAndChecksEveryArgument) {
    const MethodInfo* twice = reflect::findMethod(gadgetType(), u"Twice");
    ASSERT_NE(twice, nullptr);
    auto call = [&](Var arg) {
        const Var args[] = {std::move(arg)};
        return reflect::invoke(*twice, Var(), args);
    };
    // None becomes the parameter type's zero, so doubling it gives 0. A Byte of 7 is widened and
    // gives 14, and a Char is widened as well, so the result is an Int32.
    EXPECT_EQ(call(Var()).asInt32(), 0);
    EXPECT_EQ(call(Var(std::uint8_t{7})).asInt32(), 14);
    EXPECT_EQ(call(Var(u'A')).kind(), Kind::Int32);
    // The check goes by type and not by value: 7 would fit in an Int32, but an Int64 is still
    // refused because that would be narrowing. An enum is refused as well and is not taken as its
    // underlying integer.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call(Var(std::int64_t{7})); }),
              u"Object of type 'System.Int64' cannot be converted to type 'System.Int32'.");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call(Var(String::make(u"s"))); }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call(toVar(Mode::Fast)); }),
              u"Object of type 'Test.Mode' cannot be converted to type 'System.Int32'.");
    // Real is overloaded, so it is looked up with an exact type. The next call shows that
    // invocation does not widen Int32 to Decimal, which agrees with the lookup rows for Real.
    const MethodInfo* real =
        reflect::findMethod(gadgetType(), u"Real", std::vector{&scalar(Kind::Decimal)});
    const Var one[] = {Var(std::int32_t{1})};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::invoke(*real, Var(), one); }),
              u"Object of type 'System.Int32' cannot be converted to type 'System.Decimal'.");
    // Counts are checked before anything else.
    const Var two[] = {Var(std::int32_t{1}), Var(std::int32_t{2})};
    // Twice takes one argument, so two and zero cover both sides. Leaving the argument out is an
    // error, while passing none explicitly was accepted above as zero.
    for (std::span<const Var> args : {std::span<const Var>(two), std::span<const Var>()})
        EXPECT_EQ(
            errorOf(ErrorKind::TargetParameterCount, [&] { reflect::invoke(*twice, Var(), args); }),
            u"Number of parameters specified does not match the expected number.");
}

TEST_F(ReflectionTest, InvokeChecksTheTarget) {
    // The same two arguments go into each of the three failing calls, so only the target differs
    // between them.
    const MethodInfo* grow = reflect::findMethod(gadgetType(), u"Grow");
    const Var args[] = {Var(std::int32_t{1}), Var(std::int32_t{1})};
    EXPECT_EQ(errorOf(ErrorKind::Target, [&] { reflect::invoke(*grow, Var(), args); }),
              u"Non-static method requires a target.");
    // Grow was looked up on Gadget, and a Widget is only its base, so it does not qualify as a
    // target. The Int32 further down counts as a wrong target and not as a missing one, hence the
    // same message.
    EXPECT_EQ(
        errorOf(ErrorKind::Target, [&] { reflect::invoke(*grow, Var(make<Widget>()), args); }),
        u"Object does not match target type.");
    EXPECT_EQ(
        errorOf(ErrorKind::Target, [&] { reflect::invoke(*grow, Var(std::int32_t{3}), args); }),
        u"Object does not match target type.");
    // A static method ignores the target it is given.
    const MethodInfo* twice = reflect::findMethod(gadgetType(), u"Twice");
    const Var three[] = {Var(std::int32_t{3})};
    EXPECT_EQ(reflect::invoke(*twice, Var(String::make(u"ignored")), three).asInt32(), 6);
    // A method of an open generic type cannot run.
    const MethodInfo* clear = reflect::findMethod(List::definition(), u"Clear");
    ASSERT_NE(clear, nullptr);
    // No target is given, yet the expected kind is InvalidOperation and not Target: the open
    // generic type has to be detected before the target is examined. The message is not compared.
    errorOf(ErrorKind::InvalidOperation, [&] { reflect::invoke(*clear, Var(), {}); });
}

TEST_F(ReflectionTest, InvokePassesReferencesUnchanged) {
    const MethodInfo* echo = reflect::findMethod(gadgetType(), u"Echo");
    // Echo is a generic definition, so it has to be closed over a concrete type before it can be
    // invoked; Object is used so that both a reference and a scalar can be passed.
    const HostType* ofObject[] = {&types::object()};
    const MethodInfo& echoObject = reflect::makeGenericMethod(*echo, ofObject);
    Ref<Gadget> g = make<Gadget>();
    const Var args[] = {Var(g)};
    const Var back = reflect::invoke(echoObject, Var(g), args);
    // Equal addresses prove that the object went through the call and came back without being
    // copied.
    EXPECT_EQ(back.object(), g.get());
    const Var byte[] = {Var(std::uint8_t{1})};
    EXPECT_EQ(reflect::invoke(echoObject, Var(g), byte).kind(), Kind::Byte);  // boxed as it is
}

// ---- 12: constructors and creation. ----

TEST_F(ReflectionTest, ConstructorLookupAndCreation) {
    auto ctorFor = [](std::vector<const HostType*> types) {
        return reflect::findConstructor(gadgetType(), types);
    };
    // This must stay a reference: findConstructor is expected to return pointers into this very
    // list, and the addresses of elements in a copy would never match them. The indexes below
    // depend on the order of the list.
    const auto& ctors = gadgetType().constructors();
    EXPECT_EQ(ctorFor({}), &ctors[0]);
    // Constructor arguments follow the widening rule of methods: an Int16 is accepted by the
    // second constructor, while an Int64 finds none because nothing is narrowed.
    EXPECT_EQ(ctorFor({&scalar(Kind::Int16)}), &ctors[1]);
    EXPECT_EQ(ctorFor({&types::string()}), &ctors[2]);
    EXPECT_EQ(ctorFor({&gadgetType()}), nullptr);
    EXPECT_EQ(ctorFor({&scalar(Kind::Int64)}), nullptr);
    errorOf(ErrorKind::ArgumentNull, [&] { ctorFor({nullptr}); });

    // Scalars and enums can be created without arguments and keep their own kind, so a UInt16 does
    // not turn into an Int32.
    EXPECT_EQ(reflect::createInstance(scalar(Kind::UInt16)).kind(), Kind::UInt16);
    EXPECT_EQ(reflect::createInstance(hostTypeFor<Mode>()).kind(), Kind::Enum);
    const Var p = reflect::createInstance(Point::staticType());
    ASSERT_NE(p.as<Point>(), nullptr);
    // Each creation gives a fresh object. The variable p keeps the first one alive during the
    // comparison, so the second cannot land at the same address by reuse.
    EXPECT_NE(p.object(), reflect::createInstance(Point::staticType()).object());
    EXPECT_TRUE(reflect::createInstance(gadgetType()).as<Gadget>());

    // This type registers only a constructor that takes an Int32. It is static so that the
    // capture-less lambda below can refer to it.
    static const HostType noDefault(u"Test", u"NoDefault", TypeFlags::None, [](HostType& t) {
        TypeBuilder<Gadget>(t).ctor<std::int32_t>();
    });
    // firstConstructor returns a constructor whatever its parameters are, so finding one does not
    // mean that createInstance will work, as that needs one without parameters. For a type without
    // constructors, such as the interface below, it returns null.
    EXPECT_EQ(reflect::firstConstructor(noDefault)->params.size(), 1u);
    EXPECT_EQ(errorOf(ErrorKind::MissingMethod, [] { reflect::createInstance(noDefault); }),
              u"Default constructor not found for type Test.NoDefault");
    EXPECT_EQ(reflect::firstConstructor(fixture::shapeInterface()), nullptr);
    EXPECT_EQ(errorOf(ErrorKind::Argument, [] { reflect::createInstance(List::definition()); }),
              u"Cannot create an instance of System.Collections.Generic.List`1 because "
              u"Type.ContainsGenericParameters is true.");
}

// ---- 13: field targets. ----

TEST_F(ReflectionTest, FieldTargetErrorsAsMonoWordsThem) {
    const FieldInfo* size = reflect::findField(gadgetType(), u"size");
    ASSERT_NE(size, nullptr);
    // A Widget is the base of Gadget and so lacks the field, which makes it a target of the wrong
    // type and not a missing one.
    const Var widget(make<Widget>());
    const std::u16string wrong =
        u"Field size defined on type Test.Gadget is not a field on the target object which is "
        u"of type Test.Widget.\nParameter name: obj";
    // Unlike method invocation, which reports both cases as Target, field access uses Target for a
    // missing target and Argument for one of the wrong type. Reading and writing have to report
    // the same errors.
    EXPECT_EQ(errorOf(ErrorKind::Target, [&] { reflect::getField(*size, Var()); }),
              u"Non-static field requires a target");
    EXPECT_EQ(
        errorOf(ErrorKind::Target, [&] { reflect::setField(*size, Var(), Var(std::int32_t{1})); }),
        u"Non-static field requires a target");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::getField(*size, widget); }), wrong);
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] { reflect::setField(*size, widget, Var(std::int32_t{1})); }),
              wrong);
    const Var g(make<Gadget>(5));
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [&] { reflect::setField(*size, g, Var(std::int64_t{1})); }),
        u"Object of type 'System.Int64' cannot be converted to type 'System.Int32'.");
    // The refused assignment must leave the field alone, so the value given at construction is
    // still there.
    EXPECT_EQ(g.as<Gadget>()->size, 5);
    // A static field ignores the target.
    const FieldInfo* total = reflect::findField(gadgetType(), u"total");
    // The Widget that was refused for size is accepted here, and the read below even passes an
    // Int32 as target, because a static field never looks at it.
    reflect::setField(*total, widget, Var(std::int32_t{2}));
    EXPECT_EQ(reflect::getField(*total, Var(std::int32_t{0})).asInt32(), 2);
}

TEST(Reflection, ScalarLimitsAreConstantFields) {
    // The limits are compared as text so that one table can hold kinds with different C++ types.
    // For Double the text has 15 significant digits, so it is a rounded form of the limit.
    const struct {
        Kind kind;
        const char16_t* max;
        const char16_t* min;
    } cases[] = {
        {Kind::Byte, u"255", u"0"},
        {Kind::SByte, u"127", u"-128"},
        {Kind::Int32, u"2147483647", u"-2147483648"},
        {Kind::UInt64, u"18446744073709551615", u"0"},
        {Kind::Double, u"1.79769313486232E+308", u"-1.79769313486232E+308"},
    };
    for (const auto& c : cases) {
        const FieldInfo* max = reflect::findField(scalar(c.kind), u"MaxValue");
        const FieldInfo* min = reflect::findField(scalar(c.kind), u"MinValue");
        ASSERT_TRUE(max && min);
        EXPECT_TRUE(max->isStatic && max->isReadOnly);
        EXPECT_EQ(max->type, &scalar(c.kind));
        EXPECT_EQ(reflect::getField(*max, Var()).kind(), c.kind);
        EXPECT_EQ(reflect::textOf(reflect::getField(*max, Var()))->text(), c.max);
        EXPECT_EQ(reflect::textOf(reflect::getField(*min, Var()))->text(), c.min);
        // The value offered has the field's own type, so the error can only come from the field
        // being read-only and not from a failed conversion.
        errorOf(ErrorKind::FieldAccess,
                [&] { reflect::setField(*max, Var(), scalar(c.kind).zeroValue()); });
    }
}

// ---- 15: delegate signatures. ----

TEST(Reflection, DelegateSignatureIsItsInvokeMethod) {
    // A delegate type is described by an ordinary MethodInfo, so its parameters and return type
    // can be read just like those of a method that might be bound to it.
    const MethodInfo& sig = reflect::delegateSignature(fixture::intFnType());
    EXPECT_EQ(sig.name, u"Invoke");
    ASSERT_EQ(sig.params.size(), 1u);
    EXPECT_EQ(sig.params[0].type, &scalar(Kind::Int32));
    EXPECT_EQ(sig.returnType, &scalar(Kind::Int32));
    const MethodInfo& notify = reflect::delegateSignature(fixture::notifyType());
    EXPECT_TRUE(notify.params.empty());
    EXPECT_EQ(notify.returnType, &types::voidType());
    // A type that is no delegate raises an error here instead of giving null, so delegateSignature
    // can return a reference.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [] { reflect::delegateSignature(gadgetType()); }),
              u"Type must derive from Delegate.");
}

// ---- 18: text and equality. ----

TEST_F(ReflectionTest, TextAndValueEqualityOfAnyValue) {
    // The floating-point rows pin the number format: 1e16 switches to an exponent, and exponents
    // have at least two digits. The Single of 0.1 has to be formatted as a Single, since widening
    // it to Double first would show 0.100000001490116. The Gadget and list rows print the full
    // type name.
    const struct {
        Var value;
        const char16_t* text;
    } cases[] = {
        {Var(), u""},
        {Var(true), u"True"},
        {Var(false), u"False"},
        {Var(u'q'), u"q"},
        {Var(std::int8_t{-8}), u"-8"},
        {Var(std::uint64_t{18446744073709551615u}), u"18446744073709551615"},
        {Var(0.1), u"0.1"},
        {Var(1e16), u"1E+16"},
        {Var(1e-5), u"1E-05"},
        {Var(0.1f), u"0.1"},
        {toVar(Mode::Slow), u"Slow"},
        {Var(String::make(u"text")), u"text"},
        {Var(make<Gadget>()), u"Test.Gadget"},
        {Var(List::make(scalar(Kind::Int32))), u"System.Collections.Generic.List`1[System.Int32]"},
    };
    for (const auto& c : cases) EXPECT_EQ(reflect::textOf(c.value)->text(), c.text);
    const MethodInfo* equals = reflect::findMethod(types::object(), u"Equals");
    ASSERT_NE(equals, nullptr);
    // The two strings are separate objects with the same text, so the result must come from
    // comparing contents and not addresses.
    const Var same[] = {Var(String::make(u"a"))};
    EXPECT_TRUE(reflect::invoke(*equals, Var(String::make(u"a")), same).asBool());
    const Var boxed[] = {Var(std::int32_t{1})};
    EXPECT_TRUE(reflect::invoke(*equals, Var(std::int32_t{1}), boxed).asBool());
    // Both sides hold the number 1, but equality also requires the same type, so no widening takes
    // place here.
    EXPECT_FALSE(reflect::invoke(*equals, Var(std::int64_t{1}), boxed).asBool());
    const MethodInfo* referenceEquals = reflect::findMethod(types::object(), u"ReferenceEquals");
    const Var g(make<Gadget>());
    // The third pair passes the very same Int32 twice and still expects false: a scalar has no
    // identity of its own that two object parameters could share. Two nones do count as the same
    // reference.
    const Var pairs[][2] = {{g, g}, {Var(), Var()}, {boxed[0], boxed[0]}, {g, Var()}};
    const bool expected[] = {true, true, false, false};
    for (std::size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(reflect::invoke(*referenceEquals, Var(), pairs[i]).asBool(), expected[i]) << i;
}

}  // namespace
}  // namespace zoka
