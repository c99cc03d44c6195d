/*
 * Checks how generic definitions become concrete types, and how names, members, bases and
 * instances follow from the type arguments. Constructed types are interned, so the tests compare
 * descriptor addresses to tell whether two types are the same. They start with identity and names,
 * go on to substitution and construction errors, then to member signatures and generic bases. The
 * last test creates objects and calls them through reflection, where the substituted types decide
 * which values are converted or refused.
 */
#include <gtest/gtest.h>

#include "core/collections.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::Box;
using fixture::errorOf;

using GenericsTest = fixture::LeakCheck;

const HostType& scalar(Kind k) {
    return *types::scalar(k);
}
const HostType& int32() {
    return scalar(Kind::Int32);
}
// Type parameters are known by position alone, so the same T0 serves for List, Box and the other
// definitions.
const HostType* T0() {
    return &HostType::typeParameter(0);
}
const HostType* T1() {
    return &HostType::typeParameter(1);
}

// Takes a vector so that tests can write the arguments as a braced list, a null entry included.
const HostType& construct(const HostType& def, std::vector<const HostType*> args) {
    return reflect::constructGeneric(def, args);
}

// Throws when the name is missing, so callers can use the reference directly. ASSERT macros cannot
// serve here because they need a function returning void.
const MethodInfo& methodOf(const HostType& t, std::u16string_view name) {
    const MethodInfo* m = reflect::findMethod(t, name);
    if (!m) throw std::runtime_error("no method " + utf16ToUtf8(name));
    return *m;
}

// A generic class over a generic base: Crate<T> : Box<T>.
const HostType& crateDefinition() {
    static const HostType type(
        u"Test", u"Crate`1", TypeFlags::GenericDefinition,
        [](HostType& t) {
            // The base is named with Crate's own first parameter. When Crate is constructed with
            // string, the same substitution turns the base into Box of string.
            const HostType* arg = T0();
            t.setBase(&HostType::construct(fixture::boxDefinition(), {&arg, 1}));
            TypeBuilder<Box>(t).method(u"Count", [](const Box&) { return std::int32_t{1}; });
        },
        1);
    return type;
}

TEST(Generics, ConstructedTypesAreInternedByDefinitionAndArguments) {
    const HostType& a = List::typeOf(int32());
    // The general construction and List::typeOf have to lead to one descriptor, and asking twice
    // must not make a second.
    EXPECT_EQ(&construct(List::definition(), {&int32()}), &a);
    EXPECT_EQ(&List::typeOf(int32()), &a);
    const HostType& b = List::typeOf(scalar(Kind::Int64));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.genericDefinition(), &List::definition());
    EXPECT_EQ(a.genericArguments(), std::vector<const HostType*>{&int32()});
    EXPECT_EQ(b.genericArguments(), std::vector<const HostType*>{&scalar(Kind::Int64)});
    EXPECT_FALSE(a.isGenericDefinition());
    EXPECT_TRUE(List::definition().isGenericDefinition());
    EXPECT_EQ(List::definition().genericArity(), 1);
    // The same arguments under another definition are another type.
    const HostType& box = construct(fixture::boxDefinition(), {&int32()});
    EXPECT_NE(&box, &a);
    EXPECT_EQ(&construct(fixture::boxDefinition(), {&int32()}), &box);
    // A definition over its own parameters is the definition itself.
    EXPECT_EQ(&construct(List::definition(), {T0()}), &List::definition());
    // The parameters have to be in their own order for this; the swapped order in a later test
    // gives a different type.
    EXPECT_EQ(&construct(Dictionary::definition(), {T0(), T1()}), &Dictionary::definition());
}

TEST(Generics, FullNamesAsMonoPrintsThem) {
    const HostType& listInt = List::typeOf(int32());
    const struct {
        const HostType* type;
        const char16_t* fullName;
    } cases[] = {
        {&listInt, u"System.Collections.Generic.List`1[System.Int32]"},
        {&List::typeOf(listInt),
         u"System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.Int32]]"},
        {&Dictionary::typeOf(types::string(), int32()),
         u"System.Collections.Generic.Dictionary`2[System.String,System.Int32]"},
        {&construct(KeyValue::pairDefinition(), {&types::string(), &int32()}),
         u"System.Collections.Generic.KeyValuePair`2[System.String,System.Int32]"},
        {&List::typeOf(HostType::arrayOf(int32())),
         u"System.Collections.Generic.List`1[System.Int32[]]"},
        {&HostType::arrayOf(listInt), u"System.Collections.Generic.List`1[System.Int32][]"},
    };
    // The last two rows differ in where the brackets fall: a list of int arrays has "[]" inside
    // the argument list, an array of lists has it at the very end.
    for (const auto& c : cases) {
        EXPECT_EQ(c.type->fullName(), c.fullName);
        // The array row passes too, so an array reports the namespace of its element type.
        EXPECT_EQ(c.type->nameSpace(), u"System.Collections.Generic");
    }
    // The short name keeps the arity mark but leaves out the arguments.
    EXPECT_EQ(listInt.name(), u"List`1");
    EXPECT_EQ(Dictionary::typeOf(types::string(), int32()).name(), u"Dictionary`2");
    const HostType& nested = List::typeOf(listInt);
    EXPECT_EQ(nested.genericArguments()[0], &listInt);
    EXPECT_EQ(&List::typeOf(List::typeOf(int32())), &nested);
}

