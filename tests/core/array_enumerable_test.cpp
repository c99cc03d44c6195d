// Arrays as IEnumerable: every array type implements the interface, so a
// member that declares an IEnumerable parameter takes an array, and
// GetEnumerator walks the elements as they are when it moves.

#include <gtest/gtest.h>

#include "core/array.h"
#include "core/binder.h"
#include "core/enumerator_object.h"
#include "core/reflection.h"
#include "core/utf.h"

namespace zoka {
namespace {

const HostType& enumerable() {
    return EnumeratorObject::enumerableInterface();
}

TEST(ArrayEnumerable, EveryArrayTypeIsAnIEnumerable) {
    const HostType* elements[] = {types::scalar(Kind::Int32), types::scalar(Kind::Byte),
                                  &types::string(), &types::object(),
                                  &HostType::arrayOf(types::string())};
    for (const HostType* element : elements) {
        const HostType& array = HostType::arrayOf(*element);
        EXPECT_TRUE(reflect::isAssignableFrom(enumerable(), array))
            << utf16ToUtf8(array.fullName());
        EXPECT_TRUE(reflect::isInstanceOf(enumerable(), Var(Array::make(*element, 1))));
    }
    // The element type itself does not become enumerable.
    EXPECT_FALSE(reflect::isAssignableFrom(enumerable(), *types::scalar(Kind::Int32)));
}

// A stand-in for a library member that takes its collection as IEnumerable.
const HostType& countingType() {
    static const HostType type = describe<Object>(u"Test", u"Counting", [](TypeBuilder<Object>& b) {
        b.staticMethod(u"Count",
                       [](const Var& items) {
                           std::int32_t n = 0;
                           Ref<EnumeratorObject> e = EnumeratorObject::of(items);
                           while (e->moveNext()) ++n;
                           return n;
                       })
            .arg(u"items")
            .params({&enumerable()});
    });
    return type;
}

TEST(ArrayEnumerable, MembersTakingIEnumerableTakeArrays) {
    const HostType* intArray = &HostType::arrayOf(*types::scalar(Kind::Int32));
    const MethodInfo* count = reflect::findMethod(countingType(), u"Count", {&intArray, 1});
    ASSERT_NE(count, nullptr);
    const Var array(Array::make(*types::scalar(Kind::Int32), 4));
    EXPECT_EQ(reflect::invoke(*count, Var(), {&array, 1}).asInt32(), 4);
    const HostType* number = types::scalar(Kind::Int32);
    EXPECT_EQ(reflect::findMethod(countingType(), u"Count", {&number, 1}), nullptr);
}

TEST(ArrayEnumerable, GetEnumeratorWalksTheElements) {
    Ref<Array> a = Array::make(types::string(), 2);
    a->set(0, Var(String::make(u"x")));
    const Var self(a);
    const MethodInfo* get = reflect::findMethod(*self.runtimeType(), u"GetEnumerator");
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->returnType, &EnumeratorObject::enumeratorInterface());
    const Var e = reflect::invoke(*get, self, {});
    auto* walker = e.as<EnumeratorObject>();
    ASSERT_NE(walker, nullptr);
    // Stores made after GetEnumerator are seen: arrays have no version.
    a->set(1, Var(String::make(u"y")));
    std::u16string seen;
    while (walker->moveNext()) seen += reflect::textOf(walker->current())->view();
    EXPECT_EQ(seen, u"xy");
    EXPECT_FALSE(walker->moveNext());
}

}  // namespace
}  // namespace zoka
