/*
 * Drives the binder through the descriptors of the fixture types and checks what reflection
 * reports and does. Most tests look a member up by name, examine its recorded types, flags or
 * order, then use it on a live object and read the effect back through the native pointer or
 * static. Descriptors and member infos are compared by address, so a lookup has to yield the same
 * object each time. The last part binds a class of its own around a guard, whose counter and
 * refusal switch are shared statics that the test sets before it relies on them.
 */
#include <gtest/gtest.h>

#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::callNamed;
using fixture::Census;
using fixture::errorOf;
using fixture::Gadget;
using fixture::Mode;
using fixture::Widget;

using BinderTest = fixture::LeakCheck;

const HostType& gadgetType() {
    return Gadget::staticType();
}
const HostType* int32Type() {
    return types::scalar(Kind::Int32);
}

// Order and repeats are kept, so two overloads show up as the same name twice. The order tests
// depend on both.
std::vector<std::u16string> namesOf(const std::vector<const MethodInfo*>& methods) {
    std::vector<std::u16string> names;
    for (const MethodInfo* m : methods) names.push_back(m->name);
    return names;
}

// The position in the list identifies a constructor here, since all three share the name .ctor: 0
// takes nothing, 1 an int, 2 a string. A constructor counts as returning its declaring type.
TEST_F(BinderTest, ConstructorsInDeclarationOrder) {
    const auto& ctors = gadgetType().constructors();
    ASSERT_EQ(ctors.size(), 3u);
    for (const MethodInfo& c : ctors) {
        EXPECT_EQ(c.name, u".ctor");
        EXPECT_TRUE(c.isConstructor);
        EXPECT_EQ(c.declaringType, &gadgetType());
        EXPECT_EQ(c.returnType, &gadgetType());
    }
    EXPECT_TRUE(ctors[0].params.empty());
    ASSERT_EQ(ctors[1].params.size(), 1u);
    EXPECT_EQ(ctors[1].params[0].type, int32Type());
    EXPECT_EQ(ctors[1].params[0].name, u"size");
    EXPECT_EQ(ctors[2].params[0].type, &types::string());
    // Compared by address: the helper must hand out the element of the type's own list, not an
    // equal copy.
    EXPECT_EQ(reflect::firstConstructor(gadgetType()), &ctors[0]);

    const Var sized[] = {Var(std::uint8_t{9})};  // byte widens to the int parameter
    const Var g = reflect::invoke(ctors[1], Var(), sized);
    ASSERT_NE(g.as<Gadget>(), nullptr);
    EXPECT_EQ(g.as<Gadget>()->size, 9);
    const Var labelled[] = {Var(String::make(u"tag"))};
    // The new object is held by a temporary that dies at the end of this statement, as does the
    // one on the next line. The live count below relies on that.
    EXPECT_EQ(reflect::invoke(ctors[2], Var(), labelled).as<Gadget>()->label->text(), u"tag");
    EXPECT_EQ(reflect::createInstance(gadgetType()).as<Gadget>()->size, 0);
    EXPECT_EQ(Census::alive(), 1);  // only g is left
}

// The list order is part of the contract: own methods exactly as declared, statics included, then
// the instance methods of the bases, nearest base first. Adding, moving or removing a Gadget
// binding means editing the expected list at the same place.
TEST_F(BinderTest, OwnMethodsKeepDeclarationOrderThenInheritedInstanceMethods) {
    // Accessors take part under their get_ and set_ names at the point where the property or
    // indexer was declared, and overloads repeat the name.
    const std::vector<std::u16string> own = {
        u"Name",     u"Add",      u"Add",      u"Add",      u"Grow",     u"Fire",
        u"Declared", u"SetMode",  u"get_Mode", u"get_Size", u"set_Size", u"get_Label",
        u"get_Item", u"set_Item", u"Pick",     u"Pick",     u"Pick",     u"Which",
        u"Which",    u"Sign",     u"Sign",     u"Cross",    u"Cross",    u"Real",
        u"Real",     u"Twice",    u"Half",     u"Shout",    u"Fail",     u"Size",
        u"Sum",      u"Pack",     u"Label",    u"Label",    u"Echo",     u"Zero"};
    std::vector<std::u16string> all = own;
    // Widget.Name is hidden by Gadget.Name; Widget.Make and Object.ReferenceEquals are static.
    for (const char16_t* inherited : {u"Hello", u"ToString", u"Equals", u"GetHashCode"})
        all.push_back(inherited);
    std::vector<std::u16string> ownNames;
    for (const MethodInfo& m : gadgetType().ownMethods()) ownNames.push_back(m.name);
    EXPECT_EQ(ownNames, own);
    EXPECT_EQ(namesOf(gadgetType().methods()), all);
    // Name sits at index 0, so the three Add overloads are 1 to 3, with the int, double and string
    // parameter in that order.
    const auto& adds = gadgetType().ownMethods();
    EXPECT_EQ(adds[1].params[0].type, int32Type());
    EXPECT_EQ(adds[2].params[0].type, types::scalar(Kind::Double));
    EXPECT_EQ(adds[3].params[0].type, &types::string());
    // GetHashCode closes the list and still names the root object type as its declarer: inheriting
    // a method does not re-declare it on the derived type.
    EXPECT_EQ(gadgetType().methods().back()->declaringType, &types::object());
}