TEST(Generics, OpenAndClosedTypes) {
    EXPECT_TRUE(List::definition().containsGenericParameters());
    EXPECT_FALSE(List::typeOf(int32()).containsGenericParameters());
    // Both arguments are still parameters, so the type stays open, yet it is not the definition
    // because their order differs.
    const HostType& swapped = construct(Dictionary::definition(), {T1(), T0()});
    EXPECT_NE(&swapped, &Dictionary::definition());
    EXPECT_TRUE(swapped.containsGenericParameters());
    EXPECT_TRUE(List::typeOf(HostType::arrayOf(*T0())).containsGenericParameters());
    EXPECT_TRUE(HostType::arrayOf(*T0()).containsGenericParameters());
    EXPECT_FALSE(HostType::arrayOf(int32()).containsGenericParameters());
    // Substitution reaches into arrays and nested arguments.
    const HostType* args[] = {&types::string(), &int32()};
    // With T0 as string and T1 as int, Dictionary of T1 and T0 becomes Dictionary of int and
    // string.
    EXPECT_EQ(substituteTypes(&swapped, args, {}), &Dictionary::typeOf(int32(), types::string()));
    // T1 sits two levels down, inside a list inside an array, and both levels are rebuilt around
    // int.
    EXPECT_EQ(substituteTypes(&HostType::arrayOf(List::typeOf(*T1())), args, {}),
              &HostType::arrayOf(List::typeOf(int32())));
    // A type with no parameters in it comes back as it was.
    EXPECT_EQ(substituteTypes(&int32(), args, {}), &int32());
    const HostType* margs[] = {&types::object()};
    // Method parameters are filled from the second list and type parameters from the first, so
    // position 0 can mean two different things.
    EXPECT_EQ(substituteTypes(&HostType::methodParameter(0), {}, margs), &types::object());
    // The list has one entry, so position 1 has no argument and the parameter is left in place.
    EXPECT_EQ(substituteTypes(&HostType::methodParameter(1), {}, margs),
              &HostType::methodParameter(1));
}

TEST(Generics, ConstructionErrorsAsMonoWordsThem) {
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [] { construct(int32(), {&int32()}); }),
              u"System.Int32 is not a GenericTypeDefinition. MakeGenericType may only be called "
              u"on a type for which Type.IsGenericTypeDefinition is true.");
    // A type that already has its arguments is no longer a definition and cannot take them again.
    EXPECT_EQ(
        errorOf(ErrorKind::InvalidOperation, [] { construct(List::typeOf(int32()), {&int32()}); }),
        u"System.Collections.Generic.List`1[System.Int32] is not a GenericTypeDefinition. "
        u"MakeGenericType may only be called on a type for which "
        u"Type.IsGenericTypeDefinition is true.");
    // List takes one argument and gets two.
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [] {
                          construct(List::definition(), {&int32(), &int32()});
                      }),
              u"The number of generic arguments provided doesn't equal the arity of the generic "
              u"type definition.\nParameter name: instantiation");
    // The count is right here, so the failure is about the null entry itself. The message has no
    // parameter line, unlike the one for a wrong count.
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull, [] { construct(List::definition(), {nullptr}); }),
              u"Value cannot be null.");
}

