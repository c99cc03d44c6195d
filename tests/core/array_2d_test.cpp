// Two-dimensional arrays: the descriptor of T[,] over any element type, its
// members as the platform gives a rectangular array, and its errors (the
// expected kinds are Mono's for the same calls).

#include <gtest/gtest.h>

#include <optional>

#include "core/array.h"
#include "core/enumerator_object.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "tests/support/error_kinds.h"

namespace zoka {
namespace {

const HostType& intType() {
    return *types::scalar(Kind::Int32);
}

using test::errorOf;

// Calls a bound member by name with the given arguments.
Var call(const Var& self, std::u16string_view name, std::vector<Var> args) {
    std::vector<const HostType*> types;
    for (const Var& a : args) types.push_back(a.isNone() ? &types::object() : a.runtimeType());
    const MethodInfo* m = reflect::findMethod(*self.runtimeType(), name, types);
    if (!m) throw std::runtime_error("no member " + utf16ToUtf8(name));
    return reflect::invoke(*m, self, args);
}

TEST(Array2D, DescriptorsAreInternedPerElementTypeWithThePlatformsNames) {
    const HostType& ints = HostType::array2DOf(intType());
    EXPECT_EQ(&ints, &HostType::array2DOf(intType()));
    EXPECT_NE(&ints, &HostType::arrayOf(intType()));
    EXPECT_EQ(ints.name(), u"Int32[,]");
    EXPECT_EQ(ints.fullName(), u"System.Int32[,]");
    EXPECT_EQ(ints.elementType(), &intType());
    EXPECT_EQ(ints.arrayRank(), 2);
    EXPECT_EQ(HostType::arrayOf(intType()).arrayRank(), 1);
    EXPECT_EQ(intType().arrayRank(), 0);
    EXPECT_FALSE(ints.isArray());  // not the one-dimensional class
    EXPECT_EQ(ints.base(), &types::arrayBase());
    EXPECT_TRUE(reflect::isAssignableFrom(EnumeratorObject::enumerableInterface(), ints));
    // Covariant over references, rank for rank, as on the platform.
    const HostType& texts = HostType::array2DOf(types::string());
    EXPECT_TRUE(reflect::isAssignableFrom(HostType::array2DOf(types::object()), texts));
    EXPECT_FALSE(reflect::isAssignableFrom(HostType::arrayOf(types::object()), texts));
    EXPECT_FALSE(reflect::isAssignableFrom(HostType::array2DOf(types::object()), ints));
    // Over a generic argument, substituted like the one-dimensional form.
    const HostType* args[] = {&types::string()};
    EXPECT_EQ(substituteTypes(&HostType::array2DOf(HostType::typeParameter(0)), args, {}), &texts);
}

TEST(Array2D, TheConstructorMakesZeroedRowsAndColumns) {
    const HostType& ints = HostType::array2DOf(intType());
    ASSERT_EQ(ints.constructors().size(), 1u);
    const Var two(std::int32_t{2}), three(std::int32_t{3});
    const Var grid = reflect::invoke(ints.constructors()[0], Var(), std::vector<Var>{two, three});
    EXPECT_EQ(grid.runtimeType(), &ints);
    EXPECT_EQ(call(grid, u"get_Rank", {}).asInt32(), 2);
    EXPECT_EQ(call(grid, u"get_Length", {}).asInt32(), 6);
    EXPECT_EQ(call(grid, u"GetLength", {Var(std::int32_t{0})}).asInt32(), 2);
    EXPECT_EQ(call(grid, u"GetLength", {Var(std::int32_t{1})}).asInt32(), 3);
    EXPECT_EQ(call(grid, u"GetValue", {Var(std::int32_t{1}), Var(std::int32_t{2})}).asInt32(), 0);
    // A value of a narrower kind widens; none stores the zero.
    call(grid, u"SetValue", {Var(std::int16_t{7}), Var(std::int32_t{1}), Var(std::int32_t{2})});
    EXPECT_EQ(call(grid, u"GetValue", {Var(std::int32_t{1}), Var(std::int32_t{2})}).kind(),
              Kind::Int32);
    EXPECT_EQ(call(grid, u"GetValue", {Var(std::int32_t{1}), Var(std::int32_t{2})}).asInt32(), 7);
    // foreach walks row by row.
    call(grid, u"SetValue", {Var(std::int32_t{5}), Var(std::int32_t{0}), Var(std::int32_t{1})});
    std::vector<std::int32_t> seen;
    Ref<EnumeratorObject> e = EnumeratorObject::of(grid);
    while (e->moveNext()) seen.push_back(e->current().asInt32());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 5, 0, 0, 0, 7}));
}

TEST(Array2D, ElementsOfAStructTypeAreEachTheirOwn) {
    // Any element type: a reference type starts as none.
    Ref<Array2D> texts = Array2D::make(types::string(), 1, 2);
    EXPECT_TRUE(texts->at(0, 1).isNone());
    texts->set(0, 1, Var(String::make(u"x")));
    EXPECT_EQ(texts->at(0, 1).as<String>()->text(), u"x");
    Ref<Array2D> grids = Array2D::make(HostType::array2DOf(intType()), 2, 1);
    EXPECT_EQ(grids->hostType().fullName(), u"System.Int32[,][,]");
}

TEST(Array2D, BadIndexesLengthsAndValuesFailWithThePlatformsKinds) {
    Ref<Array2D> grid = Array2D::make(intType(), 2, 3);
    Ref<Array2D> texts = Array2D::make(types::string(), 1, 1);
    const struct {
        const char* what;
        std::function<void()> call;
        ErrorKind kind;
    } cases[] = {
        {"GetLength(2)", [&] { (void)grid->length(2); }, ErrorKind::IndexOutOfRange},
        {"GetLength(-1)", [&] { (void)grid->length(-1); }, ErrorKind::IndexOutOfRange},
        {"GetValue(2,0)", [&] { (void)grid->at(2, 0); }, ErrorKind::IndexOutOfRange},
        {"GetValue(0,3)", [&] { (void)grid->at(0, 3); }, ErrorKind::IndexOutOfRange},
        {"GetValue(-1,0)", [&] { (void)grid->at(-1, 0); }, ErrorKind::IndexOutOfRange},
        {"SetValue(1,0,3)", [&] { grid->set(0, 3, Var(std::int32_t{1})); },
         ErrorKind::IndexOutOfRange},
        {"SetValue(text) on int", [&] { grid->set(0, 0, Var(String::make(u"x"))); },
         ErrorKind::InvalidCast},
        {"SetValue(5) on string", [&] { texts->set(0, 0, Var(std::int32_t{5})); },
         ErrorKind::InvalidCast},
        {"new int[-1,2]", [] { (void)Array2D::make(intType(), -1, 2); }, ErrorKind::Overflow},
        {"new int[2,-1]", [] { (void)Array2D::make(intType(), 2, -1); }, ErrorKind::Overflow},
        {"new int[65536,65536]", [] { (void)Array2D::make(intType(), 65536, 65536); },
         ErrorKind::Overflow},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.kind) << c.what;
    EXPECT_EQ(Array2D::make(intType(), 0, 70000)->length(), 0u);
}

}  // namespace
}  // namespace zoka
