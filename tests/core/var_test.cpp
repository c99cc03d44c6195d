/*
 * Checks a dynamically typed value from four sides: it keeps the exact kind it was built with,
 * counts references to the objects it holds, compares and hashes as the platform does, and widens
 * between numeric kinds. Values are built from typed C++ scalars, object references or enum
 * constants, then read back through kind, runtime type, cast and text. Ownership tests use a
 * fixture with a count of living objects, so each copy, move and release can be followed step by
 * step. Conversion tests first compare the widening table with the language rules for every kind,
 * then convert samples along the pairs the table allows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/collections.h"
#include "core/number_text.h"
#include "core/widening.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::Census;
using fixture::Gadget;
using fixture::Mode;

using VarTest = fixture::LeakCheck;

// A second enumeration, over a byte.
enum class Tint : std::uint8_t { Red = 1, Blue = 5 };
// The unnamed argument just selects this overload by its type. The description is built on the
// first call and kept in a static, so later calls return the same object; type identity is
// compared by address in these tests, and a fresh description per call would break that.
const HostType& hostEnumType(Tint) {
    static const HostType type = describe<Tint>(u"Test", u"Tint", [](TypeBuilder<Tint>& b) {
        b.value(u"Red", Tint::Red).value(u"Blue", Tint::Blue);
    });
    return type;
}

TEST(Var, KeepsTheExactKindOfEveryScalar) {
    // Each literal is given its exact C++ type, because a plain -1 or 1 would be an int and would
    // test the Int32 case again.
    const struct {
        Var value;
        Kind kind;
        const char16_t* type;
    } cases[] = {
        {Var(true), Kind::Bool, u"System.Boolean"},
        {Var(u'x'), Kind::Char, u"System.Char"},
        {Var(std::int8_t{-1}), Kind::SByte, u"System.SByte"},
        {Var(std::uint8_t{255}), Kind::Byte, u"System.Byte"},
        {Var(std::int16_t{-1}), Kind::Int16, u"System.Int16"},
        {Var(std::uint16_t{1}), Kind::UInt16, u"System.UInt16"},
        {Var(std::int32_t{-1}), Kind::Int32, u"System.Int32"},
        {Var(std::uint32_t{1}), Kind::UInt32, u"System.UInt32"},
        {Var(std::int64_t{-1}), Kind::Int64, u"System.Int64"},
        {Var(std::uint64_t{1}), Kind::UInt64, u"System.UInt64"},
        {Var(1.5f), Kind::Single, u"System.Single"},
        {Var(1.5), Kind::Double, u"System.Double"},
        {Var(Decimal::fromInt64(-3)), Kind::Decimal, u"System.Decimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fixture::u8(c.type));
        EXPECT_EQ(c.value.kind(), c.kind);
        Var copy = c.value;  // copies keep the kind
        Var moved = std::move(copy);
        EXPECT_EQ(moved.kind(), c.kind);
        ASSERT_NE(moved.runtimeType(), nullptr);
        EXPECT_EQ(moved.runtimeType()->fullName(), c.type);
        // Types are compared by address here: the value must report the one shared descriptor of
        // its kind, not an equal copy.
        EXPECT_EQ(moved.runtimeType(), types::scalar(c.kind));
        EXPECT_TRUE(moved.runtimeType()->isValueType());
        EXPECT_TRUE(reflect::valueEquals(moved, c.value));
        // The zero of the type has the same kind.
        EXPECT_EQ(moved.runtimeType()->zeroValue().kind(), c.kind);
    }
    // A value holding nothing has no runtime type, so callers must test for null before using the
    // result. A null pointer and an empty reference both become this same empty value instead of
    // an object value with a null inside.
    EXPECT_EQ(Var().runtimeType(), nullptr);
    EXPECT_TRUE(Var(nullptr).isNone());
    EXPECT_TRUE(Var(Ref<String>()).isNone());
}

TEST(Var, AByteStaysAByteThroughContainersAndCalls) {
    // 200 does not fit a signed byte, where the same bits would read as -56, so the text "200"
    // below also proves that the value is read as unsigned.
    const Var b(std::uint8_t{200});
    Ref<List> list = List::makeArrayList();
    list->add(b);
    EXPECT_EQ(list->at(0).kind(), Kind::Byte);
    const MethodInfo* toString = reflect::findMethod(types::object(), u"ToString");
    ASSERT_NE(toString, nullptr);
    EXPECT_EQ(reflect::textOf(reflect::invoke(*toString, list->at(0), {}))->text(), u"200");
    Ref<Dictionary> d = Dictionary::makeHashtable();
    d->set(Var(String::make(u"k")), b);
    // The lookup uses a second string object with the same text, so the key must be matched by
    // content and not by address.
    EXPECT_EQ(d->get(Var(String::make(u"k"))).kind(), Kind::Byte);
    // A byte key is not the int key of the same value.
    d->set(b, Var(true));
    EXPECT_FALSE(d->find(Var(std::int32_t{200})).has_value());
    EXPECT_TRUE(d->find(Var(std::uint8_t{200})).has_value());
}

TEST_F(VarTest, CopiesCountAndMovesHandOver) {
    Ref<Gadget> g = make<Gadget>();
    Var a(g);
    // One reference is held by g and one by a.
    EXPECT_EQ(g->useCount(), 2);
    EXPECT_EQ(a.as<Gadget>(), g.get());
    // A cast to a class the object does not belong to gives null and leaves the count alone.
    EXPECT_EQ(a.as<String>(), nullptr);
    {
        Var b = a;
        EXPECT_EQ(g->useCount(), 3);
        // The move hands over b's reference: b ends up empty and the count stays at 3, for g, a
        // and c.
        Var c = std::move(b);
        EXPECT_TRUE(b.isNone());
        EXPECT_EQ(g->useCount(), 3);
        const Var& sameC = c;
        // The object must survive being assigned to its own holder, with the count neither raised
        // nor lowered.
        c = sameC;  // self-assignment
        EXPECT_EQ(g->useCount(), 3);
        c = Var(std::int32_t{1});  // overwriting an object releases it
        EXPECT_EQ(g->useCount(), 2);
    }
    Var d(std::int64_t{5});
    // The swap exchanges an integer with an object. The reference changes holder without being
    // counted again, so g and d make 2.
    d.swap(a);
    EXPECT_EQ(a.kind(), Kind::Int64);
    EXPECT_EQ(d.object(), g.get());
    EXPECT_EQ(g->useCount(), 2);
    Ref<Object> r = d.ref();
    EXPECT_EQ(g->useCount(), 3);
    // At this point g, d and r each hold the object. The assignment moves r's reference into d and
    // releases the one d held before, which leaves 2.
    d = Var(std::move(r));
    EXPECT_EQ(g->useCount(), 2);
    // With g gone, d is the last owner, so the object must still be alive here and die when d is
    // overwritten.
    g = nullptr;
    EXPECT_EQ(Census::alive(), 1);
    d = Var();
    EXPECT_EQ(Census::alive(), 0);
}

// A final class is tested by its exact type, any other by the class graph:
// both must give the object exactly when it is one.
TEST_F(VarTest, AsGivesTheObjectOnlyWhenItIsOne) {
    Ref<Gadget> g = make<Gadget>(3);
    Ref<fixture::Widget> w = make<fixture::Widget>();
    const Var gadget(g), widget(w), point(make<fixture::Point>()), text(String::make(u"t"));
    EXPECT_EQ(gadget.as<Gadget>(), g.get());
    // A Gadget is also a Widget, so the cast to the base succeeds; the cast the other way, from a
    // plain Widget to Gadget, must give null.
    EXPECT_EQ(gadget.as<fixture::Widget>(), g.get());
    EXPECT_EQ(gadget.as<const Gadget>(), g.get());
    EXPECT_EQ(widget.as<fixture::Widget>(), w.get());
    EXPECT_EQ(widget.as<Gadget>(), nullptr);
    EXPECT_EQ(point.as<Gadget>(), nullptr);
    EXPECT_EQ(point.as<fixture::Widget>(), nullptr);
    EXPECT_NE(text.as<String>(), nullptr);
    EXPECT_EQ(text.as<fixture::Point>(), nullptr);
    // Empty, integer and floating values hold no object, so a cast must look at the kind before it
    // treats the payload as a pointer.
    for (const Var& v : {Var(), Var(std::int32_t{1}), Var(2.5)}) {
        EXPECT_EQ(v.as<Gadget>(), nullptr);
        EXPECT_EQ(v.as<fixture::Widget>(), nullptr);
    }
}

TEST_F(VarTest, ObjectPayloadsSurviveVectorGrowth) {
    std::vector<Var> items;
    // The vector reallocates several times on the way to 100 elements. A relocation that lost a
    // reference or released one twice would show in the count.
    for (int i = 0; i < 100; ++i) items.push_back(Var(make<Gadget>(i)));
    EXPECT_EQ(Census::alive(), 100);
    std::vector<Var> copy = items;
    // The first 50 gadgets leave items but are still held by copy, so none dies until copy is
    // cleared. Then the remaining 50 belong to items alone, starting with the one made with 50.
    items.erase(items.begin(), items.begin() + 50);
    EXPECT_EQ(Census::alive(), 100);
    copy.clear();
    EXPECT_EQ(Census::alive(), 50);
    EXPECT_EQ(items.front().as<Gadget>()->size, 50);
}

TEST(Var, EnumValuesCarryTheirType) {
    const HostType& mode = hostTypeFor<Mode>();
    const Var fast = toVar(Mode::Fast);
    EXPECT_EQ(fast.kind(), Kind::Enum);
    EXPECT_EQ(&fast.enumType(), &mode);
    EXPECT_EQ(fast.enumValue(), 5);
    EXPECT_EQ(fast.runtimeType(), &mode);
    EXPECT_EQ(reflect::textOf(fast)->text(), u"Fast");
    // No name is given to 7, so the text falls back to the number.
    EXPECT_EQ(reflect::textOf(Var::enumValue(mode, 7))->text(), u"7");
    EXPECT_TRUE(reflect::valueEquals(fast, Var::enumValue(mode, 5)));
    EXPECT_FALSE(reflect::valueEquals(fast, Var(std::int32_t{5})));
    // Fast and Blue both have the number 5; the enum type is part of the comparison, so they
    // differ.
    EXPECT_FALSE(reflect::valueEquals(fast, toVar(Tint::Blue)));
    // The scalar kind follows the underlying type: a byte for this enum, an int for Mode. The kind
    // of the value itself is Enum in both cases.
    EXPECT_EQ(hostTypeFor<Tint>().scalarKind(), Kind::Byte);
    EXPECT_EQ(reflect::textOf(toVar(Tint::Blue))->text(), u"Blue");
    EXPECT_EQ(mode.zeroValue().kind(), Kind::Enum);
    EXPECT_EQ(mode.zeroValue().enumValue(), 0);
    EXPECT_EQ(mode.scalarKind(), Kind::Int32);
    EXPECT_TRUE(mode.isEnum());
    EXPECT_TRUE(mode.isValueType());
    EXPECT_EQ(mode.base(), &types::enumBase());
    EXPECT_EQ(FromVar<Mode>::get(fast), Mode::Fast);
}

TEST(Var, ValueEqualityFollowsThePlatform) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.0 and -0.0 are equal and so hash alike; NaN equals NaN (Equals, not ==).
    EXPECT_TRUE(reflect::valueEquals(Var(0.0), Var(-0.0)));
    EXPECT_EQ(reflect::valueHash(Var(0.0)), reflect::valueHash(Var(-0.0)));
    EXPECT_EQ(reflect::valueHash(Var(0.0f)), reflect::valueHash(Var(-0.0f)));
    // The negated NaN differs in its sign bit, and the two floats below differ in their payload
    // bits. Equality and hashing therefore cannot work on the raw bits alone.
    EXPECT_TRUE(reflect::valueEquals(Var(nan), Var(-nan)));
    EXPECT_EQ(reflect::valueHash(Var(nan)), reflect::valueHash(Var(-nan)));
    EXPECT_TRUE(reflect::valueEquals(Var(std::nanf("")), Var(std::nanf("1"))));
    // Boxed values of different kinds are never equal, as object.Equals.
    EXPECT_FALSE(reflect::valueEquals(Var(std::int32_t{1}), Var(std::int64_t{1})));
    EXPECT_FALSE(reflect::valueEquals(Var(1.0f), Var(1.0)));
    // An empty value equals another empty one but not a zero.
    EXPECT_FALSE(reflect::valueEquals(Var(), Var(std::int32_t{0})));
    EXPECT_TRUE(reflect::valueEquals(Var(), Var()));
    // Decimals compare by value over all 96 bits and the sign; the scale
    // does not count (1.0m equals 1m and hashes alike).
    const Decimal one = Decimal::fromInt64(1);
    // This is 10 with a scale of 1, that is 1.0: other digits and scale than one, but the same
    // value.
    const Decimal oneTenths = Decimal::fromParts(10, 0, 0, false, 1);
    EXPECT_TRUE(reflect::valueEquals(Var(one), Var(oneTenths)));
    EXPECT_EQ(reflect::valueHash(Var(one)), reflect::valueHash(Var(oneTenths)));
    EXPECT_FALSE(reflect::valueEquals(Var(one), Var(Decimal::fromInt64(-1))));
    // The low word is 1, as in one, and just the third word differs, so a comparison that stopped
    // at the low bits would call them equal.
    EXPECT_FALSE(reflect::valueEquals(Var(one), Var(Decimal::fromParts(1, 0, 1, false, 0))));
}

// The language's implicit numeric conversions, written as its rules list them.
TEST(Widening, TableIsTheLanguageOne) {
    const struct {
        Kind from;
        std::vector<Kind> to;
    } rules[] = {
        {Kind::SByte,
         {Kind::Int16, Kind::Int32, Kind::Int64, Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::Byte,
         {Kind::Int16, Kind::UInt16, Kind::Int32, Kind::UInt32, Kind::Int64, Kind::UInt64,
          Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::Int16, {Kind::Int32, Kind::Int64, Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::UInt16,
         {Kind::Int32, Kind::UInt32, Kind::Int64, Kind::UInt64, Kind::Single, Kind::Double,
          Kind::Decimal}},
        {Kind::Int32, {Kind::Int64, Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::UInt32, {Kind::Int64, Kind::UInt64, Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::Int64, {Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::UInt64, {Kind::Single, Kind::Double, Kind::Decimal}},
        {Kind::Char,
         {Kind::UInt16, Kind::Int32, Kind::UInt32, Kind::Int64, Kind::UInt64, Kind::Single,
          Kind::Double, Kind::Decimal}},
        {Kind::Single, {Kind::Double}},
        {Kind::Double, {}},
        {Kind::Decimal, {}},
        {Kind::Bool, {}},
    };
    for (const auto& rule : rules) {
        // Going through every target kind also checks the pairs that are not listed, so a
        // conversion allowed by mistake fails as surely as a missing one.
        for (int t = 0; t < kKindCount; ++t) {
            const Kind to = static_cast<Kind>(t);
            const bool listed =
                to == rule.from || std::find(rule.to.begin(), rule.to.end(), to) != rule.to.end();
            EXPECT_EQ(widens(rule.from, to), listed) << int(rule.from) << " -> " << t;
        }
    }
    // These kinds do not widen even to themselves, unlike the numeric ones and Bool above, where
    // the same kind counts as allowed.
    for (Kind k : {Kind::None, Kind::Enum, Kind::Object}) EXPECT_FALSE(widens(k, k));
}

// Brings values of different kinds to one type so that a source and its widened result can be
// compared. Floating and char values have their own accessors; what is left is read as an integer,
// signed or unsigned by its kind. Decimal has no case here, so callers must keep it out.
long double numericOf(const Var& v) {
    switch (v.kind()) {
        case Kind::Single:
            return v.asSingle();
        case Kind::Double:
            return v.asDouble();
        case Kind::Char:
            return v.asChar();
        default:
            return isSignedKind(v.kind()) ? static_cast<long double>(v.asSigned())
                                          : static_cast<long double>(v.asUnsigned());
    }
}

// Widening keeps the value (the samples are exact in every target); the same
// kind passes through untouched.
TEST(Widening, KeepsTheValue) {
    // Many samples lie beyond the range of the signed type of their width, so a wrong sign
    // extension shows. They also stay exact as a float: 2000000000 is 1953125 * 2^10, and 1953125
    // fits in 24 bits.
    const Var samples[] = {
        Var(std::int8_t{-100}),
        Var(std::uint8_t{200}),
        Var(std::int16_t{-30000}),
        Var(std::uint16_t{60000}),
        Var(std::int32_t{-2000000000}),
        Var(std::uint32_t{4000000000u}),
        Var(std::int64_t{-5}),
        Var(std::uint64_t{1} << 40),
        Var(u'\xFFFF'),
        Var(1.25f),
        Var(-2.5),
    };
    for (const Var& v : samples) {
        for (int t = 0; t < kKindCount; ++t) {
            const Kind to = static_cast<Kind>(t);
            // Decimal is skipped because numericOf cannot read it; it has its own checks below.
            if (!widens(v.kind(), to) || to == Kind::Decimal) continue;
            const Var w = widen(v, to);
            EXPECT_EQ(w.kind(), to);
            EXPECT_EQ(numericOf(w), numericOf(v)) << fixture::u8(formatScalar(v)) << " -> " << t;
        }
    }
    // char widens by its code, not its text.
    EXPECT_EQ(widen(Var(u'A'), Kind::Int32).asInt32(), 65);
    // The code is zero-extended; a sign extension would give -1.
    EXPECT_EQ(widen(Var(u'\xFFFF'), Kind::Int64).asSigned(), 65535);
    EXPECT_EQ(widen(Var(u'\xFFFF'), Kind::Double).asDouble(), 65535.0);
    // to decimal: the integer and its sign.
    const Decimal d = widen(Var(std::int32_t{-7}), Kind::Decimal).asDecimal();
    // The number is stored as magnitude and sign: 7 in the low word, and the top bit of flags for
    // the minus, with the scale bits zero.
    EXPECT_EQ(d.lo, 7u);
    EXPECT_EQ(d.flags, 0x80000000u);
    // 2^40 is 2^8 * 2^32, so the middle word holds 256.
    EXPECT_EQ(widen(Var(std::uint64_t{1} << 40), Kind::Decimal).asDecimal().mid, 1u << 8);
    // The same kind is returned as it is, bits and all.
    EXPECT_EQ(widen(Var(1.25f), Kind::Single).asSingle(), 1.25f);
    EXPECT_EQ(widen(Var(-2.5), Kind::Double).asDouble(), -2.5);
    const Decimal seven = Decimal::fromInt64(-7);
    EXPECT_TRUE(reflect::valueEquals(widen(Var(seven), Kind::Decimal), Var(seven)));
}

}  // namespace
}  // namespace zoka