TEST(Generics, MembersOfConstructedTypesHaveSubstitutedTypes) {
    const HostType& listInt = List::typeOf(int32());
    const MethodInfo& add = methodOf(listInt, u"Add");
    // The member belongs to the constructed type, not to the definition it was derived from.
    EXPECT_EQ(add.declaringType, &listInt);
    EXPECT_EQ(add.params[0].type, &int32());
    EXPECT_EQ(add.params[0].name, u"item");
    EXPECT_EQ(methodOf(listInt, u"get_Item").returnType, &int32());
    // A setter takes the index first, so the element type is found at position 1.
    EXPECT_EQ(methodOf(listInt, u"set_Item").params[1].type, &int32());
    EXPECT_EQ(methodOf(listInt, u"ToArray").returnType, &HostType::arrayOf(int32()));
    // The definition's own member still names T0, so building List of int did not alter it.
    EXPECT_EQ(methodOf(List::definition(), u"Add").params[0].type, T0());

    const HostType& dict = Dictionary::typeOf(types::string(), int32());
    const MethodInfo& dictAdd = methodOf(dict, u"Add");
    EXPECT_EQ(dictAdd.params[0].type, &types::string());
    EXPECT_EQ(dictAdd.params[1].type, &int32());
    // The getters return constructed lists, one over the key type and one over the value type; the
    // latter is the same descriptor as listInt.
    EXPECT_EQ(methodOf(dict, u"get_Keys").returnType, &List::typeOf(types::string()));
    EXPECT_EQ(methodOf(dict, u"get_Values").returnType, &listInt);
    EXPECT_EQ(methodOf(dict, u"get_Item").returnType, &int32());
    ASSERT_EQ(dict.constructors().size(), 1u);
    EXPECT_EQ(dict.constructors()[0].declaringType, &dict);
    // A constructor gives the type it builds as its return type.
    EXPECT_EQ(dict.constructors()[0].returnType, &dict);

    const HostType& box = construct(fixture::boxDefinition(), {&types::string()});
    // The fixture type goes through the same substitution as the built-in collections, for
    // parameters, return types and fields.
    EXPECT_EQ(methodOf(box, u"Put").params[0].type, &types::string());
    EXPECT_EQ(methodOf(box, u"Get").returnType, &types::string());
    // The definition named inside its own members is substituted too.
    EXPECT_EQ(methodOf(box, u"Wrap").returnType, &HostType::arrayOf(box));
    EXPECT_EQ(methodOf(box, u"Wrap").returnType->fullName(), u"Test.Box`1[System.String][]");
    const FieldInfo* value = reflect::findField(box, u"Value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, &types::string());
    EXPECT_EQ(value->declaringType, &box);
}

TEST(Generics, GenericBasesAreConstructedWithTheArguments) {
    const HostType& crate = construct(crateDefinition(), {&types::string()});
    const HostType& box = construct(fixture::boxDefinition(), {&types::string()});
    EXPECT_EQ(crate.base(), &box);
    // Type parameters are positional: Box<T0> named by Crate<T0> is Box's definition.
    EXPECT_EQ(crateDefinition().base(), &fixture::boxDefinition());
    EXPECT_TRUE(reflect::isAssignableFrom(box, crate));
    // Box of int and Box of string are unrelated types, so a Crate of string fits the second
    // alone.
    EXPECT_FALSE(reflect::isAssignableFrom(construct(fixture::boxDefinition(), {&int32()}), crate));
    const std::vector<const HostType*> text = {&types::string()};
    // Lookup by parameter types has to match string, which Put has only after the base was
    // constructed with that argument.
    const MethodInfo* put = reflect::findMethod(crate, u"Put", text);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->declaringType, &box);
    EXPECT_NE(reflect::findMethod(crate, u"Count"), nullptr);
}

TEST_F(GenericsTest, InstancesOfConstructedTypesCheckTheirArguments) {
    const HostType& listInt = List::typeOf(int32());
    const Var list = reflect::createInstance(listInt);
    ASSERT_NE(list.as<List>(), nullptr);
    // The object reports the constructed type, so its argument is still known at run time.
    EXPECT_EQ(list.runtimeType(), &listInt);
    EXPECT_EQ(&list.as<List>()->elementType(), &int32());
    const MethodInfo& add = methodOf(listInt, u"Add");
    // Three inputs for an int parameter: a byte that is widened, a null that becomes 0, and an int
    // that passes as it is.
    for (Var v : {Var(std::uint8_t{3}), Var(), Var(std::int32_t{-1})}) {
        const Var args[] = {v};
        reflect::invoke(add, list, args);
    }
    // Read from the C++ object, so the kinds seen are those actually stored and not a conversion
    // made on the way out.
    const std::vector<Var> items = list.as<List>()->copyItems();
    ASSERT_EQ(items.size(), 3u);
    for (const Var& v : items) EXPECT_EQ(v.kind(), Kind::Int32);  // widened or zeroed on the way in
    EXPECT_EQ(items[0].asInt32(), 3);
    EXPECT_EQ(items[1].asInt32(), 0);
    const Var text[] = {Var(String::make(u"x"))};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { reflect::invoke(add, list, text); }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");
    // A method of List<int> does not take a List<long> as its target.
    const Var other = reflect::createInstance(List::typeOf(scalar(Kind::Int64)));
    const Var one[] = {Var(std::int32_t{1})};
    // Both lists are the same C++ class, so the refusal rests on the runtime type. The argument
    // itself would fit.
    errorOf(ErrorKind::Target, [&] { reflect::invoke(add, other, one); });

    const HostType& box = construct(fixture::boxDefinition(), {&int32()});
    const Var b = reflect::createInstance(box);
    EXPECT_EQ(b.runtimeType(), &box);
    reflect::setField(*reflect::findField(box, u"Value"), b, Var(std::int16_t{4}));
    // Setting a field converts like passing an argument: the 16-bit 4 is stored as an Int32, the
    // type substituted for the field.
    EXPECT_EQ(b.as<Box>()->value.kind(), Kind::Int32);
}

}  // namespace
}  // namespace zoka