// As Mono's GetMethods lists them: overloads apart stay apart, in declaration order.
TEST(Binder, OverloadsApartStayInDeclarationOrder) {
    // The second Add is declared after Grow on purpose. Grouping the overloads would give Add,
    // Add, Grow and fail the comparison below.
    static const HostType type(u"Test", u"Spread", TypeFlags::None, [](HostType& t) {
        TypeBuilder<Widget>(t)
            .base<Widget>()
            .method(u"Add", [](Widget&, std::int32_t) {})
            .method(u"Grow", [](Widget&) {})
            .method(u"Add", [](Widget&, double) {})
            .staticMethod(u"T", [] {});
    });
    // Nothing here hides Widget's Name, so it appears, ahead of Hello. The static T is listed
    // because it is the type's own; statics of a base would not be.
    EXPECT_EQ(namesOf(type.methods()),
              (std::vector<std::u16string>{u"Add", u"Grow", u"Add", u"T", u"Name", u"Hello",
                                           u"ToString", u"Equals", u"GetHashCode"}));
    // With parameter types given, the lookup chooses among overloads. The double version is at
    // index 2, behind the int Add and Grow, so stopping at the first matching name would return
    // index 0.
    EXPECT_EQ(reflect::findMethod(type, u"Add", std::vector{types::scalar(Kind::Double)}),
              type.methods()[2]);
}

// A params array is the last parameter, and an array; the block fails on
// anything else.
TEST(Binder, ParamArrayMarksTheLastParameter) {
    const MethodInfo* sum = reflect::findMethod(gadgetType(), u"Sum");
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->params.back().isParamArray);
    // The reported type is that of one element, int for an int array, not the array type itself. A
    // method without a params array yields null, as the Twice check shows.
    EXPECT_EQ(reflect::paramArrayElement(*sum), int32Type());
    const MethodInfo* twice = reflect::findMethod(gadgetType(), u"Twice");
    EXPECT_FALSE(twice->params.back().isParamArray);
    EXPECT_EQ(reflect::paramArrayElement(*twice), nullptr);
    // Declaring the type does not raise the error; asking for its methods does, because the
    // binding block runs at that point. The variable is static so that the captureless lambda
    // below can name it.
    static const HostType wrong(u"Test", u"NotAnArray", TypeFlags::None, [](HostType& t) {
        TypeBuilder<Widget>(t).staticMethod(u"F", [](std::int32_t) {}).paramArray();
    });
    EXPECT_EQ(errorOf(ErrorKind::Argument, [] { wrong.methods(); }),
              u"a params array must be an array");
}

