// The process's table of named descriptors, and enumeration members as the
// constant fields of their names.

#include <gtest/gtest.h>

#include "core/binder.h"
#include "core/collections.h"
#include "core/date_time.h"
#include "core/reflection.h"

namespace zoka {
namespace {

// Described at start and used by nothing else, so only the start made it.
struct OnlyAtStart {
    // The descriptor is built on the first call and enters the table then. The line after the
    // struct makes that call at start, so the name is known before a test runs.
    static const HostType& staticType() {
        static const HostType type(u"Test.Named", u"OnlyAtStart", TypeFlags::None, nullptr);
        return type;
    }
};
ZOKA_DESCRIBE_AT_START(OnlyAtStart::staticType())

TEST(NamedTypes, ADescriptorIsFoundByItsFullName) {
    EXPECT_EQ(HostType::findByName(u"Test.Named.OnlyAtStart"), &OnlyAtStart::staticType());
    EXPECT_EQ(HostType::findByName(u"System.String"), &types::string());
    EXPECT_EQ(HostType::findByName(u"Test.Named.Nowhere"), nullptr);
    EXPECT_EQ(HostType::findByName(u"OnlyAtStart"), nullptr);
}

TEST(NamedTypes, TheFirstDescriptorOfANameKeepsIt) {
    // Function-local statics are built in order of declaration, so first enters the table before
    // second. Static storage also keeps the pointer that the table hands out valid after this test
    // has ended.
    static const HostType first(u"Test.Named", u"Twice", TypeFlags::None, nullptr);
    static const HostType second(u"Test.Named", u"Twice", TypeFlags::None, nullptr);
    EXPECT_EQ(HostType::findByName(u"Test.Named.Twice"), &first);
}

TEST(NamedTypes, DerivedDescriptorsHaveNoEntry) {
    // A list of Int32, an array of Int32 and a type parameter are looked up by their full names
    // and must give null. The generic definition of the list does have an entry.
    const HostType& ints = List::typeOf(*types::scalar(Kind::Int32));
    const HostType& array = HostType::arrayOf(*types::scalar(Kind::Int32));
    EXPECT_EQ(HostType::findByName(u"System.Collections.Generic.List`1"), &List::definition());
    EXPECT_EQ(HostType::findByName(ints.fullName()), nullptr);
    EXPECT_EQ(HostType::findByName(array.fullName()), nullptr);
    EXPECT_EQ(HostType::findByName(HostType::typeParameter(0).fullName()), nullptr);
}

TEST(EnumerationFields, EachMemberIsAConstantFieldOfItsName) {
    // The argument selects the enumeration by its type; which day it holds does not matter.
    const HostType& days = hostEnumType(DayOfWeek{});
    const FieldInfo* friday = reflect::findField(days, u"Friday");
    ASSERT_NE(friday, nullptr);
    EXPECT_TRUE(friday->isStatic);
    EXPECT_TRUE(friday->isReadOnly);
    EXPECT_EQ(friday->type, &days);
    const Var v = reflect::getField(*friday, Var());
    EXPECT_EQ(&v.enumType(), &days);
    EXPECT_EQ(v.enumValue(), 5);
    EXPECT_THROW(reflect::setField(*friday, Var(), v), HostError);
    // There is one field for each member and no further ones.
    EXPECT_EQ(days.fields().size(), days.enumMembers().size());
}

}  // namespace
}  // namespace zoka