// A default is visible in the parameter info in two ways, the optional flag and the stored value.
// A parameter without one holds none as its default, which stays distinct from a default of zero.
TEST_F(BinderTest, DefaultsMakeParametersOptional) {
    const MethodInfo* grow = reflect::findMethod(gadgetType(), u"Grow");
    ASSERT_NE(grow, nullptr);
    ASSERT_EQ(grow->params.size(), 2u);
    EXPECT_EQ(grow->params[0].name, u"by");
    EXPECT_FALSE(grow->params[0].optional);
    EXPECT_TRUE(grow->params[0].defaultValue.isNone());
    EXPECT_EQ(grow->params[1].name, u"times");
    EXPECT_TRUE(grow->params[1].optional);
    EXPECT_EQ(grow->params[1].defaultValue.kind(), Kind::Int32);
    EXPECT_EQ(grow->params[1].defaultValue.asInt32(), 1);
    Var g(make<Gadget>(1));
    const Var args[] = {Var(std::int32_t{2}), Var(std::int32_t{3})};
    // The size starts at 1 and grows by 2 three times: 1 + 2 * 3 = 7. Both arguments are given, so
    // the default of times plays no part in this call.
    EXPECT_EQ(reflect::invoke(*grow, g, args).asInt32(), 7);
    EXPECT_EQ(grow->returnType, int32Type());
}

// A property has no separate record here: reading and writing go through ordinary methods named
// get_ and set_ plus the property name, and an indexer uses the name Item.
TEST_F(BinderTest, PropertiesAndIndexersAreAccessorMethods) {
    Var g(make<Gadget>(4));
    const MethodInfo* get = reflect::findMethod(gadgetType(), u"get_Size");
    const MethodInfo* set = reflect::findMethod(gadgetType(), u"set_Size");
    ASSERT_TRUE(get && set);
    EXPECT_EQ(get->returnType, int32Type());
    EXPECT_EQ(set->returnType, &types::voidType());
    ASSERT_EQ(set->params.size(), 1u);
    EXPECT_EQ(set->params[0].type, int32Type());
    const Var eleven[] = {Var(std::int32_t{11})};
    // A bound function that returns void gives back none.
    EXPECT_TRUE(reflect::invoke(*set, g, eleven).isNone());
    EXPECT_EQ(reflect::invoke(*get, g, {}).asInt32(), 11);

    const MethodInfo* item = reflect::findMethod(gadgetType(), u"get_Item");
    const MethodInfo* store = reflect::findMethod(gadgetType(), u"set_Item");
    ASSERT_TRUE(item && store);
    ASSERT_EQ(store->params.size(), 2u);
    // The setter of an indexer takes the index first and the new value last: slot 2 receives -8.
    // The native array is read afterwards to show that the write reached the object and not a
    // copy.
    const Var put[] = {Var(std::int32_t{2}), Var(std::int32_t{-8})};
    reflect::invoke(*store, g, put);
    const Var at[] = {Var(std::int32_t{2})};
    EXPECT_EQ(reflect::invoke(*item, g, at).asInt32(), -8);
    EXPECT_EQ(g.as<Gadget>()->slots[2], -8);
}

TEST_F(BinderTest, FieldsInstanceStaticAndConstant) {
    // The typed reference and the Var share one object, so a write made through reflection can be
    // checked on the native member, and the other way round.
    Ref<Gadget> gadget = make<Gadget>(3);
    const Var g(gadget);
    const FieldInfo* size = reflect::findField(gadgetType(), u"size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->type, int32Type());
    EXPECT_FALSE(size->isStatic);
    EXPECT_FALSE(size->isReadOnly);
    reflect::setField(*size, g, Var(std::int16_t{12}));  // widened
    EXPECT_EQ(gadget->size, 12);
    EXPECT_EQ(reflect::getField(*size, g).asInt32(), 12);
    reflect::setField(*size, g, Var());  // none writes the zero
    EXPECT_EQ(gadget->size, 0);

    const FieldInfo* serial = reflect::findField(gadgetType(), u"serial");
    ASSERT_NE(serial, nullptr);
    EXPECT_TRUE(serial->isReadOnly);
    EXPECT_EQ(reflect::getField(*serial, g).asInt32(), 7);
    // A read-only instance field and a constant refuse a write with the same kind and the same
    // text; the constant Limit is checked further down.
    EXPECT_EQ(errorOf(ErrorKind::FieldAccess,
                      [&] { reflect::setField(*serial, g, Var(std::int32_t{1})); }),
              u"Cannot set a constant field");

    const FieldInfo* total = reflect::findField(gadgetType(), u"total");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->isStatic);
    // A static field needs no target, so none is passed for it. The value must land in the C++
    // static itself, which the next line reads directly.
    reflect::setField(*total, Var(), Var(std::int32_t{41}));
    EXPECT_EQ(Gadget::total, 41);
    EXPECT_EQ(reflect::getField(*total, Var()).asInt32(), 41);

    const FieldInfo* limit = reflect::findField(gadgetType(), u"Limit");
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->isStatic && limit->isReadOnly);
    EXPECT_EQ(limit->type, int32Type());
    EXPECT_EQ(reflect::getField(*limit, Var()).asInt32(), 100);
    EXPECT_EQ(errorOf(ErrorKind::FieldAccess,
                      [&] { reflect::setField(*limit, Var(), Var(std::int32_t{1})); }),
              u"Cannot set a constant field");
    EXPECT_EQ(Gadget::kLimit, 100);

    const FieldInfo* label = reflect::findField(gadgetType(), u"label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, &types::string());
    reflect::setField(*label, g, Var(String::make(u"x")));
    EXPECT_EQ(gadget->label->text(), u"x");
    // The value is checked against the field's type before it is stored. None is accepted for a
    // reference field and clears it, as the two lines after this show.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::setField(*label, g, Var(gadget)); }),
              u"Object of type 'Test.Gadget' cannot be converted to type 'System.String'.");
    reflect::setField(*label, g, Var());
    EXPECT_FALSE(gadget->label);
}

// The search climbs to the bases for instance fields, and the info found keeps the base as its
// declaring type. A base's static has to be looked up on the base itself.
TEST_F(BinderTest, FieldsOfBasesAreFoundButNotTheirStatics) {
    const FieldInfo* weight = reflect::findField(gadgetType(), u"weight");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->declaringType, &Widget::staticType());
    Var g(make<Gadget>());
    reflect::setField(*weight, g, Var(std::int32_t{5}));
    EXPECT_EQ(g.as<Gadget>()->weight, 5);
    EXPECT_EQ(reflect::findField(gadgetType(), u"count"), nullptr);
    EXPECT_NE(reflect::findField(Widget::staticType(), u"count"), nullptr);
    EXPECT_EQ(reflect::findField(gadgetType(), u"Size"), nullptr);  // a property, not a field
    EXPECT_EQ(reflect::findField(gadgetType(), u"SIZE"), nullptr);  // names are case-sensitive
}

TEST_F(BinderTest, MethodsFromMemberPointersLambdasAndMethodInfo) {
    Var g(make<Gadget>(2));
    EXPECT_EQ(reflect::textOf(callNamed(gadgetType(), u"Name", g, {}))->text(), u"gadget");
    // The argument's kind selects the overload: 1.5 is a double, so the second Add answers and
    // says so in its text.
    EXPECT_EQ(reflect::textOf(callNamed(gadgetType(), u"Add", g, {Var(1.5)}))->text(), u"double");
    // The body behind Declared builds its answer from the method info it receives, which shows
    // that the thunk passes its own info on, here with Test.Gadget as the declaring type.
    EXPECT_EQ(reflect::textOf(callNamed(gadgetType(), u"Declared", g, {}))->text(),
              u"Test.Gadget:gadget");
    EXPECT_EQ(callNamed(gadgetType(), u"Twice", Var(), {Var(std::int32_t{21})}).asInt32(), 42);
    EXPECT_EQ(reflect::textOf(callNamed(gadgetType(), u"Shout", Var(), {Var(String::make(u"hi"))}))
                  ->text(),
              u"hi!");
    // Virtual dispatch through the base's method.
    const MethodInfo* baseName = reflect::findMethod(Widget::staticType(), u"Name");
    ASSERT_NE(baseName, nullptr);
    // The info comes from Widget while the receiver is a Gadget, and the override answers. A thunk
    // that bound the base function statically would give Widget's own name.
    EXPECT_EQ(reflect::textOf(reflect::invoke(*baseName, g, {}))->text(), u"gadget");
    EXPECT_EQ(reflect::textOf(callNamed(gadgetType(), u"Hello", g, {}))->text(), u"hello");
    // What a bound method raises reaches the caller.
    EXPECT_EQ(errorOf(ErrorKind::NotSupported, [] { callNamed(gadgetType(), u"Fail", Var(), {}); }),
              u"no");
}

// A generic definition describes its parameters with placeholder types and cannot be invoked.
// Making it concrete yields another info with real types in the signature, which can be, and which
// keeps a link back to the definition.
TEST_F(BinderTest, GenericMethodsAreMadeConcrete) {
    const MethodInfo* echo = reflect::findMethod(gadgetType(), u"Echo");
    ASSERT_NE(echo, nullptr);
    EXPECT_TRUE(echo->isGenericDefinition());
    EXPECT_EQ(echo->genericArity, 1);
    EXPECT_EQ(echo->params[0].type, &HostType::methodParameter(0));
    Var g(make<Gadget>());
    const Var five[] = {Var(std::int32_t{5})};
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { reflect::invoke(*echo, g, five); }),
              u"Late bound operations cannot be performed on types or methods for which "
              u"ContainsGenericParameters is true.");
    const HostType* ofInt[] = {int32Type()};
    // Taken by reference because the result is interned: asking again with the same type arguments
    // must return the same address, as checked below.
    const MethodInfo& echoInt = reflect::makeGenericMethod(*echo, ofInt);
    EXPECT_FALSE(echoInt.isGenericDefinition());
    EXPECT_EQ(echoInt.genericDefinition, echo);
    EXPECT_EQ(echoInt.params[0].type, int32Type());
    EXPECT_EQ(echoInt.returnType, int32Type());
    EXPECT_EQ(&reflect::makeGenericMethod(*echo, ofInt), &echoInt);  // interned
    EXPECT_EQ(reflect::invoke(echoInt, g, five).asInt32(), 5);
    // Once Echo is made for int, its argument is checked against int. The method no longer accepts
    // a string although the definition could have been made for one.
    const Var text[] = {Var(String::make(u"s"))};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::invoke(echoInt, g, text); }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");

    const MethodInfo* zero = reflect::findMethod(gadgetType(), u"Zero");
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->isStatic);
    const HostType* ofDouble[] = {types::scalar(Kind::Double)};
    const HostType* ofString[] = {&types::string()};
    const HostType* ofMode[] = {&hostTypeFor<Mode>()};
    // The zero depends on the type argument alone, since Zero takes no values: a double gives a
    // Double, a string gives none, and an enumeration gives a value that still carries its enum
    // kind.
    EXPECT_EQ(reflect::invoke(reflect::makeGenericMethod(*zero, ofDouble), Var(), {}).kind(),
              Kind::Double);
    EXPECT_TRUE(reflect::invoke(reflect::makeGenericMethod(*zero, ofString), Var(), {}).isNone());
    const Var mode = reflect::invoke(reflect::makeGenericMethod(*zero, ofMode), Var(), {});
    EXPECT_EQ(mode.kind(), Kind::Enum);
    EXPECT_EQ(reflect::makeGenericMethod(*zero, ofMode).returnType, &hostTypeFor<Mode>());

    // Errors as Mono words them.
    const HostType* two[] = {int32Type(), int32Type()};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::makeGenericMethod(*echo, two); }),
              u"Incorrect length");
    EXPECT_EQ(
        errorOf(ErrorKind::InvalidOperation, [&] { reflect::makeGenericMethod(echoInt, ofInt); }),
        u"not a generic method definition");
    // One entry is the right count for Echo, so the length check passes and the null entry itself
    // is what raises the error.
    const HostType* none[] = {nullptr};
    errorOf(ErrorKind::ArgumentNull, [&] { reflect::makeGenericMethod(*echo, none); });
}

TEST_F(BinderTest, EnumerationsBindThroughTheirDescriptorFunction) {
    const HostType& mode = hostTypeFor<Mode>();
    // The generic lookup and the descriptor function must lead to one object, since type checks
    // elsewhere in these tests compare addresses.
    EXPECT_EQ(&mode, &fixture::hostEnumType(Mode{}));
    EXPECT_EQ(mode.fullName(), u"Test.Mode");
    const auto& members = mode.enumMembers();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, u"Off");
    EXPECT_EQ(members[2].name, u"Fast");
    // A member's value is independent of its position: Fast is third in the list and has the value
    // 5.
    EXPECT_EQ(members[2].value, 5);

    Var g(make<Gadget>());
    callNamed(gadgetType(), u"SetMode", g, {toVar(Mode::Fast)});
    EXPECT_EQ(g.as<Gadget>()->mode, Mode::Fast);
    const Var got = callNamed(gadgetType(), u"get_Mode", g, {});
    EXPECT_EQ(got.kind(), Kind::Enum);
    EXPECT_EQ(&got.enumType(), &mode);
    const MethodInfo* setMode = reflect::findMethod(gadgetType(), u"SetMode");
    EXPECT_EQ(setMode->params[0].type, &mode);
    // The number 5 equals the value of Fast and is refused all the same. An integer does not turn
    // into an enumeration implicitly; the kind and enum type decide, not the number.
    const Var asInt[] = {Var(std::int32_t{5})};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::invoke(*setMode, g, asInt); }),
              u"Object of type 'System.Int32' cannot be converted to type 'Test.Mode'.");
    // A method whose receiver is the enumeration value itself.
    const Var faster = callNamed(mode, u"Faster", toVar(Mode::Off), {});
    EXPECT_EQ(faster.enumValue(), static_cast<std::int64_t>(Mode::Slow));
}

// Thunks called directly, without the checks of reflect::invoke, still check
// what they read: a wrong type or kind is an argument error, never a wrong read.
TEST_F(BinderTest, ThunksCheckEveryArgument) {
    // Finds an overload by its place among methods of the same name, counted from 0. The counter
    // moves only after the name has matched, so thunk(u"Add", 2) is the third Add. The return type
    // is spelled out because a deduced one would return a copy of the info.
    auto thunk = [](std::u16string_view name, std::size_t overload = 0) -> const MethodInfo& {
        std::size_t seen = 0;
        for (const MethodInfo& m : gadgetType().ownMethods())
            if (m.name == name && seen++ == overload) return m;
        throw std::runtime_error("no method");
    };
    // The span points into the braced list's temporary array, which lives until the statement with
    // the call ends. Keeping the span longer would leave it dangling.
    auto run = [](const MethodInfo& m, const Var& self, std::initializer_list<Var> args) {
        return m.invoker->invoke(m, self, std::span<const Var>(args.begin(), args.size()));
    };
    const MethodInfo& twice = thunk(u"Twice");
    EXPECT_EQ(run(twice, Var(), {Var(std::uint8_t{4})}).asInt32(), 8);  // widening
    // A char widens to int by its code: 'A' is 65, and doubled that is 130.
    EXPECT_EQ(run(twice, Var(), {Var(u'A')}).asInt32(), 130);
    EXPECT_EQ(run(twice, Var(), {Var()}).asInt32(), 0);  // none is the zero
    // The numbers in this table would all fit an int. They are refused because of their kind, so a
    // check that looked at the value instead would let them through.
    const struct {
        Var arg;
        const char16_t* type;
    } wrong[] = {
        {Var(std::int64_t{4}), u"System.Int64"},  // narrowing
        {Var(std::uint32_t{4}), u"System.UInt32"},
        {Var(4.0), u"System.Double"},
        {Var(true), u"System.Boolean"},
        {toVar(Mode::Slow), u"Test.Mode"},
        {Var(String::make(u"4")), u"System.String"},
    };
    for (const auto& w : wrong)
        EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { run(twice, Var(), {w.arg}); }),
                  std::u16string(u"Object of type '") + w.type +
                      u"' cannot be converted to type 'System.Int32'.");
    const MethodInfo& addText = thunk(u"Add", 2);
    Var g(make<Gadget>());
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { run(addText, g, {g}); }),
              u"Object of type 'Test.Gadget' cannot be converted to type 'System.String'.");
    EXPECT_EQ(reflect::textOf(run(thunk(u"Shout"), Var(), {Var()}))->text(), u"!");
    // The receiver is checked the same way.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { run(addText, Var(make<Widget>()), {Var()}); }),
              u"Object of type 'Test.Widget' cannot be converted to type 'Test.Gadget'.");
    // A missing receiver is a null reference error, unlike a receiver of the wrong type, which is
    // an argument error.
    errorOf(ErrorKind::NullReference, [&] { run(thunk(u"Name"), Var(), {}); });
    errorOf(ErrorKind::NullReference, [&] { run(thunk(u"Size"), Var(), {Var()}); });
    const MethodInfo& half = thunk(u"Half");
    EXPECT_EQ(run(half, Var(), {Var(1.0f)}).asDouble(), 0.5);
    EXPECT_EQ(run(half, Var(), {Var(std::uint64_t{3})}).asDouble(), 1.5);
    // Float and 64-bit unsigned arguments widen to double, but a Decimal does not, not even for a
    // value that a double holds exactly.
    errorOf(ErrorKind::Argument, [&] { run(half, Var(), {Var(Decimal::fromInt64(1))}); });
}

TEST_F(BinderTest, EventsAddAndRemoveHandlers) {
    // Static so that the captureless handler can count in it. It outlives the test body, hence the
    // reset before the first event is fired.
    static int calls = 0;
    static const HostType owner(u"Test", u"Handlers", TypeFlags::None, [](HostType& t) {
        TypeBuilder<Object>(t).staticMethod(u"OnChanged", [] { ++calls; });
    });
    const MethodInfo* onChanged = reflect::findMethod(owner, u"OnChanged");
    ASSERT_NE(onChanged, nullptr);
    Ref<Delegate> handler = reflect::makeDelegate(fixture::notifyType(), Var(), *onChanged);

    const EventInfo* changed = reflect::findEvent(gadgetType(), u"Changed");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->handlerType, &fixture::notifyType());
    EXPECT_FALSE(changed->isStatic);
    Ref<Gadget> gadget = make<Gadget>();
    const Var g(gadget);
    calls = 0;
    reflect::addEventHandler(*changed, g, handler);
    // The same handler added twice is kept twice, so one firing counts 2. Removing it takes away a
    // single entry, and the next firing brings the count to 3.
    reflect::addEventHandler(*changed, g, handler);
    gadget->fire();
    EXPECT_EQ(calls, 2);
    reflect::removeEventHandler(*changed, g, handler);
    gadget->fire();
    EXPECT_EQ(calls, 3);
    reflect::removeEventHandler(*changed, g, handler);
    // Removing the last entry leaves the field null, not an empty list of handlers.
    EXPECT_FALSE(gadget->changed);
    reflect::addEventHandler(*changed, g, nullptr);  // a null handler changes nothing
    EXPECT_FALSE(gadget->changed);

    const EventInfo* created = reflect::findEvent(gadgetType(), u"Created");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isStatic);
    reflect::addEventHandler(*created, Var(), handler);
    EXPECT_EQ(Gadget::created, handler);
    // The event is a static of Gadget, so the handler has to be taken out again or it would stay
    // attached beyond this test.
    reflect::removeEventHandler(*created, Var(), handler);
    EXPECT_FALSE(Gadget::created);
    EXPECT_EQ(reflect::findEvent(gadgetType(), u"changed"), nullptr);
}

// Adding and removing word the same mistake differently, down to the quotes around the type names,
// so each case is listed once for either direction.
TEST_F(BinderTest, EventErrorsAsMonoWordsThem) {
    const EventInfo* changed = reflect::findEvent(gadgetType(), u"Changed");
    ASSERT_NE(changed, nullptr);
    const MethodInfo* twice = reflect::findMethod(gadgetType(), u"Twice");
    Ref<Delegate> intFn = reflect::makeDelegate(fixture::intFnType(), Var(), *twice);
    Var g(make<Gadget>());
    Var w(make<Widget>());
    // Four of the rows pass a null handler, which on a proper target would change nothing. They
    // still fail, so the target is checked before the handler is looked at.
    const struct {
        bool adding;
        Var target;
        Ref<Delegate> handler;
        ErrorKind kind;
        const char16_t* message;
    } cases[] = {
        {true, Var(), nullptr, ErrorKind::Target,
         u"Cannot add a handler to a non static event with a null target"},
        {true, w, nullptr, ErrorKind::Target, u"Object doesn't match target"},
        {true, g, intFn, ErrorKind::Argument,
         u"Object of type Test.IntFn cannot be converted to type Test.Notify."},
        {false, Var(), nullptr, ErrorKind::Target, u"Non-static method requires a target."},
        {false, w, nullptr, ErrorKind::Target, u"Object does not match target type."},
        {false, g, intFn, ErrorKind::Argument,
         u"Object of type 'Test.IntFn' cannot be converted to type 'Test.Notify'."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.kind,
                          [&] {
                              if (c.adding)
                                  reflect::addEventHandler(*changed, c.target, c.handler);
                              else
                                  reflect::removeEventHandler(*changed, c.target, c.handler);
                          }),
                  c.message);
    }
    // The refused add must not have attached the handler before it raised the error.
    EXPECT_FALSE(g.as<Gadget>()->changed);
}

}  // namespace
}  // namespace zoka

namespace zoka {
namespace {

// The guard of a binding block runs before every use of the members bound
// after it, and its error stops the use; members bound before it are free.
struct GuardState {
    static inline int checks = 0;
    static inline bool refuse = false;
};
void countingGuard() {
    // Counted before the refusal, so a use that is turned away raises the number as well.
    ++GuardState::checks;
    if (GuardState::refuse) throwError(ErrorKind::InvalidOperation, u"refused");
}

class Guarded final : public Object {
    ZOKA_HOST_CLASS(Guarded)

public:
    std::int32_t size = 0;
    // Starts at 1 rather than 0, so that a refused write can be told from one that went through or
    // reset the field.
    std::int32_t weight = 1;
    static inline std::int32_t count = 0;
    Ref<Delegate> changed;
};

}  // namespace

const HostType& Guarded::staticType() {
    static const HostType type =
        describe<Guarded>(u"Test", u"Guarded", [](TypeBuilder<Guarded>& b) {
            // The order of this chain is what the test is about. Free comes before the guard and
            // stays unchecked; the constructor and everything below it are checked. Moving a
            // binding across the guard call changes both that and the expected count.
            b.method(u"Free", [](Guarded&) { return 1; })
                .guard(&countingGuard)
                .ctor<>()
                .method(u"Size", [](Guarded& g) { return g.size; })
                .property(
                    u"Size2", [](const Guarded& g) { return g.size; },
                    [](Guarded& g, std::int32_t s) { g.size = s; })
                .field(u"weight", &Guarded::weight)
                .staticField(u"count", &Guarded::count)
                .event(u"Changed", &Guarded::changed, fixture::notifyType());
        });
    return type;
}

namespace {

TEST_F(BinderTest, AGuardChecksEveryUseOfTheMembersAfterIt) {
    GuardState::checks = 0;
    GuardState::refuse = false;
    const HostType& t = Guarded::staticType();
    const Var g = reflect::createInstance(t);
    const Var none;
    EXPECT_EQ(callNamed(t, u"Free", g, {}).asInt32(), 1);
    EXPECT_EQ(callNamed(t, u"Size", g, {}).asInt32(), 0);
    callNamed(t, u"set_Size2", g, {Var(std::int32_t{4})});
    EXPECT_EQ(reflect::getField(*reflect::findField(t, u"weight"), g).asInt32(), 1);
    // Writes the value that is already there: the access alone has to trigger the check.
    reflect::setField(*reflect::findField(t, u"count"), none, Var(std::int32_t{0}));
    const EventInfo& changed = *reflect::findEvent(t, u"Changed");
    // The delegate wraps no callable because the event is never fired here. It serves as something
    // to add and remove.
    const Ref<Delegate> handler = Delegate::forCallable(fixture::notifyType(), nullptr);
    reflect::addEventHandler(changed, g, handler);
    reflect::removeEventHandler(changed, g, handler);
    // ctor, Size, set_Size2, weight, count, add, remove; not Free.
    EXPECT_EQ(GuardState::checks, 7);

    GuardState::refuse = true;
    EXPECT_EQ(callNamed(t, u"Free", g, {}).asInt32(), 1);
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { callNamed(t, u"get_Size2", g, {}); }),
              u"refused");
    EXPECT_EQ(
        errorOf(
            ErrorKind::InvalidOperation,
            [&] { reflect::setField(*reflect::findField(t, u"weight"), g, Var(std::int32_t{5})); }),
        u"refused");
    // The guard ran before the store, so the field still has its initial 1 and not 5.
    EXPECT_EQ(g.as<Guarded>()->weight, 1);
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation,
                      [&] { reflect::addEventHandler(changed, g, handler); }),
              u"refused");
    EXPECT_FALSE(g.as<Guarded>()->changed);
    // The switch is shared by every user of the guard, so it is put back for whatever runs next.
    GuardState::refuse = false;
}

}  // namespace
}  // namespace zoka
